#include "app/StartUp.h"

#include "app/App.h"
#include "model/QuavornFileTypes.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <exception>

QString DocumentPath(const QByteArray& document, QString& reason)
{
  const QString path = QFile::decodeName(document);
  if (QFile::encodeName(path) == document)
    return path;
  reason = QStringLiteral("%1 cannot be opened: its name is not valid UTF-8; nothing was opened.").arg(path);
  return {};
}

int RunQuavorn(QApplication& application, const QByteArray& document, const std::function<void(const QString&)>& report)
{
  QuavornFileTypes::Initialize();
  std::unique_ptr<App> app;
  try {
    app = std::make_unique<App>();
  } catch (const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "%s\n", qPrintable(message));
    report(message);
    return 1;
  }
  app->Show();
  // The document the system hands over: the one argument after the program's own.
  QString reason;
  const QString file = document.isEmpty() ? QString() : DocumentPath(document, reason);
  if (!reason.isEmpty())
    std::fprintf(stderr, "Quavorn: %s\n", qPrintable(reason));
  if (!file.isEmpty()) {
    QTimer::singleShot(0, &application, [&app, file] {
      try {
        app->Event_OpenDocument(file);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "Quavorn: %s\n", error.what());
      }
    });
  }
  return application.exec();
}
