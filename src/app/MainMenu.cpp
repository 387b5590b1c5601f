/*
 * Builds the window's three menus from tables of item specs. AddMenu turns each row into an action
 * or a separator and gives menus and items their object names. Item and Menu later find them by
 * those names through findChild. Because of this, all menus are built in the constructor, before
 * the window looks up any item.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// One row of a menu table: object name, shown text ("&" marks the mnemonic), shortcut and menu
// role. The role defaults to NoRole, so only About and Quit set one.
struct ItemSpec {
  const char* name;
  const char* text;
  QKeySequence shortcut;
  QAction::MenuRole role = QAction::NoRole;
};

// A text of "-" is a separator.
QMenu* AddMenu(QMenuBar& bar, const char* name, const char* text, std::initializer_list<ItemSpec> items)
{
  QMenu* menu = bar.addMenu(QString::fromUtf8(text));
  menu->setObjectName(QString::fromLatin1(name));
  // The menu's own action gets the same name, so Item finds a menu by name just as Menu does.
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  for (const ItemSpec& spec : items) {
    // Separators are actions too, so they also receive a name, an empty shortcut and a role.
    QAction* action =
        qstrcmp(spec.text, "-") == 0 ? menu->addSeparator() : menu->addAction(QString::fromUtf8(spec.text));
    action->setObjectName(QString::fromLatin1(spec.name));
    action->setShortcut(spec.shortcut);
    action->setMenuRole(spec.role);
  }
  return menu;
}

}

MainMenu::MainMenu(QWidget* parent)
    : QMenuBar(parent)
{
  // The menu bar belongs inside the window, above the controls, on every desktop.
  setNativeMenuBar(false);
  Untitled0();
  Untitled1();
  Untitled2();
}

void MainMenu::Untitled0()
{
  AddMenu(*this, "FileMenu", "&File",
          {{"FileNew", "New", QKeySequence(Qt::CTRL | Qt::Key_N)},
           {"FileOpen", "Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
           {"FileImport", "Import TBC file...", QKeySequence(Qt::CTRL | Qt::Key_I)},
           {"UntitledSeparator0", "-", {}},
           {"FileSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
           {"SaveAs", "Save As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
           {"UntitledSeparator", "-", {}},
           {"AppleAbout", "About Quavorn", {}, QAction::AboutRole},
           {"UntitledSeparator2", "-", {}},
           {"FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole}});
}

void MainMenu::Untitled1()
{
  AddMenu(*this, "EditMenu", "&Edit",
          {{"EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
           {"UntitledMenu1", "-", {}},
           {"AddBookmark", "Add Bookmark", QKeySequence(Qt::CTRL | Qt::Key_B)},
           {"AddSpeedmark", "Add Speedmark", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)}});
  // There is no undo.
  Item(QStringLiteral("EditUndo"))->setEnabled(false);
}

void MainMenu::Untitled2()
{
  AddMenu(
      *this, "SoundFontMenu", "SoundFonts",
      {{"CustomChannels", "Custom...", {}}, {"UntitledSeparator1", "-", {}}, {"AddSoundFont", "Add SoundFont", {}}});
  // "Custom..." is one of the menu's radio group of marks.
  Item(QStringLiteral("CustomChannels"))->setCheckable(true);
}

QAction* MainMenu::Item(const QString& name) const
{
  // findChild searches all descendants, so items inside any menu are found; if a name is used
  // twice, one of the matches is returned.
  return findChild<QAction*>(name);
}

QMenu* MainMenu::Menu(const QString& name) const
{
  return findChild<QMenu*>(name);
}
