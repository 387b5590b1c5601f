#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QLabel window(QStringLiteral(
      "Quavorn is under construction.\n\n"
      "The song model and its files are being built; the main window, the score view,\n"
      "the synthesizer and playback are not built yet, so there is nothing to edit or play."));
  window.setWindowTitle(QStringLiteral("Quavorn"));
  window.setMargin(24);
  window.show();
  return application.exec();
}
