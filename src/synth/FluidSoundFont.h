#pragma once

#include "synth/FluidPreset.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

#include <fluidsynth.h>

// One SoundFont loaded into the synthesizer: its ID, the file it came from, its presets.
// Everything is copied from the library when the handle is made, so a handle kept after its
// SoundFont was unloaded or its synthesizer deleted still answers, and never reads freed memory.
class FluidSoundFont {
public:
  FluidSoundFont(fluid_sfont_t* soundFont, const QString& file);

  unsigned GetID() const { return SFid; }
  // The preset at that bank and number; none when the SoundFont has no such preset.
  std::optional<FluidPreset> GetPreset(unsigned bank, unsigned number) const;
  // A walk over all presets, in the library's order; one walk runs at a time per handle.
  void ResetPresetIterator() { NextPresetIndex = 0; }
  std::optional<FluidPreset> NextPreset();
  QString GetFolderItem() const { return SFfile; }

protected:
  unsigned SFid;
  QString SFfile;
  std::vector<FluidPreset> Presets;
  std::size_t NextPresetIndex = 0;
};
