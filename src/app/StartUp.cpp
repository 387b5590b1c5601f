#include "app/StartUp.h"

#include "app/App.h"
#include "app/Sequencer.h"
#include "model/QuavornFileTypes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWindow>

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
    app = std::make_unique<App>(AudioOutput::Device, App::SynthesizerBuild::Beside);
    app->WaitForLibrary();
  } catch (const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "%s\n", qPrintable(message));
    report(message);
    return 1;
  }
  app->Show();
  // The document the system hands over: the one argument after the program's own. It opens
  // once the window has painted, since opening waits for the synthesizer, which may still be
  // on its way; a window never exposed (another workspace) does not hold it back for long.
  QString reason;
  const QString file = document.isEmpty() ? QString() : DocumentPath(document, reason);
  if (!reason.isEmpty())
    std::fprintf(stderr, "Quavorn: %s\n", qPrintable(reason));
  if (!file.isEmpty()) {
    auto* painted = new QTimer(&application);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(painted, &QTimer::timeout, &application, [&app, painted, waited, file] {
      const QWindow* window = app->FirstWin->windowHandle();
      if (window && !window->isExposed() && waited.elapsed() < 1000)
        return;
      painted->stop();
      painted->deleteLater();
      try {
        app->Event_OpenDocument(file);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "Quavorn: %s\n", error.what());
      }
    });
    painted->start(5);
  }
  return application.exec();
}
