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
  for (const auto& listener : Listeners)
    listener();
  Current = std::move(song);
}

void SongSlot::AddReplaceListener(std::function<void()> listener)
{
  Listeners.push_back(std::move(listener));
}
