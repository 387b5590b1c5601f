#pragma once

#include <QString>

#include <functional>

class QApplication;

// The program from start to end: registers the song file type, builds the App, shows its
// window, opens the file named on the command line and runs the event loop. A failure to
// start goes to stderr and to `report` (for the user), and the status is 1.
int RunQuavorn(QApplication& application, const std::function<void(const QString&)>& report);
