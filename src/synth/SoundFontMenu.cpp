/*
 * Fills the menu with one item per SoundFont the synthesizer reports, each inserted ahead of the
 * menu's own actions, and checks and selects the one shown as "TumboOriginal".
 */
#include "synth/SoundFontMenu.h"

#include "synth/FluidSynthInterface.h"
#include "synth/SFMenuItem.h"

SoundFontMenu::SoundFontMenu(QMenu& menu, FluidSynthInterface& midiOutput)
    : TheMenu(menu)
    , Synth(midiOutput)
{
}

void SoundFontMenu::AddStartUpItems()
{
  // The upper bound is inclusive, hence <=.
  for (int index = 0; index <= Synth.GetSoundFontUBound(); ++index) {
    const int id = Synth.GetSoundFontID(index);
    auto* item = new SFMenuItem(id, Synth.GetSoundFontName(index, false), *this);
    Append(item);
    if (item->DisplayName() == QLatin1String("TumboOriginal")) {
      item->setChecked(true);
      Synth.SelectSoundFont(id);
    }
  }
}

void SoundFontMenu::Append(SFMenuItem* item)
{
  const QList<QAction*> actions = TheMenu.actions();
  const auto position = static_cast<qsizetype>(Items.size());
  // Inserting before the action at index Items.size() keeps SoundFont items in list order ahead of
  // the menu's own actions; with no action there, nullptr appends at the end.
  TheMenu.insertAction(position < actions.size() ? actions[position] : nullptr, item);
  Items.push_back(item);
}

void SoundFontMenu::DisableAllMenuItems()
{
  for (SFMenuItem* item : Items)
    item->setChecked(false);
  for (QAction* action : TheMenu.actions()) {
    // Matched by object name, not by text.
    if (action->objectName() == QLatin1String("CustomChannels"))
      action->setChecked(false);
  }
}

void SoundFontMenu::CheckCustomChannels()
{
  for (QAction* action : TheMenu.actions()) {
    if (action->objectName() == QLatin1String("CustomChannels"))
      action->setChecked(true);
  }
}
