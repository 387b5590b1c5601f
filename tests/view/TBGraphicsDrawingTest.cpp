/*
 * Checks the score view's pixels against pictures the tests build on their own from the fixture's
 * synthetic sprites. These cover the background rows, the clef margin and beat dots, and measure
 * shading and numbers. They also cover where notes, signs, flags and volume bars are placed. Hover
 * tests check the preview shadows and which columns a change repaints, along with the tempo text,
 * painting while a song plays, and missing or odd picture files. Most checks compare a before and
 * after screen through ChangesOnlyInside and RegionShows, so any pixel outside the expected
 * rectangles fails the test.
 */
#include "view/ScoreViewFixture.h"

#include "support/PaintedRegion.h"
#include "view/MissingPictureException.h"
#include "view/PictureAccessor.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegion>
#include <QTest>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

using namespace ScoreViewPictures;

namespace {

// The background colours the drawing tests expect in the score area.
constexpr Color White = 0xFFFFFF;
constexpr Color Staff = 0xC8E8E0;
constexpr Color Guide = 0xA6C6B7;
constexpr Color FirstBeat = 0xF49915;
constexpr Color Black = 0x000000;

// An instrument's picture at double size; key-coloured pixels stand for the background.
Picture DoubledInstrument(int instrument, bool muted)
{
  // Each pixel at (x, y) takes the colour of instrument pixel (x / 2, y / 2). A 6 x 5 instrument
  // becomes 12 x 10, the size each note occupies on screen.
  Picture picture(2 * InstrumentWidth, 2 * InstrumentHeight);
  for (int x = 0; x < picture.Width(); ++x) {
    for (int y = 0; y < picture.Height(); ++y) {
      Color colour = InstrumentColour(instrument, x / 2, y / 2);
      if (muted && colour != Key) {
        const double red = Red(colour), green = Green(colour), blue = Blue(colour);
        // This is the same grey as SeqSprite::GreyValue. Key pixels skip it so they still stand
        // for the background.
        const int grey = static_cast<int>((((red / 3 + green / 2) + blue / 6) * 2) / 3);
        colour = RGB(grey, grey, grey);
      }
      picture.SetPixel(x, y, colour);
    }
  }
  return picture;
}

// A one-colour sign or flag of the synthetic bank: the key colour at its top-left pixel.
Picture PlainSign(int width, int height, Color colour)
{
  Picture picture(width, height);
  picture.ForeColor = colour;
  picture.FillRect(0, 0, width, height);
  // A key-coloured top-left pixel makes the bank's sprite transparent there. In the expected
  // picture it means the screen keeps its earlier pixel.
  picture.SetPixel(0, 0, Key);
  return picture;
}

Picture VolumeBar(int rows)
{
  // Row r holds VolumeBarColour(r). A bar of `rows` rows therefore shows the top `rows` rows of
  // the volume bar picture.
  Picture bar(4, rows);
  for (int row = 0; row < rows; ++row)
    for (int x = 0; x < 4; ++x)
      bar.SetPixel(x, row, VolumeBarColour(row));
  return bar;
}

// Text as the view writes it: black, size 10, over the white top strip.
Picture Text(const QString& text, int width, int baseline)
{
  Picture picture(width, baseline + 5);
  picture.TextSize = 10;
  picture.DrawString(text, 0, baseline);
  return picture;
}

}

class ScoreViewDrawing : public ScoreViewFixture {
protected:
  void Redraw()
  {
    // A new measure length only reaches the measure background through SetMeasureType, so that
    // call comes before the full redraw.
    View->SetMeasureType();
    View->RefreshAll();
  }
};

