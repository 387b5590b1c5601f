#include "PlaybackFixture.h"

#include "view/PictureResources.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t Extremes[] = {
    1000000000, std::numeric_limits<std::int32_t>::max(), 17, 16, 1, 0, -3, std::numeric_limits<std::int32_t>::min(),
};
constexpr int Kinds = static_cast<int>(std::size(Extremes));

// The bar's rows for a volume, as the score view draws it: three a step, within the strip.
int BarRows(std::int32_t volume)
{
  return volume <= 0 ? 0 : volume > 16 ? 48 : 3 * volume;
}

}

class PlaybackStripTest : public PlaybackFixture {};

// A song file may bring any volume: played, every column's bar stays inside the volume strip,
// over the columns the strip is built with and those it moves on to.
TEST_F(PlaybackStripTest, ExtremeVolumesPlayWithTheirBarsInsideTheVolumeStrip)
{
  LengthenTo(60);
  for (ChordRef chord = Song().FirstChord; chord; chord = chord->NextChord) {
    chord->AddNote(chord->ChordNumber % Instruments, 8, 1);
    chord->Volume = Extremes[chord->ChordNumber % Kinds];
  }
  Play();
  // Far enough that the clef has left and new columns came in.
  RunFor(6000);
  ASSERT_TRUE(Playback->IsRunning());
  const int firstInStrip = Playback->StripChord()->ChordNumber - 16;
  ASSERT_GT(firstInStrip, 10);

  const Picture& strip = Playback->Strip();
  const auto bar = spVolumeBar();
  const int k = strip.Width() - 17 * 60;
  for (int column = 0; column < 17; ++column) {
    SCOPED_TRACE(column);
    const std::int32_t volume = Extremes[(firstInStrip + column) % Kinds];
    const int rows = BarRows(volume);
    const int x = k + 60 * column + 59 - 17;
    for (const int black : {327, 328})
      EXPECT_EQ(strip.Pixel(x, black), 0x000000u);
    for (int row = 329; row < 377; ++row) {
      const bool inBar = row >= 377 - rows;
      EXPECT_EQ(strip.Pixel(x, row), inBar ? bar->Pixel(0, row - (377 - rows)) : 0xFFFFFFu)
          << "volume " << volume << " row " << row;
    }
  }
}

// The view and the strip draw a column alike, but the strip leaves out a mute mark's sign.
TEST_F(PlaybackStripTest, AColumnLooksInTheStripAsInTheViewSaveForAMuteMarksSign)
{
  for (const bool mute : {false, true}) {
    SCOPED_TRACE(mute);
    Slot.Replace(std::make_shared<TumboSong>());
    Song().CreateNewSong();
    ASSERT_TRUE(AddNote(16, 3, 9, 1));
    ASSERT_TRUE(AddNote(16, mute ? -6 : 5, 4, -1));
    ChordAt(16)->Volume = 11;
    Song().SetCurrentFirstChord(3);
    View.RefreshAll();
    const Picture screen = View.Screen();
    Play();
    const Picture& strip = Playback->Strip();
    // Both start with the clef margin and column 3: column 16 is the 14th of both. The rows
    // above the staff hold the view's measure number.
    const int left = strip.Width() - 17 * 60 + 13 * 60;
    int differences = 0;
    for (int y = 50; y < 377; ++y)
      for (int x = left; x < left + 60; ++x)
        differences += strip.Pixel(x, y) != screen.Pixel(x, y);
    if (mute)
      EXPECT_GT(differences, 0);
    else
      EXPECT_EQ(differences, 0);
    Playback->StopNow();
  }
}
