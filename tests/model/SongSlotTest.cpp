/*
 * Tests the slot that holds one shared TumboSong. A new slot holds a new song, and Replace calls
 * the listeners in the order they were added, all before the swap. A null song is refused before
 * any listener runs, and a listener whose handle is dropped is no longer called.
 */
#include "model/SongSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

TEST(SongSlot, StartsWithAFreshSong)
{
  const SongSlot slot;
  ASSERT_NE(slot.Song(), nullptr);
  EXPECT_EQ(slot.Song()->NumberOfChords(), SongConstants::NewSongColumns);
  EXPECT_EQ(slot.Song()->CurChords[0], slot.Song()->FirstChord);
  EXPECT_EQ(slot.Song()->BeatsPerMinute, SongConstants::DefaultTempo);
  EXPECT_EQ(slot.Song()->MeasureLength, SongConstants::DefaultMeasureLength);
}

// What walks the song (the playback) must be able to stop while the old song still exists.
TEST(SongSlot, ListenersRunInOrderBeforeTheSwapWhileTheOldSongIsAlive)
{
  SongSlot slot;
  // The weak pointer and the raw address let each listener check the old song without keeping it
  // alive itself, so expiry after Replace shows the slot held the only reference.
  std::weak_ptr<TumboSong> old = slot.Song();
  TumboSong* const oldAddress = slot.Song().get();
  auto next = std::make_shared<TumboSong>();
  TumboSong* const nextAddress = next.get();

  std::vector<std::string> heard;
  std::vector<SongSlot::ListenerHandle> handles;
  for (const char* name : {"first", "second"}) {
    // Each listener captures slot, heard and old by reference, so these locals must outlive the
    // handles that keep the listeners registered.
    handles.push_back(slot.AddReplaceListener([&, name] {
      heard.push_back(name);
      EXPECT_EQ(slot.Song().get(), oldAddress) << name << " runs before the swap";
      ASSERT_FALSE(old.expired()) << name;
      EXPECT_EQ(old.lock()->NumberOfChords(), SongConstants::NewSongColumns) << name << " can still read it";
    }));
  }
  slot.Replace(std::move(next));

  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(slot.Song().get(), nextAddress);
  EXPECT_TRUE(old.expired()) << "the slot was the old song's only owner";
}

TEST(SongSlot, ANullSongIsRefusedBeforeAnyoneIsTold)
{
  SongSlot slot;
  const auto before = slot.Song();
  int told = 0;
  const auto handle = slot.AddReplaceListener([&] { ++told; });
  // Checking told after the throw shows that the null check comes before any listener is called.
  EXPECT_THROW(slot.Replace(nullptr), std::invalid_argument);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(slot.Song(), before);
}

// A window that goes before the slot must not be called back through a dead `this`.
TEST(SongSlot, ADroppedHandleIsNoLongerTold)
{
  SongSlot slot;
  int kept = 0;
  int dropped = 0;
  const auto keptHandle = slot.AddReplaceListener([&] { ++kept; });
  auto droppedHandle = slot.AddReplaceListener([&] { ++dropped; });
  slot.Replace(std::make_shared<TumboSong>());
  // Resetting the handle unregisters its listener, so the second Replace reaches only the kept
  // one: kept counts 2, dropped stays at 1.
  droppedHandle.reset();
  slot.Replace(std::make_shared<TumboSong>());
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(dropped, 1);
}