TEST_F(ScoreViewDrawing, BackgroundRowsClefMarginAndBeatDots)
{
  const int staffX = Margin + 10;
  // Cases walk down one staff column and the margin. The top rows are white, staff rows run from
  // 50 to 326 with guide rows and black rows among them, and rows 327–328 are black. Everything
  // from 329 down is white. With the default measure of four, beat dots at x offset 43 are
  // FirstBeat in columns 0 and 4 and Guide in between.
  const struct {
    int x, y;
    Color colour;
  } cases[] = {
      {staffX, 0, White},
      {staffX, 49, White},
      {staffX, 50, Staff},
      {staffX, 68, Guide},
      {staffX, 71, Guide},
      {staffX, 72, Staff},
      {staffX, 101, Guide},
      {staffX, 127, Staff},
      {staffX, 128, Black},
      {staffX, 131, Black},
      {staffX, 132, Staff},
      {staffX, 248, Black},
      {staffX, 251, Black},
      {staffX, 308, Guide},
      {staffX, 311, Guide},
      {staffX, 326, Staff},
      {staffX, 327, Black},
      {staffX, 328, Black},
      {staffX, 329, White},
      {staffX, 376, White},
      {959, 128, Black},
      {959, 329, White},
      // The margin: guides and black rows but no staff lines.
      {10, 0, White},
      {10, 68, Guide},
      {10, 128, Staff},
      {10, 327, Black},
      {10, 329, White},
      {Margin - 1, 376, White},
      // Clef pixels: dark ones everywhere, light ones off the guide rows, white never.
      {1, 68, ClefDark},
      {2, 68, Guide},
      {1, 73, ClefDark},
      {2, 73, ClefLight},
      {3, 73, Staff},
      // Beat dots: 2 x 2 every 4 rows from row 52 to 325, under guides and staff lines.
      {Margin + 43, 52, FirstBeat},
      {Margin + 44, 53, FirstBeat},
      {Margin + 43, 54, Staff},
      {Margin + 42, 52, Staff},
      {Margin + 45, 52, Staff},
      {Margin + 43, 51, Staff},
      {Margin + 43, 324, FirstBeat},
      {Margin + 44, 325, FirstBeat},
      {Margin + 43, 326, Staff},
      {Margin + 43, 68, Guide},
      {Margin + 43, 128, Black},
      {Margin + 103, 52, Guide},
      {Margin + 163, 52, Guide},
      {Margin + 223, 53, Guide},
      {Margin + 283, 52, FirstBeat},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Screen().Pixel(c.x, c.y), c.colour) << "at (" << c.x << ", " << c.y << ")";
}

TEST_F(ScoreViewDrawing, MeasureShadingAndNumbersFollowTheVisibleChords)
{
  // A column starts a measure when its chord index, firstChord + column, divides by the length.
  // The number drawn there is index / length + 1. For first chord 5 and length 4, column 3 holds
  // chord 8, numbered 8 / 4 + 1 = 3. For first chord 98 and length 3, column 1 holds chord 99,
  // numbered 34.
  const struct {
    int firstChord, measureLength;
    std::map<int, int> numberAtColumn;
  } cases[] = {
      {0, 4, {{0, 1}, {4, 2}, {8, 3}, {12, 4}}},
      {5, 4, {{3, 3}, {7, 4}, {11, 5}}},
      {0,
       1,
       {{0, 1},
        {1, 2},
        {2, 3},
        {3, 4},
        {4, 5},
        {5, 6},
        {6, 7},
        {7, 8},
        {8, 9},
        {9, 10},
        {10, 11},
        {11, 12},
        {12, 13},
        {13, 14}}},
      {0, 6, {{0, 1}, {6, 2}, {12, 3}}},
      {98, 3, {{1, 34}, {4, 35}, {7, 36}, {10, 37}, {13, 38}}},
  };
  for (const auto& c : cases) {
    Song->SetCurrentFirstChord(c.firstChord);
    Song->MeasureLength = c.measureLength;
    Redraw();
    for (int column = 0; column < TumboSong::VisibleChords; ++column) {
      SCOPED_TRACE(testing::Message() << "first chord " << c.firstChord << ", length " << c.measureLength << ", column "
                                      << column);
      const auto number = c.numberAtColumn.find(column);
      const bool first = number != c.numberAtColumn.end();
      EXPECT_EQ(Screen().Pixel(Margin + 60 * column + 43, 52), first ? FirstBeat : Guide);
      const QString text = first ? QString::number(number->second) : QString();
      // The number sits in a 30-pixel box from column offset 48 with baseline 45. An empty text
      // checks that nothing is written in non-first columns.
      EXPECT_TRUE(RegionShows(Screen(), Screen(), Margin + 48 + 60 * column, 0, Text(text, 30, 45)));
    }
  }
}

