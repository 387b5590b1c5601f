#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class App;
class QApplication;

// The program from start to end: registers the song file type, builds the App, shows its
// window, opens the file named on the command line (document, its bytes as given; empty for
// none) and runs the event loop. A failure to start goes to stderr and to `report` (for the
// user), and the status is 1.
int RunQuavorn(QApplication& application, const QByteArray& document,
               const std::function<void(const QString&)>& report);
// Opens the document named on the command line (its bytes as given; empty for none) once the
// window has painted; what keeps it from opening is said in the window and on stderr.
void OpenDocumentWhenShown(App& app, const QByteArray& document);
// The path of a file named by these bytes, or empty text with the reason it cannot be opened:
// a file name is bytes, and one that is not UTF-8 has no name Qt can open it by.
QString DocumentPath(const QByteArray& document, QString& reason);
