#include "app/StartUp.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  return RunQuavorn(application, [](const QString& message) {
    QMessageBox::critical(nullptr, QStringLiteral("Quavorn"), message);
  });
}
