#pragma once

#include "model/SoundFontMenuMarks.h"

class SoundFontMenu;

// The song files' view of the SoundFonts menu's check marks.
class SoundFontMenuChecks : public SoundFontMenuMarks {
public:
  explicit SoundFontMenuChecks(SoundFontMenu& menu);

  void DisableAllMenuItems() override;
  void CheckCustomChannels() override;
  void CheckSoundFontItem(std::int32_t index) override;

private:
  SoundFontMenu& Menu;
};
