/*
 * Drives the score view with synthetic mouse presses, moves and releases, then checks which
 * handler events it raises, which chord volumes it sets and which parts of the screen it redraws.
 * The fixture gives columns 2 and 9 a note, refreshes the view and calls RecordEvents(true) before
 * each test. Small helpers wrap the QTest mouse calls on the view. They also read every visible
 * chord's volume into one array, so a whole row can be compared at once against a uniform
 * expectation built by All. The tests cover hit areas, redraws driven by the handler's answer,
 * volume drags, and input while a song plays.
 */
#include "view/ScoreViewFixture.h"

#include <QTest>

#include <array>

using namespace ScoreViewPictures;

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
// The press table below expects this row to resolve to position 4 in every column.
constexpr int NoteRow = 250;  // position 4

}

class ScoreViewGestures : public ScoreViewFixture {
protected:
  ScoreViewGestures()
  {
    // Column 2 is the one the first test's presses aim at, and columns 2 and 9 are the columns
    // with notes that the volume drag tests watch.
    Song->CurChords[2]->AddNote(3, 4, 0);
    Song->CurChords[9]->AddNote(5, 6, 0);
    // The notes are added to the song directly, so the view has to be refreshed before the tests
    // take their first screen picture.
    View->RefreshAll();
    RecordEvents(true);
  }

  void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
  {
    QTest::mousePress(&*View, button, modifiers, point);
  }
  // A release always carries no modifiers, so only the press's modifiers can change which event a
  // click raises.
  void Release(Qt::MouseButton button, QPoint point) { QTest::mouseRelease(&*View, button, Qt::NoModifier, point); }
  void Click(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
  {
    Press(button, modifiers, point);
    Release(button, point);
  }
  // A move while the button is held.
  void DragTo(QPoint point) { QTest::mouseMove(&*View, point); }

  // Copies each visible chord's Volume in column order, so a single EXPECT_EQ compares every
  // column against an expectation such as All(8).
  std::array<std::int32_t, TumboSong::VisibleChords> Volumes() const
  {
    std::array<std::int32_t, TumboSong::VisibleChords> volumes{};
    for (int column = 0; column < TumboSong::VisibleChords; ++column)
      volumes[column] = Song->CurChords[column]->Volume;
    return volumes;
  }
  static std::array<std::int32_t, TumboSong::VisibleChords> All(std::int32_t volume)
  {
    std::array<std::int32_t, TumboSong::VisibleChords> volumes{};
    volumes.fill(volume);
    return volumes;
  }
};

TEST_F(ScoreViewGestures, EachPressRaisesItsEventWithItsArguments)
{
  // Columns are 60 pixels wide from the margin: Margin + 59 still gives column 0 and Margin + 60
  // gives column 1. An offset of 130 therefore lands in column 2, since 130 / 60 truncates to 2.
  const int column2 = Margin + 130;
  const struct {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    QPoint point;
    QString event;
  } cases[] = {
      {Qt::LeftButton, None, {column2, NoteRow}, "SetCurInstrumentToCursorPosition(2,4,0)"},
      {Qt::LeftButton, Ctrl, {column2, NoteRow}, "SetCurInstrumentToCursorPosition(2,4,-1)"},
      {Qt::LeftButton, Shift, {column2, NoteRow}, "SetCurInstrumentToCursorPosition(2,4,1)"},
      {Qt::LeftButton, Ctrl | Shift, {column2, NoteRow}, "SetCurInstrumentToCursorPosition(2,4,-1)"},
      {Qt::RightButton, None, {column2, NoteRow}, "DeleteNote(true,4,2)"},
      {Qt::RightButton, Shift, {column2, NoteRow}, "DeleteNote(false,4,2)"},
      {Qt::RightButton, Ctrl, {column2, NoteRow}, "SetCurInstrumentToCursorPosition(2,4,-1)"},
      // Column and position edges: truncation toward zero.
      {Qt::LeftButton, None, {Margin, 327}, "SetCurInstrumentToCursorPosition(0,0,0)"},
      {Qt::LeftButton, None, {Margin + 59, 306}, "SetCurInstrumentToCursorPosition(0,0,0)"},
      {Qt::LeftButton, None, {Margin + 60, 305}, "SetCurInstrumentToCursorPosition(1,1,0)"},
      {Qt::LeftButton, None, {959, 41}, "SetCurInstrumentToCursorPosition(13,16,0)"},
      {Qt::LeftButton, None, {Margin + 400, 80}, "SetCurInstrumentToCursorPosition(6,16,0)"},
      {Qt::LeftButton, None, {Margin + 400, 81}, "SetCurInstrumentToCursorPosition(6,15,0)"},
      // The strip above the staff.
      {Qt::LeftButton, None, {column2, 30}, "AddBookmark(2,false)"},
      {Qt::LeftButton, Shift, {Margin, 0}, "AddBookmark(0,true)"},
      {Qt::LeftButton, Ctrl, {959, 12}, "AddBookmark(13,true)"},
      {Qt::RightButton, None, {column2, 30}, "DeleteBookmark(2)"},
      {Qt::RightButton, Ctrl, {column2, 30}, "AddBookmark(2,true)"},
      // Rows and places that belong to no press.
      {Qt::LeftButton, None, {column2, 31}, ""},
      {Qt::LeftButton, None, {column2, 40}, ""},
      {Qt::LeftButton, None, {column2, 328}, ""},
      {Qt::LeftButton, None, {column2, 329}, ""},
      {Qt::LeftButton, None, {Margin - 1, 10}, ""},
      {Qt::LeftButton, None, {Margin - 1, 200}, ""},
      {Qt::LeftButton, None, {Margin - 1, 329}, ""},
      // The volume strip: from the margin, over a column with notes, over an empty one.
      {Qt::LeftButton, None, {5, 330}, "FileHasChanged"},
      {Qt::LeftButton, None, {column2, 376}, "FileHasChanged"},
      {Qt::RightButton, None, {column2, 376}, "FileHasChanged"},
      {Qt::LeftButton, None, {Margin + 200, 350}, ""},
  };
  // Events is cleared before each case so that every row checks only what its own click raised. An
  // empty event string means the click must raise nothing at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at (" << c.point.x() << ", " << c.point.y() << "), expecting "
                                    << c.event.toStdString());
    Events.clear();
    Click(c.button, c.modifiers, c.point);
    EXPECT_EQ(Events, c.event.isEmpty() ? QStringList() : QStringList{c.event});
  }
}

