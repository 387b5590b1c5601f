/*
 * Passes every event through EventGuard and, for as long as the application lives, shows the
 * failures it reports in a modal message box.
 */
#include "app/QuavornApplication.h"

#include "platform/EventGuard.h"

#include <QMessageBox>

QuavornApplication::QuavornApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
  // The title of the program's plain messages.
  setApplicationName(QStringLiteral("Quavorn"));
  EventGuard::SetReporter([this](const QString& what) { ShowFailure(what); });
}

QuavornApplication::~QuavornApplication()
{
  // Removes the reporter so that no report reaches this object after it is destroyed.
  EventGuard::SetReporter({});
}

bool QuavornApplication::notify(QObject* receiver, QEvent* event)
{
  return EventGuard::Run([&] { return QApplication::notify(receiver, event); });
}

void QuavornApplication::ShowFailure(const QString& what)
{
  // exec() runs a nested event loop whose events still pass through notify, so a failure there
  // would otherwise open a second box.
  if (Reporting)
    return;
  Reporting = true;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Quavorn"), what, QMessageBox::Ok, activeWindow());
  box.exec();
  Reporting = false;
}
