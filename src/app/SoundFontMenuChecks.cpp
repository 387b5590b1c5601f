/*
 * Forwards each SoundFontMenuMarks check-mark call unchanged to the SoundFontMenu it refers to,
 * which must outlive it.
 */
#include "app/SoundFontMenuChecks.h"

#include "app/SoundFontMenu.h"

SoundFontMenuChecks::SoundFontMenuChecks(SoundFontMenu& menu)
    : Menu(menu)
{
}

void SoundFontMenuChecks::DisableAllMenuItems() { Menu.DisableAllMenuItems(); }

void SoundFontMenuChecks::CheckCustomChannels() { Menu.CheckCustomChannels(); }

void SoundFontMenuChecks::CheckSoundFontItem(std::int32_t index)
{
  Menu.CheckSoundFontItem(index);
}