// The note added after the first picture reaches the screen only if the view redraws column 4.
// With RecordEvents(false) the click leaves the screen untouched, and with RecordEvents(true) the
// same click repaints that column.
TEST_F(ScoreViewGestures, TheHandlersAnswerDecidesWhetherTheColumnIsRedrawn)
{
  const Picture before = Screen();
  Song->CurChords[4]->AddNote(8, 10, 0);
  RecordEvents(false);
  Click(Qt::LeftButton, None, {AnchorX(4) - 10, AnchorY(10)});
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));

  RecordEvents(true);
  Click(Qt::LeftButton, None, {AnchorX(4) - 10, AnchorY(10)});
  // The note rectangle surrounds the clicked note. The bar is 24 rows tall, which at three rows
  // per volume step is the bar for volume 8, the starting volume the playback test expects.
  const QRect note(AnchorX(4) - 12, AnchorY(10) - 5, 12, 10);
  const QRect bar(AnchorX(4) - 17, 353, 4, 24);
  EXPECT_FALSE(ChangesOnlyInside(before, Screen(), {}));
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {note, bar}));
}

TEST_F(ScoreViewGestures, WithoutHandlersOnlyARightClickRedraws)
{
  // With every handler cleared, hovering and left clicks on the note and on the bookmark strip
  // must leave the screen as it was. Only the right click below shows the note added afterwards.
  View->MouseOverNoteChanged = nullptr;
  View->SetCurInstrumentToCursorPosition = nullptr;
  View->DeleteNote = nullptr;
  View->FileHasChanged = nullptr;
  View->AddBookmark = nullptr;
  View->DeleteBookmark = nullptr;
  const Picture before = Screen();
  Song->CurChords[4]->AddNote(8, 10, 0);
  Hover({AnchorX(4) - 10, AnchorY(10)});
  Click(Qt::LeftButton, None, {AnchorX(4) - 10, AnchorY(10)});
  Click(Qt::LeftButton, None, {AnchorX(4) - 10, 10});
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));

  Click(Qt::RightButton, None, {AnchorX(4) - 10, AnchorY(10)});
  EXPECT_FALSE(ChangesOnlyInside(before, Screen(), {}));
}