TEST_F(ScoreViewDrawing, BackgroundPicturesAreSharedAndNeverRedrawn)
{
  const std::shared_ptr<const Picture> four = View->GetMeasureBackground();
  // The background for a measure of four is 4 × 60 = 240 pixels wide and 327 rows high.
  ASSERT_EQ(four->Width(), 240);
  EXPECT_EQ(four->Height(), 327);
  Song->MeasureLength = 3;
  View->SetMeasureType();
  // The picture handed out before keeps its four-beat pixels after the length changes. The view
  // makes a new 3 × 60 = 180-pixel background instead of redrawing the shared one.
  EXPECT_EQ(four->Width(), 240);
  EXPECT_EQ(four->Pixel(223, 52), Guide);
  EXPECT_EQ(View->GetMeasureBackground()->Width(), 180);
  EXPECT_EQ(View->GetViolinKey()->Width(), Margin);
  EXPECT_EQ(View->GetViolinKey()->Height(), 329);

  const TBGraphics fresh(Slot, Sprites);
  EXPECT_EQ(fresh.GetMeasureBackground(), nullptr) << "no measure before the first SetMeasureType";
}

TEST_F(ScoreViewDrawing, NotesSignsAndMutedNotesLandOnTheirExactRectangles)
{
  const struct {
    int instrument, position, accidental, column;
  } cases[] = {
      {3, 4, 0, 2}, {0, 0, 1, 0}, {18, 16, 1, 13}, {7, 9, -1, 6}, {-6, 12, 0, 4}, {-1, 3, 1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "instrument " << c.instrument << " at column " << c.column << ", position "
                                    << c.position);
    Song->CreateNewSong();
    View->RefreshAll();
    const Picture before = Screen();
    Song->CurChords[c.column]->AddNote(c.instrument, c.position, c.accidental);
    View->RefreshAll();

    // A note's 12 x 10 figure ends at the column's right edge and is centred on the position's
    // row. Column 2, position 4 gives anchor (259, 250) and note rectangle (247, 245, 12, 10).
    const int x = AnchorX(c.column);
    const int y = AnchorY(c.position);
    const bool muted = c.instrument < 0;
    // A negative instrument is the muted form of instrument -i - 1. For example, -6 draws
    // instrument 5 in grey.
    const int figure = muted ? -c.instrument - 1 : c.instrument;
    const QRect note(x - 2 * InstrumentWidth, y - InstrumentHeight, 2 * InstrumentWidth, 2 * InstrumentHeight);
    // A new note's column may also redraw its volume bar strip, 4 pixels wide, in rows 353–376.
    const QRect bar(x - 17, 353, 4, 24);
    QRect sign;
    if (c.accidental == 1) {
      sign = QRect(x - 46, y - 11, 7, 9);
      EXPECT_TRUE(RegionShows(before, Screen(), sign.x(), sign.y(), PlainSign(7, 9, SharpColour)));
    } else if (c.accidental == -1) {
      sign = QRect(x - 42, y - 10, 6, 8);
      EXPECT_TRUE(RegionShows(before, Screen(), sign.x(), sign.y(), PlainSign(6, 8, FlatColour)));
    }
    EXPECT_TRUE(RegionShows(before, Screen(), note.x(), note.y(), DoubledInstrument(figure, muted)));
    EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {note, sign, bar}));
  }
}

TEST_F(ScoreViewDrawing, TheNoteStoredLastIsOnTop)
{
  Song->CurChords[5]->AddNote(2, 7, 0);
  Song->CurChords[5]->AddNote(11, 7, 0);
  const Picture before = Screen();
  View->RefreshAll();
  // Both notes share a place, and the one added last must show over the first.
  EXPECT_TRUE(RegionShows(before, Screen(), AnchorX(5) - 12, AnchorY(7) - 5, DoubledInstrument(11, false)));
}

TEST_F(ScoreViewDrawing, MarkFlagsStandAtTheTopRightOfTheirColumn)
{
  const struct {
    std::int32_t mark;
    Color colour;
  } cases[] = {{-1, BookmarkColour}, {120, SpeedMarkColour}, {9999, SpeedMarkColour}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    Song->CreateNewSong();
    View->RefreshAll();
    const Picture before = Screen();
    ASSERT_TRUE(Song->EditBookmark(*Song->CurChords[4], c.mark));
    View->RefreshAll();
    // Both a bookmark (-1) and a speed mark (any positive value here) draw a 10 x 12 flag. It sits
    // at the top of the column, ending at its right edge; column 4 puts it at x 369.
    const QRect flag(AnchorX(4) - 10, 0, 10, 12);
    EXPECT_TRUE(RegionShows(before, Screen(), flag.x(), flag.y(), PlainSign(10, 12, c.colour)));
    // A marked column without notes has no volume bar.
    EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {flag}));
  }
}

