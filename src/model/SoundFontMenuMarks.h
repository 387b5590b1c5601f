#pragma once

#include <cstdint>

// The check marks of the SoundFonts menu, which behaves as one radio group.
class SoundFontMenuMarks {
public:
  virtual ~SoundFontMenuMarks() = default;

  // Clears the mark of every SoundFont item and of "Custom...".
  virtual void DisableAllMenuItems() = 0;
  virtual void CheckCustomChannels() = 0;
  // Marks the item of the SoundFont at this list index.
  virtual void CheckSoundFontItem(std::int32_t index) = 0;
};
