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
  std::weak_ptr<TumboSong> old = slot.Song();
  TumboSong* const oldAddress = slot.Song().get();
  auto next = std::make_shared<TumboSong>();
  TumboSong* const nextAddress = next.get();

  std::vector<std::string> heard;
  for (const char* name : {"first", "second"}) {
    slot.AddReplaceListener([&, name] {
      heard.push_back(name);
      EXPECT_EQ(slot.Song().get(), oldAddress) << name << " runs before the swap";
      ASSERT_FALSE(old.expired()) << name;
      EXPECT_EQ(old.lock()->NumberOfChords(), SongConstants::NewSongColumns) << name << " can still read it";
    });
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
  slot.AddReplaceListener([&] { ++told; });
  EXPECT_THROW(slot.Replace(nullptr), std::invalid_argument);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(slot.Song(), before);
}