TEST_F(ScoreViewGestures, RowsOfTheVolumeStripGiveVolumesOneToSixteen)
{
  // Each volume step spans three rows, counting down from 16 at row 330. For example, row 353
  // gives 16 - (353 - 330) / 3 = 16 - 7 = 9, and rows 375 and 376 both give 1.
  const struct {
    int row;
    std::int32_t volume;
  } cases[] = {{330, 16}, {332, 16}, {333, 15}, {335, 15}, {353, 9}, {372, 2}, {374, 2}, {375, 1}, {376, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Clicking at x 5, inside the margin, sets every column at once.
    Click(Qt::LeftButton, None, {5, c.row});
    EXPECT_EQ(Volumes(), All(c.volume));
  }
}

TEST_F(ScoreViewGestures, AVolumeDragFromTheMarginSetsEveryColumn)
{
  // A press in the margin's volume strip starts a gesture that applies to all columns. Later moves
  // keep changing every column until the release.
  Press(Qt::LeftButton, None, {5, 330});
  EXPECT_EQ(Volumes(), All(16));
  DragTo({500, 376});
  EXPECT_EQ(Volumes(), All(1));
  DragTo({500, 345});
  EXPECT_EQ(Volumes(), All(11));
  DragTo({500, 300});  // above the strip: nothing changes
  EXPECT_EQ(Volumes(), All(11));
  DragTo({2000, 600});  // far outside the view: the lowest volume
  EXPECT_EQ(Volumes(), All(1));
  Release(Qt::LeftButton, {2000, 600});
  // Only the press marks the song changed.
  EXPECT_EQ(Events, QStringList{"FileHasChanged"});
  // The bar of a column with notes follows: three rows, the picture's top three.
  EXPECT_EQ(Screen().Pixel(AnchorX(2) - 17, 374), VolumeBarColour(0));
  // At volume 1 the bar is three rows tall, from 377 - 3 = 374, so row 373 just above it stays
  // white.
  EXPECT_EQ(Screen().Pixel(AnchorX(2) - 17, 373), 0xFFFFFFu);
}

TEST_F(ScoreViewGestures, AVolumeDragOverAColumnKeepsToThatColumn)
{
  // The press falls in column 2's strip at row 333, which is volume 15. The drag ends over column
  // 9 at row 370, and (370 - 330) / 3 = 13 gives volume 3. Column 2 takes that value, while column
  // 9 keeps its starting 8.
  Press(Qt::LeftButton, None, {AnchorX(2) - 30, 333});
  DragTo({AnchorX(9) - 30, 370});
  EXPECT_EQ(Volumes()[2], 3);
  EXPECT_EQ(Volumes()[9], 8);
  Release(Qt::LeftButton, {AnchorX(9) - 30, 370});
  EXPECT_EQ(Events, QStringList{"FileHasChanged"});
  // A volume-3 bar is nine rows tall, so its top is at row 368 and the row above it stays white.
  EXPECT_EQ(Screen().Pixel(AnchorX(2) - 17, 377 - 9), VolumeBarColour(0));
  EXPECT_EQ(Screen().Pixel(AnchorX(2) - 17, 377 - 10), 0xFFFFFFu);

  // After the release, a drag that began elsewhere sets no volume.
  Press(Qt::LeftButton, None, {AnchorX(2) - 30, NoteRow});
  DragTo({AnchorX(2) - 30, 340});
  Release(Qt::LeftButton, {AnchorX(2) - 30, 340});
  EXPECT_EQ(Volumes()[2], 3);
}

TEST_F(ScoreViewGestures, NothingReactsWhileASongPlaysButTheReleaseEndsAVolumeGesture)
{
  const Picture before = Screen();
  // During playback, hovers, clicks and the volume strip all change nothing: no events are raised,
  // every volume stays at 8 and the screen is unchanged.
  View->SetSongIsPlaying(true);
  Hover({AnchorX(5) - 10, 200});
  Click(Qt::LeftButton, None, {AnchorX(5) - 10, 200});
  Click(Qt::RightButton, None, {AnchorX(2) - 10, NoteRow});
  Click(Qt::LeftButton, Shift, {AnchorX(5) - 10, 10});
  Click(Qt::RightButton, None, {AnchorX(5) - 10, 10});
  Press(Qt::LeftButton, None, {5, 340});
  DragTo({5, 376});
  Release(Qt::LeftButton, {5, 376});
  EXPECT_EQ(Events, QStringList());
  EXPECT_EQ(Volumes(), All(8));
  EXPECT_TRUE(ChangesOnlyInside(before, Screen(), {}));

  // A volume gesture begun before the playback ends with the release during it.
  View->SetSongIsPlaying(false);
  // The volume gesture begins before playback and sets 16. The drag made during playback does not
  // change it, but the release still ends the gesture. After that, a press elsewhere followed by a
  // drag into the strip does not restart it.
  Press(Qt::LeftButton, None, {5, 330});
  View->SetSongIsPlaying(true);
  DragTo({5, 376});
  EXPECT_EQ(Volumes(), All(16));
  Release(Qt::LeftButton, {5, 376});
  View->SetSongIsPlaying(false);
  Press(Qt::LeftButton, None, {AnchorX(5) - 10, 200});
  DragTo({5, 376});
  Release(Qt::LeftButton, {5, 376});
  EXPECT_EQ(Volumes(), All(16));
}
