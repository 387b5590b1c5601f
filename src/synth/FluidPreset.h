#pragma once

#include <QString>

#include <fluidsynth.h>

// One preset of a loaded SoundFont. Name, bank and number are copied when the handle is made,
// so the handle stays valid whatever the library later does with its preset structure.
class FluidPreset {
public:
  explicit FluidPreset(fluid_preset_t* preset);

  QString GetName() const { return Name; }
  int GetBankNum() const { return BankNum; }
  int GetPresetNum() const { return PresetNum; }

protected:
  QString Name;
  int BankNum;
  int PresetNum;
};
