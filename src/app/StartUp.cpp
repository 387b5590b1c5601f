#include "app/StartUp.h"

#include "app/App.h"
#include "model/QuavornFileTypes.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

int RunQuavorn(QApplication& application, const std::function<void(const QString&)>& report)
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
  // The document the system hands over: the one argument after the program's own.
  const QStringList arguments = application.arguments();
  if (arguments.size() > 1) {
    QTimer::singleShot(0, &application, [&app, file = arguments.at(1)] {
      try {
        app->Event_OpenDocument(file);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "Quavorn: %s\n", error.what());
      }
    });
  }
  return application.exec();
}
