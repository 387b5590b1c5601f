/*
 * Copies a preset's name, bank and number out of the library at construction, reading the name as
 * UTF-8.
 */
#include "synth/FluidPreset.h"

#include "synth/FluidLibraryAccess.h"

FluidPreset::FluidPreset(fluid_preset_t* preset)
    : Name(QString::fromUtf8(QUAVORN_FLUID(fluid_preset_get_name)(preset)))
    , BankNum(QUAVORN_FLUID(fluid_preset_get_banknum)(preset))
    , PresetNum(QUAVORN_FLUID(fluid_preset_get_num)(preset))
{
}
