#pragma once

#include <QAction>
#include <QString>

class SoundFontMenu;

// A SoundFonts-menu item bound to one loaded SoundFont; choosing it selects that SoundFont
// for every instrument channel.
class SFMenuItem : public QAction {
  Q_OBJECT

public:
  // The item belongs to the SoundFonts menu, which deletes it.
  SFMenuItem(int id, const QString& text, SoundFontMenu& menu);

  // The SoundFont's display name as the menu shows it; the action's own text doubles any "&"
  // so that Qt does not take it for a shortcut mark.
  const QString& DisplayName() const { return Name; }

protected:
  // The ID of the SoundFont the item selects.
  int MySF;

private:
  void Event_Action();

  SoundFontMenu& Menu;
  QString Name;
};
