#pragma once

#include "model/SongSoundFonts.h"

#include <QString>

class FluidSynthInterface;
class SoundFontMenu;

// The synthesizer's and the SoundFonts menu's side of a song file: what a save writes of them,
// and the choice of a song that was read, applied to both.
class SongSoundFontSetting {
public:
  SongSoundFontSetting(FluidSynthInterface& midiOutput, SoundFontMenu& menu);

  // The selected SoundFont's name, or "|custom|" with every instrument channel's program.
  SongSoundFonts Current() const;
  // Selects and checks the named SoundFont (none when it is not loaded) or "Custom...", then
  // sets the channel programs in file order. Returns one message for all the SoundFonts the
  // programs name that are not loaded; empty when there are none.
  QString Apply(const SongSoundFonts& soundFonts);

private:
  FluidSynthInterface& MidiOutput;
  SoundFontMenu& Menu;
};
