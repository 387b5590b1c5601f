/*
 * Copies a SoundFont's ID and all its presets out of the library in one iteration at construction.
 * Lookups and the preset walk then read only the stored vector.
 */
#include "synth/FluidSoundFont.h"

#include "synth/FluidLibraryAccess.h"

#include <algorithm>

FluidSoundFont::FluidSoundFont(fluid_sfont_t* soundFont, const QString& file)
    : SFid(static_cast<unsigned>(QUAVORN_FLUID(fluid_sfont_get_id)(soundFont)))
    , SFfile(file)
{
  QUAVORN_FLUID(fluid_sfont_iteration_start)(soundFont);
  // The loop ends at the first null the library's iteration returns.
  while (fluid_preset_t* preset = QUAVORN_FLUID(fluid_sfont_iteration_next)(soundFont))
    Presets.emplace_back(preset);
}

std::optional<FluidPreset> FluidSoundFont::GetPreset(unsigned bank, unsigned number) const
{
  const auto found = std::find_if(Presets.begin(), Presets.end(), [&](const FluidPreset& preset) {
    return preset.GetBankNum() == static_cast<int>(bank) && preset.GetPresetNum() == static_cast<int>(number);
  });
  if (found == Presets.end())
    return std::nullopt;
  return *found;
}

std::optional<FluidPreset> FluidSoundFont::NextPreset()
{
  // Once the index has passed the last preset, every call gives none until ResetPresetIterator.
  if (NextPresetIndex >= Presets.size())
    return std::nullopt;
  return Presets[NextPresetIndex++];
}
