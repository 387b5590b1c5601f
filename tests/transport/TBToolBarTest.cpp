/*
 * Tests TBToolBar by wiring its callbacks to append readable strings to Events, clicking at widget
 * coordinates and comparing Events, the song's MeasureLength, EditMode and LoopEnabled. Pictures
 * are checked through Screen() pixels and Shows, which compares a sprite's non-key pixels at a
 * given place. AskTempo stands in for the tempo dialog: it gets the shown tempo and returns what
 * was entered, and -1 leads to no event.
 */
#include "transport/TBToolBar.h"
#include "model/SongSlot.h"
#include "view/PictureResources.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

namespace {

class TBToolBarTest : public ::testing::Test {
protected:
  TBToolBarTest()
  {
    Bar.PlayClicked = [this] { Events << "PlayClicked"; };
    Bar.StopClicked = [this] { Events << "StopClicked"; };
    // The event records the song's MeasureLength at call time, so it shows the value the bar has
    // already stored.
    Bar.ChangeMeasureLength = [this] {
      Events << QStringLiteral("ChangeMeasureLength(%1)").arg(Slot.Song()->MeasureLength);
    };
    Bar.ChangeTempo = [this](std::int32_t tempo) { Events << QStringLiteral("ChangeTempo(%1)").arg(tempo); };
    Bar.GetTempo = [this] { return Slot.Song()->BeatsPerMinute; };
    Bar.ShowMessage = [this](const QString& text) { Events << "Message: " + text; };
  }

  void Click(int x, int y) { QTest::mouseClick(&Bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

  // Whether the bar shows the picture's opaque pixels at (left, top).
  // The key colour is that of the top-right pixel, or with keyTopLeft the top-left one.
  bool Shows(const PictureAccessor& accessor, int left, int top, bool keyTopLeft = false)
  {
    // Pixels of the key colour are skipped. Every other pixel must match the screen, offset by
    // left and top.
    const auto picture = accessor();
    const Color key = picture->Pixel(keyTopLeft ? 0 : picture->Width() - 1, 0);
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        if (picture->Pixel(x, y) != key && Bar.Screen().Pixel(left + x, top + y) != picture->Pixel(x, y))
          return false;
    return true;
  }

  SongSlot Slot;
  TBToolBar Bar{Slot};
  QStringList Events;
};

}

TEST_F(TBToolBarTest, ClicksActWhereTheButtonsAre)
{
  const struct {
    bool playing;
    int x, y;
    QStringList events;
    std::int32_t measure, mode;
    bool loop;
  } cases[] = {
      {false, 80, 40, {"PlayClicked"}, 4, 0, false},
      {false, 72, 33, {"PlayClicked"}, 4, 0, false},
      {false, 107, 65, {"PlayClicked"}, 4, 0, false},
      {false, 108, 40, {}, 4, 0, false},
      {false, 80, 32, {}, 4, 0, false},
      {false, 80, 66, {}, 4, 0, false},
      {false, 30, 40, {}, 4, 0, false},
      {false, 60, 40, {}, 4, 0, false},
      {false, 120, 40, {}, 4, 0, true},
      {false, 167, 40, {"ChangeMeasureLength(2)"}, 2, 0, false},
      {false, 197, 31, {"ChangeMeasureLength(3)"}, 3, 0, false},
      {false, 256, 65, {}, 4, 0, false},
      {false, 257, 40, {"ChangeMeasureLength(5)"}, 5, 0, false},
      {false, 316, 40, {"ChangeMeasureLength(6)"}, 6, 0, false},
      {false, 317, 40, {}, 4, 0, false},
      {false, 319, 40, {}, 4, 0, false},
      {false, 200, 30, {}, 4, 0, false},
      {false, 340, 40, {}, 4, 1, false},
      {false, 370, 65, {}, 4, 1, false},
      {false, 371, 40, {}, 4, 0, false},
      {false, 384, 40, {}, 4, 0, false},
      {false, 385, 40, {}, 4, 2, false},
      {false, 415, 31, {}, 4, 2, false},
      {false, 350, 66, {}, 4, 0, false},
      {true, 30, 40, {"StopClicked"}, 4, 0, false},
      {true, 55, 40, {"StopClicked"}, 4, 0, false},
      {true, 56, 40, {}, 4, 0, false},
      {true, 80, 40, {}, 4, 0, false},
      {true, 120, 40, {}, 4, 0, false},
      {true, 170, 40, {}, 4, 0, false},
      {true, 340, 40, {}, 4, 0, false},
      {true, 450, 40, {}, 4, 0, false},
  };
  // No click in the table reaches the tempo box.
  bool asked = false;
  Bar.AskTempo = [&](std::int32_t) {
    asked = true;
    return -1;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.playing ? "playing, " : "") << c.x << "," << c.y);
    Events.clear();
    // Measure, tool, loop and play state are reset before each click.
    Slot.Song()->MeasureLength = 4;
    Bar.SetEditMode(0);
    Bar.SetLoopEnabled(false);
    Bar.StartStop(c.playing);
    Click(c.x, c.y);
    EXPECT_EQ(Events, c.events);
    EXPECT_EQ(Slot.Song()->MeasureLength, c.measure);
    EXPECT_EQ(Bar.EditMode(), c.mode);
    EXPECT_EQ(Bar.LoopEnabled(), c.loop);
  }
  EXPECT_FALSE(asked);
}

