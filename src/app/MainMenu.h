#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The menu bar: File, Edit and SoundFonts. Every menu and item carries its name as its object
// name, so code finds them by name; the window connects the commands.
class MainMenu : public QMenuBar {
  Q_OBJECT
public:
  explicit MainMenu(QWidget* parent = nullptr);

  // The menu or item of that name; nullptr when there is none.
  QAction* Item(const QString& name) const;
  QMenu* Menu(const QString& name) const;

private:
  void Untitled0();
  void Untitled1();
  void Untitled2();
};
