#pragma once

#include "model/SoundFontMenuMarks.h"

class QAction;
class SoundFontMenu;

// The song files' view of the SoundFonts menu's check marks.
class SoundFontMenuChecks : public SoundFontMenuMarks {
public:
  // customChannels is the menu's "Custom..." item.
  SoundFontMenuChecks(SoundFontMenu& menu, QAction& customChannels);

  void DisableAllMenuItems() override;
  void CheckCustomChannels() override;
  void CheckSoundFontItem(std::int32_t index) override;

private:
  SoundFontMenu& Menu;
  QAction& CustomChannels;
};