TEST_F(ScoreViewDrawing, VolumeBarsStandOnTheBottomRowInsideTheirStrip)
{
  const struct {
    std::int32_t volume;
    int rows;
  } cases[] = {
      {8, 24},  {16, 48}, {1, 3},
      {17, 48}, {40, 48}, {std::numeric_limits<std::int32_t>::max(), 48},
      {0, 0},   {-3, 0},  {std::numeric_limits<std::int32_t>::min(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    Song->CreateNewSong();
    Song->CurChords[6]->AddNote(1, 8, 0);
    Song->CurChords[6]->Volume = 8;
    View->RefreshAll();
    const Picture withoutBar = Screen();
    Song->CurChords[6]->Volume = c.volume;
    View->RefreshAll();
    Picture reference = withoutBar;
    const int x = AnchorX(6) - 17;
    // Take the volume-8 bar out of the reference so only the new bar counts.
    reference.DrawPicture(Picture(4, 24), x, 353);
    const QRect bar(x, 377 - c.rows, 4, c.rows);
    EXPECT_TRUE(ChangesOnlyInside(reference, Screen(), {bar}));
    if (c.rows > 0)
      EXPECT_TRUE(RegionShows(reference, Screen(), x, 377 - c.rows, VolumeBar(c.rows)));
    else
      EXPECT_EQ(Screen().Pixel(x, 376), White);
  }
}

TEST_F(ScoreViewDrawing, HoverShowsTheInstrumentAndAccidentalShadowsAndMovesOn)
{
  // Answering true lets the hover preview shadow the accidental too. With PreviewInstrument set,
  // the recording handler paints the instrument's shadow.
  RecordEvents(true);
  PreviewInstrument = 5;
  const Picture before = Screen();
  const int x = AnchorX(2);
  const int y = AnchorY(4);
  // x 130 past the margin falls in column 2, and row 250 is position 4. The event carries the
  // anchor pixel, then column and position.
  Hover(QPoint(Margin + 130, y), Qt::ShiftModifier);
  EXPECT_EQ(Events, QStringList{QStringLiteral("MouseOverNoteChanged(%1,%2,2,4)").arg(x).arg(y)});

  Picture expected = before;
  // Halves each channel under every non-key pixel of a shape placed at (left, top), the way one
  // shadow darkens the screen.
  const auto Darken = [&](int left, int top, const Picture& shape) {
    for (int sx = 0; sx < shape.Width(); ++sx)
      for (int sy = 0; sy < shape.Height(); ++sy)
        if (shape.Pixel(sx, sy) != Key) {
          const Color pixel = expected.Pixel(left + sx, top + sy);
          expected.SetPixel(left + sx, top + sy, RGB(Red(pixel) / 2, Green(pixel) / 2, Blue(pixel) / 2));
        }
  };
  Darken(x - 12, y - 5, DoubledInstrument(5, false));
  // With Shift held, the sharp sign's shadow appears at the sign's place for that note.
  Darken(x - 46, y - 11, PlainSign(7, 9, SharpColour));
  EXPECT_TRUE(ChangesOnlyInside(expected, Screen(), {}));

  // The same place and accidental again draws nothing more.
  Hover(QPoint(Margin + 150, y + 3), Qt::ShiftModifier);
  // x 150 is still column 2, and row 253 is still position 4, so no new event fires.
  EXPECT_EQ(Events.size(), 1);
  EXPECT_TRUE(ChangesOnlyInside(expected, Screen(), {}));

  // Without the modifier, the same place is a new preview: without the sign.
  Hover(QPoint(Margin + 150, y));
  EXPECT_EQ(Events.size(), 2);
  expected = before;
  Darken(x - 12, y - 5, DoubledInstrument(5, false));
  EXPECT_TRUE(ChangesOnlyInside(expected, Screen(), {}));

  // Over the volume strip the preview goes; the old column is as it was.
  Hover(QPoint(Margin + 150, 340));
  // Row 340 lies in the volume strip below the note area, so the preview is removed. Column 2 is
  // redrawn to its state before the hover.
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));
}

