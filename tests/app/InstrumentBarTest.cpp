/*
 * Checks the instrument bar through simulated mouse clicks and rendered pixels. The table case
 * sets a selection, clears every hold flag, renders silence and clicks one point. It then checks
 * the chosen instrument, whether a sound was heard and which hold flag is set. The drawing tests
 * read pixels from the bar's screen picture after a repaint. The expected coordinates put
 * instrument 1's box at x 38 and instrument 18's at 412, so boxes start 22 px apart.
 */
#include "AppFixture.h"

class InstrumentBarTest : public AppFixture {
protected:
  TBInstrumentBar& Bar() { return Window().InstrumentBar(); }
};

TEST_F(InstrumentBarTest, ClicksChooseSoundAndHoldAsDesigned)
{
  struct Case {
    const char* name;
    int selected;
    int x;
    int y;
    Qt::KeyboardModifiers modifiers;
    int chosen;
    bool sounds;
    // -1 matches no index in the 0 to 18 loop below, so every hold flag is expected to be false.
    int held;  // the instrument whose hold flag is then set, or -1
  };
  // Rows 14 and 35 fall outside the click band; row 20 is inside it. With 22 px spacing, x 50
  // lands in instrument 1's box (38 to 57) and x 82 at the start of instrument 3's box. The
  // selected slot is wider than a box: clicks on its left part choose it silently, and clicks on
  // its right part play it.
  const Case cases[] = {
      {"right of the selection", 0, 50, 20, Qt::NoModifier, 1, true, -1},
      {"right edge of a box left of the selection", 7, 66, 20, Qt::NoModifier, 2, true, -1},
      {"x 0 to 3 chooses the first", 5, 2, 20, Qt::NoModifier, 0, true, -1},
      {"left part of the selected slot", 5, 120, 20, Qt::NoModifier, 5, false, -1},
      {"right part of the selected slot", 5, 130, 20, Qt::NoModifier, 5, true, -1},
      {"the last box", 0, 429, 20, Qt::NoModifier, 18, true, -1},
      {"above the boxes", 0, 50, 14, Qt::NoModifier, 0, false, -1},
      {"below the boxes", 0, 50, 35, Qt::NoModifier, 0, false, -1},
      {"beyond the last box", 0, 430, 20, Qt::NoModifier, 0, false, -1},
      {"shift holds without choosing", 0, 82, 20, Qt::ShiftModifier, 0, true, 3},
      {"shift on the selected slot's right part", 4, 110, 20, Qt::ShiftModifier, 4, true, 4},
      {"shift on the selected slot's left part", 4, 95, 20, Qt::ShiftModifier, 4, false, -1},
  };
  for (const Case& c : cases) {
    // The state is reset before each case, so no case depends on the one before it.
    Bar().SetCurrentInstrument(c.selected);
    for (int i = 0; i < 19; ++i)
      Bar().SetHoldInstrument(i, false);
    // Rendering silence first lets the loudness check below hear only the sound from this click.
    RenderSilence();
    ClickInstrumentBar(c.x, c.y, c.modifiers);
    EXPECT_EQ(Bar().CurrentInstrument(), c.chosen) << c.name;
    // A loudness above 1e-3 counts as sound.
    EXPECT_EQ(Loudness() > 1e-3, c.sounds) << c.name;
    for (int i = 0; i < 19; ++i)
      EXPECT_EQ(Bar().HoldInstrument(i), i == c.held) << c.name << ", instrument " << i;
  }
}

TEST_F(InstrumentBarTest, ASecondShiftClickReleasesTheHold)
{
  // The first shift-click holds instrument 3 and the second releases it; the selection stays on 0
  // throughout.
  ClickInstrumentBar(82, 20, Qt::ShiftModifier);
  ClickInstrumentBar(82, 20, Qt::ShiftModifier);
  EXPECT_FALSE(Bar().HoldInstrument(3));
  EXPECT_EQ(Bar().CurrentInstrument(), 0);
}

TEST_F(InstrumentBarTest, DrawsBoxesFramesAndShading)
{
  Bar().SetCurrentInstrument(0);
  Bar().SetHoldInstrument(3, true);
  ClickInstrumentBar(2, 20);  // chooses 0 again and redraws at once
  const Picture& bar = Bar().Screen();
  // The selected box's double-size sprite covers most of its frame; these pixels it leaves.
  struct Pixel {
    const char* name;
    int x;
    int y;
    Color color;
  };
  // The rows 47, 48 and 49 at x 500 grow darker row by row, giving the shading under the bar.
  const Pixel pixels[] = {
      {"background", 2, 2, 0xB8D6CF},
      {"selected outer frame, left", 6, 20, 0x6666FF},
      {"selected outer frame, right", 33, 20, 0x6666FF},
      {"selected outer frame, top", 20, 9, 0x6666FF},
      {"instrument 1's box starts at 38", 38, 13, 0x6666FF},
      {"instrument 1's inner frame", 39, 14, 0x9999FF},
      {"between boxes", 37, 20, 0xB8D6CF},
      {"held instrument 3's outer frame", 82, 13, 0x009900},
      {"held instrument 3's inner frame", 83, 14, 0x00BB00},
      {"instrument 18's box starts at 412", 412, 13, 0x6666FF},
      {"instrument 18's box ends at 431", 431, 32, 0x6666FF},
      {"right of the last box", 432, 20, 0xB8D6CF},
      {"shading row 47", 500, 47, 0x96AFAA},
      {"shading row 48", 500, 48, 0x788C88},
      {"shading row 49", 500, 49, 0x5A6966},
  };
  for (const Pixel& pixel : pixels)
    EXPECT_EQ(bar.Pixel(pixel.x, pixel.y), pixel.color) << pixel.name;
}

TEST_F(InstrumentBarTest, TheLastInstrumentSelectedEndsItsFrameAt429)
{
  // When 18 is selected its frame runs from 402 to 429, so column 430 already shows the background
  // colour.
  Bar().SetCurrentInstrument(18);
  Bar().repaint();
  const Picture& bar = Bar().Screen();
  EXPECT_EQ(bar.Pixel(402, 20), 0x6666FF);
  EXPECT_EQ(bar.Pixel(429, 20), 0x6666FF);
  EXPECT_EQ(bar.Pixel(430, 20), 0xB8D6CF);
}
