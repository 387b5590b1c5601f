#include "app/SoundFontMenu.h"

#include "app/SFMenuItem.h"
#include "common/SongConstants.h"
#include "synth/FluidSynthInterface.h"

SoundFontMenu::SoundFontMenu(QMenu& menu, QAction* customChannels, FluidSynthInterface& midiOutput)
    : TheMenu(menu)
    , CustomChannels(customChannels)
    , Synth(midiOutput)
{
}

void SoundFontMenu::AddStartUpItems()
{
  for (int index = 0; index <= Synth.GetSoundFontUBound(); ++index) {
    const int id = Synth.GetSoundFontID(index);
    auto* item = new SFMenuItem(id, Synth.GetSoundFontName(index, false), *this);
    Append(item);
    if (item->DisplayName().compare(QLatin1String(SongConstants::DefaultSoundFont), Qt::CaseInsensitive) == 0) {
      item->setChecked(true);
      Synth.SelectSoundFont(id);
    }
  }
}

QString SoundFontMenu::AddSoundFont(const QString& file)
{
  const AddedSoundFont added = Synth.AddSoundFont(file);
  if (added.Succeeded())
    Append(new SFMenuItem(added.ID, added.Name, *this));
  return added.Error;
}

void SoundFontMenu::Append(SFMenuItem* item)
{
  const QList<QAction*> actions = TheMenu.actions();
  const auto position = static_cast<qsizetype>(Items.size());
  TheMenu.insertAction(position < actions.size() ? actions[position] : nullptr, item);
  Items.push_back(item);
}

void SoundFontMenu::DisableAllMenuItems()
{
  for (SFMenuItem* item : Items)
    item->setChecked(false);
  if (CustomChannels)
    CustomChannels->setChecked(false);
}

void SoundFontMenu::CheckCustomChannels()
{
  if (CustomChannels)
    CustomChannels->setChecked(true);
}
