// Floor of the start-up benchmark: Qt alone showing an empty window of Quavorn's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Floor"));
  window.resize(960, 560);
  window.show();
  return application.exec();
}
