#include "app/QuavornApplication.h"
#include "app/StartUp.h"

#include <QMessageBox>

#include <csignal>

int main(int argc, char* argv[])
{
  // Under a file-size limit every write, a SoundFont copy too, then fails with the system's
  // reason instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The menu bar stays in the window on every desktop; asking the desktop for a global menu
  // first would cost a D-Bus connection on the way to the window.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QuavornApplication application(argc, argv);
  // The document's name as the bytes it is: QApplication's own arguments are decoded text.
  const QByteArray document = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  return RunQuavorn(application, document,
                    [](const QString& message) { QMessageBox::critical(nullptr, QStringLiteral("Quavorn"), message); });
}
