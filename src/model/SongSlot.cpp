#include "model/SongSlot.h"

#include <stdexcept>

SongSlot::SongSlot()
    : Current(std::make_shared<TumboSong>())
{
  Current->CreateNewSong();
}

void SongSlot::Replace(std::shared_ptr<TumboSong> song)
{
  // Every reader of the slot may dereference the song at any time.
  if (!song)
    throw std::invalid_argument("the song slot holds a song at all times");
  std::erase_if(Listeners, [](const auto& listener) { return listener.expired(); });
  // A copy: a listener may add or drop listeners while it runs.
  const auto listeners = Listeners;
  for (const auto& weak : listeners) {
    if (const auto listener = weak.lock())
      (*listener)();
  }
  Current = std::move(song);
}

SongSlot::ListenerHandle SongSlot::AddReplaceListener(std::function<void()> listener)
{
  auto handle = std::make_shared<const std::function<void()>>(std::move(listener));
  Listeners.push_back(handle);
  return handle;
}