TEST_F(TBToolBarTest, ToolClicksSelectOneToolOrReturnToPlacingNotes)
{
  const struct {
    int x;
    std::int32_t mode;
  } clicks[] = {{350, 1}, {400, 2}, {400, 0}, {400, 2}, {350, 1}, {350, 0}};
  for (const auto& click : clicks) {
    Click(click.x, 40);
    EXPECT_EQ(Bar.EditMode(), click.mode);
  }
}

TEST_F(TBToolBarTest, TheSelectedMeasureAgainRaisesNothing)
{
  // The song's measure is already 4, so the 4/4 button raises nothing until the measure is set to
  // something else.
  Click(230, 40);
  EXPECT_TRUE(Events.isEmpty());
  Slot.Song()->MeasureLength = 1;
  Click(230, 40);
  EXPECT_EQ(Events, QStringList{"ChangeMeasureLength(4)"});
}

TEST_F(TBToolBarTest, TheTempoSheetStartsFromTheShownTempoAndItsAnswerIsChecked)
{
  const struct {
    std::int32_t entered;
    QStringList events;
  } cases[] = {
      {120, {"ChangeTempo(120)"}},
      {1, {"ChangeTempo(1)"}},
      {9999, {"ChangeTempo(9999)"}},
      {-1, {}},
      {0, {"Message: Please enter a number greater than 0."}},
      {-5, {"Message: Please enter a number greater than 0."}},
  };
  // The refresh makes the box show the tempo GetTempo returns, which is the 300 that AskTempo is
  // seeded with.
  Bar.RefreshToolbar();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered);
    Events.clear();
    std::int32_t seeded = 0;
    Bar.AskTempo = [&](std::int32_t shown) {
      seeded = shown;
      // Values of 1 and above go to ChangeTempo. -1 raises nothing, and 0 or below gives the
      // message instead.
      return c.entered;
    };
    Click(475, 45);
    EXPECT_EQ(seeded, 300);
    EXPECT_EQ(Events, c.events);
  }
  Events.clear();
  // Above, below and left of the box, clicks do not open the dialog.
  Click(475, 31);
  Click(475, 58);
  Click(439, 45);
  EXPECT_TRUE(Events.isEmpty());
}

TEST_F(TBToolBarTest, ShowsTheStoppedStateTheSongsMeasureAndItsTempo)
{
  Bar.RefreshToolbar();
  const Picture& screen = Bar.Screen();
  const Color shade[] = {0x000000, 0x1E2322, 0x3C4644, 0x5A6966, 0x788C88, 0x96AFAA, 0xB8D6CF};
  // The top seven rows shade evenly from black to the bar's background.
  for (int row = 0; row < 7; ++row)
    EXPECT_EQ(screen.Pixel(600, row), shade[row]) << row;
  EXPECT_EQ(screen.Pixel(959, 69), 0xB8D6CFu);
  EXPECT_EQ(screen.Pixel(20, 20), 0xDDDDDDu);
  EXPECT_EQ(screen.Pixel(5, 30), 0x000000u);
  EXPECT_EQ(screen.Pixel(6, 30), 0x000000u);
  EXPECT_EQ(screen.Pixel(440, 45), 0x000000u);
  EXPECT_EQ(screen.Pixel(505, 40), 0xFFFFFFu);
  EXPECT_TRUE(Shows(spStopButtonPressed, 20, 31, true));
  EXPECT_TRUE(Shows(spPlayButton, 72, 31));
  EXPECT_TRUE(Shows(spLoopButton, 115, 31));
  EXPECT_TRUE(Shows(sp2per4, 167, 29));
  EXPECT_TRUE(Shows(sp4per4my, 227, 29));
  EXPECT_TRUE(Shows(sp6per4, 287, 29));
  EXPECT_TRUE(Shows(spEraser, 340, 29));
  EXPECT_TRUE(Shows(spMute, 385, 29));
  // More than 20 black pixels in the tempo box show that digits were drawn.
  int dark = 0;
  for (int y = 36; y <= 52; ++y)
    for (int x = 455; x < 500; ++x)
      dark += screen.Pixel(x, y) == 0x000000 ? 1 : 0;
  EXPECT_GT(dark, 20);

  Bar.StartStop(true);
  Bar.SetLoopEnabled(true);
  Bar.SetEditMode(2);
  Slot.Song()->MeasureLength = 6;
  // After the refresh, the pressed and selected pictures swap with the plain ones.
  Bar.RefreshToolbar();
  EXPECT_TRUE(Shows(spStopButton, 20, 31));
  EXPECT_TRUE(Shows(spPlayButtonPressed, 72, 31, true));
  EXPECT_TRUE(Shows(spLoopButtonPressed, 115, 31, true));
  EXPECT_TRUE(Shows(sp4per4, 227, 29));
  EXPECT_TRUE(Shows(sp6per4my, 287, 29));
  EXPECT_TRUE(Shows(spMuteP, 385, 29));
}

TEST_F(TBToolBarTest, WithoutATempoHandlerTheBoxShowsZero)
{
  Bar.GetTempo = nullptr;
  Bar.RefreshToolbar();
  std::int32_t seeded = -2;
  Bar.AskTempo = [&](std::int32_t shown) {
    seeded = shown;
    return -1;
  };
  Click(475, 45);
  // Without GetTempo, the dialog is seeded with 0.
  EXPECT_EQ(seeded, 0);
}