TEST_F(ScoreViewDrawing, AColumnRedrawRestoresExactlyItsStripFromTheBackground)
{
  // The hover handler smears the whole buffer; dropping the preview then redraws only the
  // previewed column, so the smear shows which pixels belong to its strip.
  constexpr Color Smear = 0x123456;
  // Returning false also leaves out the accidental shadow. After the smear only pixels the view
  // redraws itself show the score again.
  View->MouseOverNoteChanged = [](std::int32_t, std::int32_t, Picture& buffer, std::int32_t, std::int32_t) {
    buffer.ForeColor = Smear;
    buffer.FillRect(0, 0, buffer.Width(), buffer.Height());
    return false;
  };
  Song->CurChords[0]->AddNote(4, 8, 1);
  Song->CurChords[13]->AddNote(9, 2, -1);
  View->RefreshAll();
  const Picture before = Screen();
  // The strip runs from one pixel left of the column to one short of its right edge.
  const struct {
    int column, firstX, lastX;
  } cases[] = {{0, Margin - 1, Margin + 58}, {6, Margin + 359, Margin + 418}, {13, Margin + 779, Margin + 838}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    Hover(QPoint(AnchorX(c.column) - 30, 200));
    Hover(QPoint(AnchorX(c.column) - 30, 327));  // row 327 drops the preview
    for (const int y : {0, 200, 376}) {
      for (int x = 0; x < 960; ++x) {
        const bool inStrip = x >= c.firstX && x <= c.lastX;
        ASSERT_EQ(Screen().Pixel(x, y), inStrip ? before.Pixel(x, y) : Smear) << "at (" << x << ", " << y << ")";
      }
    }
    // A full redraw clears the smear before the next column is tried.
    View->RefreshAll();
  }
}

TEST_F(ScoreViewDrawing, HoverMapsThePointerToColumnAndPositionInTheNoteAreaOnly)
{
  RecordEvents(false);
  const struct {
    QPoint point;
    QString event;  // empty: no preview
  } cases[] = {
      {{Margin, 41}, QStringLiteral("MouseOverNoteChanged(139,70,0,16)")},
      {{Margin + 59, 80}, QStringLiteral("MouseOverNoteChanged(139,70,0,16)")},
      {{Margin + 60, 81}, QStringLiteral("MouseOverNoteChanged(199,85,1,15)")},
      {{Margin + 300, 305}, QStringLiteral("MouseOverNoteChanged(439,295,5,1)")},
      {{Margin + 300, 306}, QStringLiteral("MouseOverNoteChanged(439,310,5,0)")},
      {{959, 326}, QStringLiteral("MouseOverNoteChanged(919,310,13,0)")},
      {{Margin + 300, 327}, QString()},
      {{Margin + 300, 40}, QString()},
      {{Margin - 1, 200}, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hover at (" << c.point.x() << ", " << c.point.y() << ")");
    // x 5 lies in the margin, which removes any preview, so the next hover always starts a new
    // one.
    Hover(QPoint(5, 200));  // no preview to start from
    Events.clear();
    Hover(c.point);
    EXPECT_EQ(Events, c.event.isEmpty() ? QStringList() : QStringList{c.event});
  }
}

TEST_F(ScoreViewDrawing, HoverWithoutAccidentalShadowWhenTheHandlerSaysNo)
{
  RecordEvents(false);
  PreviewInstrument = 0;
  const Picture before = Screen();
  // With the handler answering false, the Control modifier adds no sign shadow. Only the 12 x 10
  // note rectangle may change.
  Hover(QPoint(Margin + 10, 41), Qt::ControlModifier);
  ASSERT_EQ(Events.size(), 1);
  const QRect note(AnchorX(0) - 12, AnchorY(16) - 5, 12, 10);
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {note}));
  // Anchor (138, 70) lies inside that rectangle, so the note shadow did darken it.
  EXPECT_NE(Screen().Pixel(AnchorX(0) - 1, AnchorY(16)), before.Pixel(AnchorX(0) - 1, AnchorY(16)));
}

TEST_F(ScoreViewDrawing, ThePreviewSurvivesAnOrdinaryRepaint)
{
  View->show();
  QCoreApplication::processEvents();
  RecordEvents(true);
  PreviewInstrument = 2;
  Hover(QPoint(Margin + 70, 200));
  const Picture withPreview = Screen();
  // A plain repaint redraws the screen with the preview still shown.
  View->repaint();
  EXPECT_TRUE(ChangesOnlyInside(withPreview, Screen(), {}));
}

