#include "app/SongSoundFontSetting.h"

#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"
#include "common/SongConstants.h"
#include "synth/FluidSynthInterface.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// A name cut to a length that fits a message box, marked where it was cut.
QString Shortened(const QString& name)
{
  constexpr qsizetype MaxLength = 40;
  if (name.size() <= MaxLength)
    return name;
  QString start = name.first(MaxLength - 1);
  if (start.back().isHighSurrogate())
    start.chop(1);
  return start + u'…';
}

// One message for all the SoundFonts a song names that are not loaded: a few of them by name,
// so that a file naming thousands still gives one short box.
QString MissingSoundFontsMessage(const QStringList& missing)
{
  constexpr qsizetype NamesShown = 3;
  if (missing.size() == 1)
    return QStringLiteral("Soundfont %1 could not be found.").arg(Shortened(missing.front()));
  QStringList names;
  for (const QString& name : missing.first(std::min(missing.size(), NamesShown)))
    names.append(Shortened(name));
  const QString last =
      missing.size() > NamesShown ? QStringLiteral("%1 more").arg(missing.size() - NamesShown) : names.takeLast();
  return QStringLiteral("Soundfonts %1 and %2 could not be found.").arg(names.join(QStringLiteral(", ")), last);
}

}

SongSoundFontSetting::SongSoundFontSetting(FluidSynthInterface& midiOutput, SoundFontMenu& menu)
    : MidiOutput(midiOutput)
    , Menu(menu)
{
}

int SongSoundFontSetting::Choose(const QString& soundFont)
{
  if (soundFont == QLatin1String(SongConstants::CustomSoundFont)) {
    MidiOutput.SetCustomizedSoundFont(true);
    return Custom;
  }
  const std::int32_t last = MidiOutput.GetSoundFontUBound();
  for (std::int32_t index = 0; index <= last; ++index) {
    if (MidiOutput.GetSoundFontName(index, false) == soundFont) {
      MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(index));
      return index;
    }
  }
  MidiOutput.KeepSongSoundFont(soundFont);
  return NotLoaded;
}

SongSoundFonts SongSoundFontSetting::Current() const
{
  SongSoundFonts current{MidiOutput.GetLoadedSoundFont(), {}};
  if (!MidiOutput.IsCustomizedSoundFont())
    return current;
  for (std::int32_t channel = 0; channel < SongConstants::Instruments; ++channel) {
    unsigned id = 0, bank = 0, preset = 0;
    MidiOutput.GetProgram(channel, id, bank, preset);
    current.Channels.push_back({channel, MidiOutput.GetChannelSFont(channel), bank, preset});
  }
  return current;
}

QString SongSoundFontSetting::Apply(const SongSoundFonts& soundFonts)
{
  // The facade is told first: its first use may still finish start-up, which checks the
  // default SoundFont's item.
  const int chosen = Choose(soundFonts.SoundFont);
  Menu.DisableAllMenuItems();
  if (chosen == Custom)
    Menu.CheckCustomChannels();
  else if (chosen != NotLoaded)
    Menu.CheckSoundFontItem(chosen);
  // Each missing SoundFont named once, however many channels name it.
  QStringList missing;
  QSet<QString> reported;
  for (const SongSoundFonts::ChannelProgram& program : soundFonts.Channels) {
    const std::int32_t index = MidiOutput.GetSoundFontByName(program.SoundFont);
    if (index == -1) {
      if (!reported.contains(program.SoundFont)) {
        reported.insert(program.SoundFont);
        missing.append(program.SoundFont);
      }
      continue;
    }
    MidiOutput.SetProgram(program.Channel, static_cast<unsigned>(MidiOutput.GetSoundFontID(index)), program.Bank,
                          program.Preset);
  }
  return missing.isEmpty() ? QString() : MissingSoundFontsMessage(missing);
}
