#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QLabel window(QStringLiteral(
      "Quavorn is under construction.\n\n"
      "Its song files, TBC import, synthesizer and score view are built, but the main window\n"
      "that brings them together (menus, instrument bar, tool bar, playback) is not built yet,\n"
      "so there is nothing to edit or play here."));
  window.setWindowTitle(QStringLiteral("Quavorn"));
  window.setMargin(24);
  window.show();
  return application.exec();
}