TEST_F(ScoreViewDrawing, AColumnRedrawRepaintsOnlyWhatChanged)
{
  Song->CurChords[6]->AddNote(3, 8, 0);
  ASSERT_TRUE(Song->EditBookmark(*Song->CurChords[12], 300));
  RecordEvents(true);
  PreviewInstrument = 4;
  View->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&*View));
  QCoreApplication::sendPostedEvents();
  // The rectangle a column may repaint: 60 pixels left of its anchor, top to row 376.
  const auto Strip = [](int column) { return QRect(AnchorX(column) - 60, 0, 60, 377); };
  // In this order: each gesture starts where the one before left the view.
  const struct {
    const char* gesture;
    std::function<void()> act;
    QRegion changed;
  } cases[] = {
      {"a volume press over a column with notes",
       [&] {
         QTest::mousePress(&*View, Qt::LeftButton, {}, QPoint(AnchorX(6) - 30, 350));
         QTest::mouseRelease(&*View, Qt::LeftButton, {}, QPoint(AnchorX(6) - 30, 350));
       },
       Strip(6)},
      {"a first preview", [&] { Hover(QPoint(AnchorX(3) - 30, 200)); }, Strip(3)},
      {"the preview moving one column on", [&] { Hover(QPoint(AnchorX(4) - 30, 200)); }, QRegion(Strip(3)) | Strip(4)},
      {"a tempo shown in place of the preview", [&] { Hover(QPoint(AnchorX(12) - 30, 20)); },
       QRegion(Strip(4)) | Strip(13)},
      {"the tempo erased", [&] { Hover(QPoint(AnchorX(0) - 30, 20)); }, Strip(13)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gesture);
    const PaintedRegion paints(*View);
    c.act();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(paints.Painted.isEmpty());
    // Painting a subset of the change passes; painting anything outside it fails.
    EXPECT_EQ(paints.Painted - c.changed, QRegion()) << "painted beyond what changed";
  }
}

TEST_F(ScoreViewDrawing, PaintIsIgnoredWhileASongPlaysButRefreshAllIsNot)
{
  View->show();
  QCoreApplication::processEvents();
  const Picture before = Screen();
  Song->CurChords[3]->AddNote(4, 6, 0);
  // While playing, Refresh and repaint leave the screen as it was, though a note was added.
  View->SetSongIsPlaying(true);
  View->Refresh();
  View->repaint();
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));

  View->SetSongIsPlaying(false);
  View->Refresh();
  View->repaint();
  const Picture painted = Screen();
  EXPECT_FALSE(ChangesOnlyInside(before, painted, {}));

  Song->CurChords[3]->AddNote(5, 10, 0);
  View->SetSongIsPlaying(true);
  // RefreshAll draws even while a song plays.
  View->RefreshAll();
  EXPECT_FALSE(ChangesOnlyInside(painted, Screen(), {}));
}

TEST_F(ScoreViewDrawing, TempoTextStaysInsideTheStripsThatEraseIt)
{
  const struct {
    int column;
    std::int32_t tempo;
    QString text;
  } cases[] = {
      {3, 120, QStringLiteral("120")},           {6, 9000, QStringLiteral("9000")},
      {12, 9001, QStringLiteral("OVER 9000!")},  {13, 450, QStringLiteral("450")},
      {13, 12000, QStringLiteral("OVER 9000!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Song->CreateNewSong();
    ASSERT_TRUE(Song->EditBookmark(*Song->CurChords[c.column], c.tempo));
    View->RefreshAll();
    const Picture before = Screen();
    const bool last = c.column == 13;
    const int x = AnchorX(c.column);
    // Text is drawn from the marked column's right edge into the next column's strip. The last
    // column has no next column, so the text starts 90 pixels left of the edge inside the
    // 120-pixel strip of columns 12 and 13. Tempi up to 9000 show as numbers; above that, the
    // fixed text.
    const QRect strip = last ? QRect(x - 120, 0, 120, 377) : QRect(x, 0, 60, 377);

    // Row 35 lies in the top strip above the note area, inside the marked column.
    Hover(QPoint(x - 20, 35));
    const int textX = last ? x - 90 : x;
    Picture expected = before;
    expected.ForeColor = Black;
    expected.TextSize = 10;
    expected.DrawString(c.text, textX, 20, strip);
    EXPECT_TRUE(ChangesOnlyInside(expected, Screen(), {}));
    EXPECT_FALSE(ChangesOnlyInside(before, Screen(), {}));

    // Pointing at an unmarked column of the top strip takes the text away, every pixel.
    Hover(QPoint(AnchorX(last ? 0 : 13) - 20, 5));
    EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));
  }
}

