#include "app/SoundFontMenuChecks.h"

#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"

#include <QAction>

SoundFontMenuChecks::SoundFontMenuChecks(SoundFontMenu& menu, QAction& customChannels)
    : Menu(menu)
    , CustomChannels(customChannels)
{
}

void SoundFontMenuChecks::DisableAllMenuItems() { Menu.DisableAllMenuItems(); }

void SoundFontMenuChecks::CheckCustomChannels() { CustomChannels.setChecked(true); }

void SoundFontMenuChecks::CheckSoundFontItem(std::int32_t index)
{
  const auto& items = Menu.SFMenuItems();
  if (index >= 0 && static_cast<std::size_t>(index) < items.size())
    items[static_cast<std::size_t>(index)]->setChecked(true);
}
