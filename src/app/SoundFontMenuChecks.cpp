#include "app/SoundFontMenuChecks.h"

#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"

SoundFontMenuChecks::SoundFontMenuChecks(SoundFontMenu& menu)
    : Menu(menu)
{
}

void SoundFontMenuChecks::DisableAllMenuItems() { Menu.DisableAllMenuItems(); }

void SoundFontMenuChecks::CheckCustomChannels() { Menu.CheckCustomChannels(); }

void SoundFontMenuChecks::CheckSoundFontItem(std::int32_t index)
{
  const auto& items = Menu.SFMenuItems();
  if (index >= 0 && static_cast<std::size_t>(index) < items.size())
    items[static_cast<std::size_t>(index)]->setChecked(true);
}
