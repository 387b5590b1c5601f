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
  OpenDocumentWhenShown(*app, document);
  return application.exec();
}

void OpenDocumentWhenShown(App& app, const QByteArray& document)
{
  if (document.isEmpty())
    return;
  QString reason;
  const QString file = DocumentPath(document, reason);
  // Opening waits for the synthesizer, which may still be on its way, and a report needs a
  // window to stand on: both wait until the window has painted. A window never exposed
  // (another workspace) does not hold them back for long.
  auto* painted = new QTimer(app.FirstWin.get());
  QElapsedTimer waited;
  waited.start();
  QObject::connect(painted, &QTimer::timeout, painted, [&app, painted, waited, file, reason] {
    const QWindow* window = app.FirstWin->windowHandle();
    if (window && !window->isExposed() && waited.elapsed() < 1000)
      return;
    painted->stop();
    painted->deleteLater();
    if (file.isEmpty())
      app.DocumentNotOpened(reason);
    else
      app.Event_OpenDocument(file);
  });
  painted->start(5);
}
