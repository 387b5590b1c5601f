#include "app/QuavornApplication.h"
#include "app/StartUp.h"

#include <QMessageBox>

#include <csignal>

int main(int argc, char* argv[])
{
  // Under a file-size limit every write, a SoundFont copy too, then fails with the system's
  // reason instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QuavornApplication application(argc, argv);
  return RunQuavorn(application, [](const QString& message) {
    QMessageBox::critical(nullptr, QStringLiteral("Quavorn"), message);
  });
}
