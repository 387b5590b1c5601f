/*
 * Tests TBScrollBar by shaping the slot's song (length, first visible column, bookmarks), calling
 * RefreshScrollbar and checking the box geometry, the marker positions and the pixels of Screen().
 * Presses and drags go through QTest, and the bar's reaction is read back as the song's first
 * visible column. Held buttons are tested by stepping ScrollTimer with Event_Action directly
 * instead of waiting. The marker tests compare the screen with rows that a local helper draws mark
 * by mark.
 */
#include "transport/TBScrollBar.h"
#include "model/SongSlot.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

namespace {

class TBScrollBarTest : public ::testing::Test {
protected:
  TBScrollBarTest()
  {
    View.SetMeasureType();
    // Changes counts FileHasChanged calls. Scrolling and marker clicks must leave it alone, and
    // only deleting a mark raises it.
    Bar.FileHasChanged = [this] { ++Changes; };
  }

  TumboSong& Song() { return *Slot.Song(); }
  // The first visible column is read from the chord at the head of CurChords.
  int FirstVisible() { return Song().CurChords[0]->ChordNumber; }
  // Only appends, so it does nothing when the song already has that many columns.
  void Lengthen(int columns)
  {
    while (Song().NumberOfChords() < columns)
      Song().AppendChord();
  }
  // Walks from FirstChord through NextChord. The number must belong to a chord of the song.
  ChordRef ChordAt(int number)
  {
    ChordRef chord = Song().FirstChord;
    while (chord->ChordNumber != number)
      chord = chord->NextChord;
    return chord;
  }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
  {
    QTest::mouseClick(&Bar, button, Qt::NoModifier, QPoint(x, y));
  }

  // Declaration order matters: View and Bar take Slot by reference, so it is built before them.
  SongSlot Slot;
  SpriteBank Sprites = SpriteBank::FromPictureFiles();
  TBGraphics View{Slot, Sprites};
  TBScrollBar Bar{Slot, View};
  int Changes = 0;
};

}

TEST_F(TBScrollBarTest, TheBoxStandsForTheVisibleColumns)
{
  // Each case gives a song length, a first column and the expected box length, box start and track
  // pixels per column.
  const struct {
    int columns, first;
    std::int32_t length, start;
    double chordWidth;
  } cases[] = {
      {29, 0, 409, 0, 439.0 / 15},   {29, 1, 409, 29, 439.0 / 15},  {29, 15, 409, 439, 439.0 / 15},
      {29, 8, 409, 234, 439.0 / 15}, {1000, 0, 25, 0, 823.0 / 986}, {1000, 986, 25, 823, 823.0 / 986},
      {475, 0, 25, 0, 823.0 / 461},  {474, 0, 25, 0, 823.0 / 460},  {100, 50, 118, 424, 730.0 / 86},
  };
  // The table follows box length = 848 * 14 / columns, truncated and at least 25 (29 columns: 409;
  // 475 columns: 24.99, raised to 25). Each column then moves the box (848 - length) / (columns -
  // 14) pixels, e.g. 50 * 730 / 86 = 424.4 gives start 424.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns from " << c.first);
    Lengthen(c.columns);
    Song().SetCurrentFirstChord(c.first);
    Bar.RefreshScrollbar();
    EXPECT_EQ(Bar.BoxLength(), c.length);
    EXPECT_DOUBLE_EQ(Bar.ChordWidthInTrack(), c.chordWidth);
    EXPECT_EQ(Bar.BoxStart(), c.start);
    const Picture& screen = Bar.Screen();
    // The box starts at TrackLeft plus BoxStart. Its left edge is checked on row 17, its right
    // edge on row 35 and its middle on row 26.
    const int left = TBScrollBar::TrackLeft + c.start;
    EXPECT_EQ(screen.Pixel(left, 17), 0x3333FFu);
    EXPECT_EQ(screen.Pixel(left + c.length - 1, 35), 0x000099u);
    EXPECT_EQ(screen.Pixel(left + c.length / 2, 26), 0x1111DDu);
    // Resetting the song makes the next case's Lengthen start from a new song.
    Song().CreateNewSong();
  }
}

