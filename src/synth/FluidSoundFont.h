#pragma once

#include "synth/FluidPreset.h"

#include <QString>

#include <optional>

#include <fluidsynth.h>

// One SoundFont loaded into the synthesizer: its ID, the file it came from, its presets.
// It exists only while the library holds the SoundFont, so it makes no presence test.
class FluidSoundFont {
public:
  FluidSoundFont(fluid_sfont_t* soundFont, const QString& file);

  unsigned GetID() const;
  // The preset at that bank and number; none when the SoundFont has no such preset.
  std::optional<FluidPreset> GetPreset(unsigned bank, unsigned number) const;
  // A walk over all presets, in the library's order; the walk position is the library's,
  // kept with the SoundFont, so one walk runs at a time.
  void ResetPresetIterator();
  std::optional<FluidPreset> NextPreset();
  QString GetFolderItem() const { return SFfile; }

protected:
  fluid_sfont_t* SFdata;
  QString SFfile;
};
