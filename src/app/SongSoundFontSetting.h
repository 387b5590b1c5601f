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
  // Selects and checks the named SoundFont or "Custom...", then sets the channel programs in file
  // order. A SoundFont that is not loaded is neither selected nor checked; its name is kept for
  // the next save. Returns one message for all the SoundFonts the programs name that are not
  // loaded; empty when there are none.
  QString Apply(const SongSoundFonts& soundFonts);

private:
  static constexpr int Custom = -2;
  static constexpr int NotLoaded = -1;

  // Makes the named choice on the synthesizer; the list index of the chosen SoundFont, else
  // Custom or NotLoaded.
  int Choose(const QString& soundFont);

  FluidSynthInterface& MidiOutput;
  SoundFontMenu& Menu;
};