TEST_F(TBScrollBarTest, ASongOfFourteenColumnsFillsTheTrack)
{
  auto song = std::make_shared<TumboSong>();
  song->FirstChord = std::make_shared<Chord>(0);
  song->LastChord = song->FirstChord;
  song->SetCurrentFirstChord(0);
  Slot.Replace(song);
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(3), -1));
  Bar.RefreshScrollbar();
  // With no more columns than the box holds, the box spans the whole track, from x 57 to 904, so a
  // click inside it does not scroll.
  EXPECT_EQ(Bar.BoxLength(), 848);
  EXPECT_EQ(Bar.BoxStart(), 0);
  EXPECT_EQ(Bar.Screen().Pixel(57, 17), 0x3333FFu);
  EXPECT_EQ(Bar.Screen().Pixel(904, 35), 0x000099u);
  Click(500, 20);
  EXPECT_EQ(FirstVisible(), 0);
}

TEST_F(TBScrollBarTest, MarkersStandOverTheirColumns)
{
  for (const int b : {0, 14, 15, 28})
    ASSERT_TRUE(Song().EditBookmark(*ChordAt(b), b == 14 ? 400 : -1));
  Bar.RefreshScrollbar();
  const struct {
    int column, x;
  } cases[] = {{0, 52}, {14, 461}, {15, 492}, {28, 872}};
  const Picture& screen = Bar.Screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(Bar.MarkerX(c.column), c.x);
    // A bar on top, a point at the bottom, light blue inside.
    EXPECT_EQ(screen.Pixel(c.x, 0), 0x000099u);
    EXPECT_EQ(screen.Pixel(c.x + 9, 1), 0x000099u);
    EXPECT_EQ(screen.Pixel(c.x + 2, 2), 0x1111FFu);
    EXPECT_EQ(screen.Pixel(c.x + 4, 6), 0x1111FFu);
    EXPECT_EQ(screen.Pixel(c.x + 3, 9), 0x000099u);
    EXPECT_EQ(screen.Pixel(c.x + 4, 13), 0x000099u);
    // Below and beside the point the bar's background colour shows.
    EXPECT_EQ(screen.Pixel(c.x + 3, 13), 0xB8D6CFu);
  }
}

