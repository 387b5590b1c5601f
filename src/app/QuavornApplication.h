#pragma once

#include <QApplication>
#include <QString>

// The program's Qt application. Every event Qt dispatches passes its notify, so no exception
// leaves a handler into Qt's event loop (which would end the run); the program's own controls
// stop theirs earlier, in the same guard. Either way the user is told what failed.
class QuavornApplication : public QApplication {
  Q_OBJECT
public:
  QuavornApplication(int& argc, char** argv);
  ~QuavornApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;

private:
  // A message box with the exception's own text. While one is open, further failures go to
  // stderr only, so that a handler that fails on every repaint cannot pile up boxes.
  void ShowFailure(const QString& what);

  bool Reporting = false;
};
