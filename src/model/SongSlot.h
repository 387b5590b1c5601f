#pragma once

#include "model/TumboSong.h"

#include <functional>
#include <memory>
#include <vector>

// The one owner of the current song. New, Open, Import and playback all go through it; its
// listeners hear of a replacement before it happens, so that whatever walks the old song
// (the playback) can stop while that song is still alive.
class SongSlot {
public:
  // Holds a fresh song, as New makes it.
  SongSlot();
  SongSlot(const SongSlot&) = delete;
  SongSlot& operator=(const SongSlot&) = delete;

  const std::shared_ptr<TumboSong>& Song() const { return Current; }
  // Tells every listener, in the order they were added, then swaps in the song; a null song
  // is refused (std::invalid_argument) before anyone is told.
  void Replace(std::shared_ptr<TumboSong> song);

  // Keeps its listener registered while it lives; dropping it unregisters. Either side may go
  // first: the slot holds its listeners only weakly.
  using ListenerHandle = std::shared_ptr<const std::function<void()>>;
  [[nodiscard]] ListenerHandle AddReplaceListener(std::function<void()> listener);

private:
  std::shared_ptr<TumboSong> Current;
  std::vector<std::weak_ptr<const std::function<void()>>> Listeners;
};