TEST_F(ScoreViewDrawing, ABookmarkShowsNoTempo)
{
  // -1 is a bookmark rather than a tempo, so hovering over it changes nothing.
  ASSERT_TRUE(Song->EditBookmark(*Song->CurChords[5], -1));
  View->RefreshAll();
  const Picture before = Screen();
  Hover(QPoint(AnchorX(5) - 20, 10));
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));
}

TEST_F(ScoreViewDrawing, EnteringTheNoteAreaErasesTheTempoText)
{
  RecordEvents(false);
  ASSERT_TRUE(Song->EditBookmark(*Song->CurChords[8], 200));
  View->RefreshAll();
  const Picture before = Screen();
  // Hovering over the mark in the top strip shows the tempo text.
  Hover(QPoint(AnchorX(8) - 5, 10));
  // The margin and the rows from 327 down leave it standing.
  Hover(QPoint(5, 10));
  Hover(QPoint(AnchorX(8) - 5, 330));
  const Picture withText = Screen();
  EXPECT_FALSE(ChangesOnlyInside(before, withText, {}));
  // Row 100 is inside the note area, so the text is erased. With the handler answering false and
  // no preview instrument, nothing else is drawn.
  Hover(QPoint(AnchorX(8) - 5, 100));
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));
}

TEST_F(ScoreViewDrawing, AMissingClefStopsTheViewWithTheFileNamed)
{
  const TempFolder empty;
  PictureAccessor::UseFolderForTesting(empty.Path());
  try {
    // The constructor loads the clef, so an empty folder makes construction itself throw.
    TBGraphics view(Slot, Sprites);
    FAIL() << "the view was built without its clef";
  } catch (const MissingPictureException& error) {
    EXPECT_NE(std::string(error.what()).find("ViolinKey.png"), std::string::npos) << error.what();
  }
}

TEST_F(ScoreViewDrawing, OddPicturesNeverDrawOutsideTheirPlace)
{
  // A clef taller than the margin and a volume bar shorter than a full bar.
  const TempFolder odd;
  QImage clef(Margin, 400, QImage::Format_RGB32);
  clef.fill(0xFF101010);
  ASSERT_TRUE(clef.save(odd.File(QStringLiteral("ViolinKey.png"))));
  QImage bar(4, 10, QImage::Format_RGB32);
  bar.fill(0xFF000000 | VolumeBarColour(0));
  ASSERT_TRUE(bar.save(odd.File(QStringLiteral("VolumeBar.png"))));
  PictureAccessor::UseFolderForTesting(odd.Path());

  TBGraphics view(Slot, Sprites);
  // The 400-row clef is cut to 329 rows, so row 328 is clef-coloured and row 329 white.
  EXPECT_EQ(view.GetViolinKey()->Height(), 329);
  Song->CurChords[0]->AddNote(0, 5, 0);
  Song->CurChords[0]->Volume = 16;
  view.SetMeasureType();
  view.RefreshAll();
  EXPECT_EQ(view.Screen().Pixel(10, 328), 0x101010u);
  EXPECT_EQ(view.Screen().Pixel(10, 329), White);
  // Volume 16 asks for 48 rows from row 329. The 10-row picture fills rows 329 to 338 only, and
  // row 339 stays white.
  EXPECT_EQ(view.Screen().Pixel(AnchorX(0) - 17, 329), VolumeBarColour(0));
  EXPECT_EQ(view.Screen().Pixel(AnchorX(0) - 17, 338), VolumeBarColour(0));
  EXPECT_EQ(view.Screen().Pixel(AnchorX(0) - 17, 339), White);

  // Without a volume bar picture the columns are drawn without bars.
  const TempFolder clefOnly;
  ASSERT_TRUE(clef.save(clefOnly.File(QStringLiteral("ViolinKey.png"))));
  PictureAccessor::UseFolderForTesting(clefOnly.Path());
  // Setting a new folder drops pictures already loaded. This refresh finds no bar picture, yet it
  // still draws the note.
  view.RefreshAll();
  EXPECT_EQ(view.Screen().Pixel(AnchorX(0) - 17, 376), White);
  EXPECT_NE(view.Screen().Pixel(AnchorX(0) - 1, AnchorY(5)), Staff);
}
