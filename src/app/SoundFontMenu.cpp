/*
 * Keeps the SoundFonts menu's items in step with the synthesizer's list by inserting each new item
 * before the menu's own entries, so that item i stays at menu position i. Check records the
 * program's chosen check in Checked. RestoreChecks puts that check back after Qt toggles an item,
 * and DisableAllMenuItems clears it before a caller checks one.
 */
#include "app/SoundFontMenu.h"

#include "app/SFMenuItem.h"
#include "common/SongConstants.h"
#include "synth/FluidSynthInterface.h"

SoundFontMenu::SoundFontMenu(QMenu& menu, QAction* customChannels, FluidSynthInterface& midiOutput)
    : QObject(&menu)
    , TheMenu(menu)
    , CustomChannels(customChannels)
    , Synth(midiOutput)
    , Group(new QActionGroup(this))
{
  // Radio items that may all be unchecked: a song may name a SoundFont that is not loaded.
  Group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  if (CustomChannels)
    Group->addAction(CustomChannels);
}

void SoundFontMenu::AddStartUpItems()
{
  for (int index = 0; index <= Synth.GetSoundFontUBound(); ++index) {
    const int id = Synth.GetSoundFontID(index);
    auto* item = new SFMenuItem(id, Synth.GetSoundFontName(index, false), *this);
    Append(item);
    // Names are compared without case; should more than one match, the last such item ends up
    // checked and selected.
    if (item->DisplayName().compare(QLatin1String(SongConstants::DefaultSoundFont), Qt::CaseInsensitive) == 0) {
      Check(item);
      Synth.SelectSoundFont(id);
    }
  }
}

AddedSoundFont SoundFontMenu::AddSoundFont(const QString& file)
{
  const AddedSoundFont added = Synth.AddSoundFont(file);
  if (added.Succeeded())
    Append(new SFMenuItem(added.ID, added.Name, *this));
  return added;
}

void SoundFontMenu::Append(SFMenuItem* item)
{
  const QList<QAction*> actions = TheMenu.actions();
  const auto position = static_cast<qsizetype>(Items.size());
  // Items.size() items already come first, so the action at that position is the first of the
  // menu's own entries; when there is none, insertAction appends.
  TheMenu.insertAction(position < actions.size() ? actions[position] : nullptr, item);
  Group->addAction(item);
  Items.push_back(item);
}

void SoundFontMenu::DisableAllMenuItems()
{
  for (SFMenuItem* item : Items)
    item->setChecked(false);
  if (CustomChannels)
    CustomChannels->setChecked(false);
  // Cleared so that a later RestoreChecks unchecks whatever Qt checked instead of bringing back an
  // earlier item.
  Checked = nullptr;
}

void SoundFontMenu::CheckCustomChannels()
{
  Check(CustomChannels);
}

void SoundFontMenu::CheckSoundFontItem(int index)
{
  if (index >= 0 && static_cast<std::size_t>(index) < Items.size())
    Check(Items[static_cast<std::size_t>(index)]);
}

void SoundFontMenu::Check(QAction* item)
{
  if (!item)
    return;
  item->setChecked(true);
  Checked = item;
}

void SoundFontMenu::RestoreChecks()
{
  // With no recorded check, the item the group shows as checked is unchecked, so a click that Qt
  // toggled on leaves the menu with no check, as the program set it.
  if (Checked)
    Checked->setChecked(true);
  else if (QAction* checked = Group->checkedAction())
    checked->setChecked(false);
}
