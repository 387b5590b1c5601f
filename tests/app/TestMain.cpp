#include "app/QuavornApplication.h"

#include <gtest/gtest.h>

// The program's own application object, whose guard the tests of the whole program rely on,
// on Qt's offscreen platform.
int main(int argc, char* argv[])
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QuavornApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
