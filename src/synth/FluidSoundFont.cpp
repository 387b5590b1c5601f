#include "synth/FluidSoundFont.h"

#include "synth/FluidLibraryAccess.h"

namespace {

std::optional<FluidPreset> PresetHandle(fluid_preset_t* preset)
{
  if (!preset)
    return std::nullopt;
  return FluidPreset(preset);
}

}

FluidSoundFont::FluidSoundFont(fluid_sfont_t* soundFont, const QString& file)
    : SFdata(soundFont)
    , SFfile(file)
{
}

unsigned FluidSoundFont::GetID() const
{
  return static_cast<unsigned>(QUAVORN_FLUID(fluid_sfont_get_id)(SFdata));
}

std::optional<FluidPreset> FluidSoundFont::GetPreset(unsigned bank, unsigned number) const
{
  return PresetHandle(QUAVORN_FLUID(fluid_sfont_get_preset)(SFdata, static_cast<int>(bank),
                                                             static_cast<int>(number)));
}

void FluidSoundFont::ResetPresetIterator()
{
  QUAVORN_FLUID(fluid_sfont_iteration_start)(SFdata);
}

std::optional<FluidPreset> FluidSoundFont::NextPreset()
{
  return PresetHandle(QUAVORN_FLUID(fluid_sfont_iteration_next)(SFdata));
}
