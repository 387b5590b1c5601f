/*
 * Each item holds a SoundFont ID. Triggering it has the menu reset its items and check this one,
 * then selects the SoundFont through the menu's synthesizer.
 */
#include "app/SFMenuItem.h"

#include "app/SoundFontMenu.h"
#include "synth/FluidSynthInterface.h"

SFMenuItem::SFMenuItem(int id, const QString& text, SoundFontMenu& menu)
    : QAction(QString(text).replace(u'&', QStringLiteral("&&")), &menu)
    , MySF(id)
    , Menu(menu)
    , Name(text)
{
  setCheckable(true);
  connect(this, &QAction::triggered, this, &SFMenuItem::Event_Action);
}

void SFMenuItem::Event_Action()
{
  Menu.DisableAllMenuItems();
  Menu.Check(this);
  Menu.MidiOutput().SelectSoundFont(MySF);
}
