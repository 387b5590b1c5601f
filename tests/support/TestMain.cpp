#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a QApplication on Qt's offscreen platform, so widget and
// picture tests need no display.
int main(int argc, char* argv[])
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