TEST_F(TBScrollBarTest, PressesActByWhereTheyLand)
{
  const struct {
    // With column 10 first, x 5 to 29 jumps to column 0 and x 30 to 55 steps one left. x 905 to
    // 929 steps one right and x 930 to 955 goes to 24. The track outside the box pages to 0 or 15.
    // Columns 4 and 956, rows 14 and 37, and the box itself at x 500 change nothing.
    int x, y, first;
  } cases[] = {
      {4, 20, 10},   {5, 20, 0},    {29, 20, 0},   {30, 20, 9},   {55, 20, 9},   {56, 20, 0},
      {904, 20, 15}, {905, 20, 11}, {929, 20, 11}, {930, 20, 24}, {955, 20, 24}, {956, 20, 10},
      {100, 37, 10}, {100, 14, 10}, {100, 15, 0},  {500, 20, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Each press starts from a new song so an earlier case's scrolling or growth does not carry
    // over.
    Song().CreateNewSong();
    Song().SetCurrentFirstChord(10);
    Bar.RefreshScrollbar();
    Click(c.x, c.y);
    EXPECT_EQ(FirstVisible(), c.first);
    // A click releases at once, so no repeat is left running.
    EXPECT_FALSE(Bar.ScrollTimer().IsActive());
  }
}

TEST_F(TBScrollBarTest, DraggingTheBoxKeepsTheGripAndPinsAtTheEnds)
{
  Bar.RefreshScrollbar();
  // The box covers x 57 to 465; grabbed 100 pixels right of its centre.
  QTest::mousePress(&Bar, Qt::LeftButton, Qt::NoModifier, QPoint(361, 20));
  EXPECT_EQ(FirstVisible(), 0);
  const struct {
    int x, first;
  } moves[] = {{461, 3}, {700, 12}, {950, 15}, {361, 0}, {0, 0}};
  for (const auto& move : moves) {
    QTest::mouseMove(&Bar, QPoint(move.x, 20));
    EXPECT_EQ(FirstVisible(), move.first) << move.x;
  }
  // After the release, moving no longer drags the box.
  QTest::mouseRelease(&Bar, Qt::LeftButton, Qt::NoModifier, QPoint(0, 20));
  QTest::mouseMove(&Bar, QPoint(700, 20));
  EXPECT_EQ(FirstVisible(), 0);
}

TEST_F(TBScrollBarTest, AMarkerClickShowsItsColumnAndAContextualClickDeletesTheMark)
{
  Lengthen(100);
  for (const int b : {5, 6, 95})
    ASSERT_TRUE(Song().EditBookmark(*ChordAt(b), -1));
  Bar.RefreshScrollbar();
  // Markers of 5 and 6 overlap: the earlier one takes the press.
  ASSERT_LT(Bar.MarkerX(6), Bar.MarkerX(5) + 10);
  Click(Bar.MarkerX(6), 5);
  EXPECT_EQ(FirstVisible(), 5);
  // Fewer than 13 columns follow 95: the song grows so that 14 start there.
  Click(Bar.MarkerX(95) + 9, 5);
  EXPECT_EQ(FirstVisible(), 95);
  // 95 + 14 = 109 columns.
  EXPECT_EQ(Song().NumberOfChords(), 109);
  // Moving to a mark, even when the song grows, does not count as a change of the file.
  EXPECT_EQ(Changes, 0);

  Click(Bar.MarkerX(95) + 4, 5, Qt::RightButton);
  // The right click at the marker's middle removed only mark 95, both from the song's list and
  // from its chord, and reported one change.
  EXPECT_EQ(Song().Bookmarks, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(ChordAt(95)->Bookmark, 0);
  EXPECT_EQ(Changes, 1);
  // Where no marker is, nothing happens.
  Click(Bar.MarkerX(95) + 4, 5, Qt::RightButton);
  EXPECT_EQ(Changes, 1);
}

TEST_F(TBScrollBarTest, AHeldButtonRepeatsAfter300MsThenEvery150Ms)
{
  Song().SetCurrentFirstChord(5);
  Bar.show();
  QWindow* window = Bar.windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(920, 20));
  // The press steps one column right at once and starts the timer.
  EXPECT_EQ(FirstVisible(), 6);
  ASSERT_TRUE(Bar.ScrollTimer().IsActive());
  EXPECT_EQ(Bar.ScrollTimer().Period(), 300);
  // Each tick steps once more. After the first tick the period drops from 300 to 150 and stays
  // there.
  Bar.ScrollTimer().Event_Action();
  EXPECT_EQ(FirstVisible(), 7);
  EXPECT_EQ(Bar.ScrollTimer().Period(), 150);
  Bar.ScrollTimer().Event_Action();
  EXPECT_EQ(FirstVisible(), 8);
  EXPECT_EQ(Bar.ScrollTimer().Period(), 150);
  // The release stops the timer without another step.
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(920, 20));
  EXPECT_FALSE(Bar.ScrollTimer().IsActive());
  EXPECT_EQ(FirstVisible(), 8);
}

TEST_F(TBScrollBarTest, ARepeatStopsWhenAModalWindowTookTheRelease)
{
  Song().SetCurrentFirstChord(5);
  Bar.show();
  QTest::mousePress(Bar.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
  EXPECT_EQ(FirstVisible(), 4);
  QDialog sheet;
  sheet.setWindowModality(Qt::ApplicationModal);
  // The application-modal sheet keeps the release from reaching the bar, so the timer is still
  // running afterwards.
  sheet.show();
  QTest::mouseRelease(Bar.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
  ASSERT_TRUE(Bar.ScrollTimer().IsActive());
  // The next tick stops the timer and does not scroll.
  Bar.ScrollTimer().Event_Action();
  EXPECT_FALSE(Bar.ScrollTimer().IsActive());
  EXPECT_EQ(FirstVisible(), 4);
}

namespace {

// The marker rows as the marks define them: each mark's marker drawn pixel by pixel in the
// marks' order onto the bar's background colour.
Picture MarkerRowsDrawnMarkByMark(const TBScrollBar& bar, const TumboSong& song)
{
  // The helper covers the bar's full width and the 14 marker rows, filled with the background
  // first.
  Picture rows(TBScrollBar::BarWidth, 14);
  rows.ForeColor = 0xB8D6CF;
  rows.FillRect(0, 0, rows.Width(), rows.Height());
  for (const std::int32_t b : song.Bookmarks) {
    const int x = bar.MarkerX(b);
    for (int row = 0; row < 2; ++row)
      for (int dx = 0; dx <= 9; ++dx)
        rows.SetPixel(x + dx, row, 0x000099);
    // The inset starts at -1 and grows at rows 3, 6, 9 and 12. Rows 2 to 13 therefore go from dark
    // pixels 0, 1, 8 and 9 with fill 2 to 7, down to rows 12 and 13, where only pixels 4 and 5 are
    // dark.
    int inset = -1;
    for (int row = 2; row < 14; ++row) {
      if (row % 3 == 0)
        ++inset;
      for (const int dx : {1 + inset, 2 + inset, 7 - inset, 8 - inset})
        rows.SetPixel(x + dx, row, 0x000099);
      for (int dx = 3 + inset; dx <= 6 - inset; ++dx)
        rows.SetPixel(x + dx, row, 0x1111FF);
    }
  }
  return rows;
}

::testing::AssertionResult MarkerRowsAre(const Picture& screen, const Picture& expected)
{
  // Only the helper picture's area is compared, and the first differing pixel is named.
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if (screen.Pixel(x, y) != expected.Pixel(x, y))
        return ::testing::AssertionFailure() << "differs at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

}

// Many marks share a pixel in a long song; overlapping markers keep the later one on top.
TEST_F(TBScrollBarTest, MarkersOfALongSongLookAsIfDrawnOneByOne)
{
  Lengthen(5000);
  for (int b = 0; b < 5000; b += 7)
    ASSERT_TRUE(Song().EditBookmark(*ChordAt(b), b % 2 ? -1 : 90));
  Bar.RefreshScrollbar();
  // Since the helper draws in the order of Bookmarks, a match means that later markers cover
  // earlier ones where they share pixels.
  EXPECT_TRUE(MarkerRowsAre(Bar.Screen(), MarkerRowsDrawnMarkByMark(Bar, Song())));
}

// The markers are drawn again only when the marks or the song change, and then at once.
TEST_F(TBScrollBarTest, MarkersFollowEveryChangeOfTheMarksAndTheSong)
{
  // Refreshes and then compares against rows drawn from the song currently in the slot.
  const auto expectMarkers = [this] {
    Bar.RefreshScrollbar();
    EXPECT_TRUE(MarkerRowsAre(Bar.Screen(), MarkerRowsDrawnMarkByMark(Bar, Song())));
  };
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(0), -1));
  expectMarkers();
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(0), 0));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(28), -1));
  expectMarkers();
  // A longer song moves every marker.
  Lengthen(60);
  expectMarkers();
  Song().MoveCurrentFirstChord(20);
  expectMarkers();
  // Another song with as many marks.
  auto other = std::make_shared<TumboSong>();
  other->CreateNewSong();
  while (other->NumberOfChords() < 60)
    other->AppendChord();
  ASSERT_TRUE(other->EditBookmark(*other->CurChords[9], -1));
  // After Replace, Song() and the bar both refer to the new song.
  Slot.Replace(other);
  expectMarkers();
  // The tip of the new song's only marker, at column 9, is drawn.
  EXPECT_EQ(Bar.Screen().Pixel(Bar.MarkerX(9) + 4, 13), 0x000099u);
}
