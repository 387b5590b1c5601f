/*
 * Exercises note editing on the song view through the fixture's simulated clicks and hovers:
 * placing, refusing and deleting notes, accidentals from modifier keys, bookmarks and speed marks
 * on the mark strip, the eraser and mute tools, and the hover shadow. Each test acts through the
 * window, then reads the chords in CurChords, the modified flag and title, and the rendered
 * loudness or screen pixels. Note flattens a chord's entries so whole chords compare as vectors.
 * ShadedOnlyInside compares two screenshots pixel by pixel to prove that a hover only darkened the
 * given rectangles.
 */
#include "AppFixture.h"

#include "transport/TBToolBar.h"

#include <QTest>

#include <algorithm>

using EditingTest = AppFixture;

namespace {

// One chord entry, as instrument, position and accidental. The defaulted == lets vectors of notes
// be compared in EXPECT_EQ.
struct Note {
  int instrument;
  int position;
  int accidental;
  bool operator==(const Note&) const = default;
};

// Lets gtest print a Note in failure messages, for example {0, 7, 0}.
std::ostream& operator<<(std::ostream& out, const Note& note)
{
  return out << "{" << note.instrument << ", " << note.position << ", " << note.accidental << "}";
}

// Reads the entries in index order, which is the order the expectations list after additions and
// deletions.
std::vector<Note> NotesOf(const Chord& chord)
{
  std::vector<Note> notes;
  for (int i = 0; i < chord.NumberOfNotes(); ++i)
    notes.push_back({chord.Instrument(i), chord.NotePosition(i), chord.SharpFlat(i)});
  return notes;
}

}

TEST_F(EditingTest, AClickOnTheStaffPlacesTheNoteMarksTheSongAndSoundsIt)
{
  // The output is silent before the click, so any later rise in loudness comes from the placed
  // note.
  EXPECT_LT(Loudness(), 1e-6);
  // A plain click at column 3, position 7 places a note for instrument 0, the current instrument
  // at start-up, with no accidental.
  ClickStaff(3, 7);
  EXPECT_EQ(NotesOf(*Song().CurChords[3]), (std::vector<Note>{{0, 7, 0}}));
  EXPECT_TRUE(Window().FileHasChanged());
  // Both the window's own flag and Qt's windowModified property are set by the edit.
  EXPECT_TRUE(Window().isWindowModified());
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled*");
  EXPECT_GT(Loudness(), 1e-3);
}

TEST_F(EditingTest, ModifiersGiveTheAccidental)
{
  struct Case {
    Qt::KeyboardModifiers modifiers;
    int accidental;
  };
  // Shift gives a sharp (1) and Control a flat (-1); when both are held, the flat wins.
  const Case cases[] = {{Qt::NoModifier, 0},
                        {Qt::ShiftModifier, 1},
                        {Qt::ControlModifier, -1},
                        {Qt::ControlModifier | Qt::ShiftModifier, -1}};
  // Each case uses a fresh column so that notes from earlier cases do not interfere.
  int column = 0;
  for (const Case& c : cases) {
    ClickStaff(column, 4, c.modifiers);
    EXPECT_EQ(NotesOf(*Song().CurChords[column]), (std::vector<Note>{{0, 4, c.accidental}})) << column;
    ++column;
  }
}

TEST_F(EditingTest, ARefusedNoteStillSoundsButChangesNothing)
{
  ClickStaff(2, 9);
  Window().SetFileHasChanged(false);
  // Clears the rendered sound so the loudness check measures only the refused Shift click.
  RenderSilence();
  // The same instrument already has a note at this position, so the sharp is refused. The chord
  // keeps the first note, yet the click still sounds.
  ClickStaff(2, 9, Qt::ShiftModifier);
  EXPECT_EQ(NotesOf(*Song().CurChords[2]), (std::vector<Note>{{0, 9, 0}}));
  EXPECT_FALSE(Window().FileHasChanged());
  EXPECT_GT(Loudness(), 1e-3);
}

TEST_F(EditingTest, AFullColumnRefusesASeventhNote)
{
  // Seven clicks at positions 0 to 6 in column 1 leave six notes, so a chord holds at most six.
  for (int position = 0; position < 7; ++position)
    ClickStaff(1, position);
  EXPECT_EQ(Song().CurChords[1]->NumberOfNotes(), 6);
}

TEST_F(EditingTest, RightClickDeletesTheLatestNoteThere)
{
  struct Case {
    const char* name;
    std::vector<Note> before;
    int current;
    Qt::KeyboardModifiers modifiers;
    std::vector<Note> after;
  };
  // A plain right click removes the latest note at the clicked position, whatever its instrument.
  // Shift limits this to the current instrument, whose mute mark is stored as a negative
  // instrument: -(1 + 1) = -2 for current instrument 1.
  const Case cases[] = {
      {"plain: the later of two instruments", {{1, 5, 0}, {2, 5, 0}}, 0, Qt::NoModifier, {{1, 5, 0}}},
      {"plain: another position stays", {{1, 6, 0}}, 0, Qt::NoModifier, {{1, 6, 0}}},
      {"shift: only the current instrument", {{1, 5, 0}, {2, 5, 0}}, 1, Qt::ShiftModifier, {{2, 5, 0}}},
      {"shift: its mute mark too", {{-2, 5, 0}, {3, 5, 0}}, 1, Qt::ShiftModifier, {{3, 5, 0}}},
      {"shift: other instruments stay", {{2, 5, 0}}, 1, Qt::ShiftModifier, {{2, 5, 0}}},
  };
  for (const Case& c : cases) {
    Chord& chord = *Song().CurChords[4];
    // Empties the chord and rebuilds it, so each case starts from exactly its before list, in that
    // order.
    while (chord.NumberOfNotes() > 0)
      chord.DeleteNote(0);
    for (const Note& note : c.before)
      chord.AddNote(note.instrument, note.position, note.accidental);
    Window().InstrumentBar().SetCurrentInstrument(c.current);
    Window().SetFileHasChanged(false);
    ClickStaff(4, 5, c.modifiers, Qt::RightButton);
    EXPECT_EQ(NotesOf(chord), c.after) << c.name;
    // The file is marked as changed only when a note was actually removed.
    EXPECT_EQ(Window().FileHasChanged(), c.after != c.before) << c.name;
  }
}

TEST_F(EditingTest, ControlWithTheRightButtonPlacesAFlat)
{
  // With Control held, the right button places a flat instead of deleting.
  ClickStaff(0, 3, Qt::ControlModifier, Qt::RightButton);
  EXPECT_EQ(NotesOf(*Song().CurChords[0]), (std::vector<Note>{{0, 3, -1}}));
}

TEST_F(EditingTest, BookmarksAreSetAndClearedAndMarkTheSong)
{
  // A plain left click on the mark strip sets the chord's Bookmark to -1 and adds the column to
  // the song's list.
  ClickMarkStrip(2);
  EXPECT_EQ(Song().CurChords[2]->Bookmark, -1);
  EXPECT_EQ(Song().Bookmarks, std::vector<std::int32_t>{2});
  EXPECT_TRUE(Window().FileHasChanged());

  Window().SetFileHasChanged(false);
  ClickMarkStrip(2);
  EXPECT_FALSE(Window().FileHasChanged()) << "a mark is never replaced";

  // A right click clears the mark: Bookmark goes back to 0 and the column leaves the list.
  ClickMarkStrip(2, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(Song().CurChords[2]->Bookmark, 0);
  EXPECT_TRUE(Song().Bookmarks.empty());
  EXPECT_TRUE(Window().FileHasChanged());

  Window().SetFileHasChanged(false);
  ClickMarkStrip(5, Qt::NoModifier, Qt::RightButton);
  EXPECT_FALSE(Window().FileHasChanged()) << "clearing an unmarked column changes nothing";
}

TEST_F(EditingTest, SpeedMarksTakeTheTempoSheetsNumberFromTen)
{
  struct Case {
    const char* text;
    int key;
    int mark;
  };
  // A Shift click opens the tempo sheet. A number of 10 or more becomes the chord's Bookmark; 9,
  // negative or non-numeric text, or Escape leaves 0 and the file clean. Return and Enter both
  // accept.
  const Case cases[] = {{"120", Qt::Key_Return, 120}, {"300", Qt::Key_Enter, 300}, {"10", Qt::Key_Return, 10},
                        {"9", Qt::Key_Return, 0},     {"-50", Qt::Key_Return, 0},  {"abc", Qt::Key_Return, 0},
                        {"200", Qt::Key_Escape, 0}};
  int column = 0;
  for (const Case& c : cases) {
    Window().SetFileHasChanged(false);
    // The answer is queued before the click that opens the sheet.
    AnswerTempoSheet(QString::fromLatin1(c.text), c.key);
    ClickMarkStrip(column, Qt::ShiftModifier);
    EXPECT_EQ(Song().CurChords[column]->Bookmark, c.mark) << c.text;
    EXPECT_EQ(Window().FileHasChanged(), c.mark != 0) << c.text;
    ++column;
  }
}

TEST_F(EditingTest, AVolumeGestureMarksTheSong)
{
  ClickStaff(6, 2);
  Window().SetFileHasChanged(false);
  // The violin key's width is the margin before column 0, so x = margin + 360 + 30 falls inside
  // column 6. The click at y = 370 must change that chord's Volume away from 8.
  const int margin = View().GetViolinKey()->Width();
  QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(margin + 60 * 6 + 30, 370));
  EXPECT_NE(Song().CurChords[6]->Volume, 8);
  EXPECT_TRUE(Window().FileHasChanged());
}

TEST_F(EditingTest, TheToolBarsTempoAndMeasureChangesMarkTheSong)
{
  // Setting the tempo to the song's own value still marks the file; the tool bar then reports 300,
  // the song's start-up tempo.
  Window().BottomToolBar_ChangeTempo(Song().BeatsPerMinute);
  EXPECT_TRUE(Window().FileHasChanged()) << "even the same tempo";
  EXPECT_EQ(Window().BottomToolBar_GetTempo(), 300);
  Window().BottomToolBar_ChangeTempo(120);
  EXPECT_EQ(Window().BottomToolBar_GetTempo(), 120);

  Window().SetFileHasChanged(false);
  // The song's measure length is set first, and the tool bar call applies it. With 3 beats the
  // measure background is 180 pixels wide, 60 per column.
  Song().MeasureLength = 3;
  Window().BottomToolBar_ChangeMeasureLength();
  EXPECT_TRUE(Window().FileHasChanged());
  EXPECT_EQ(View().GetMeasureBackground()->Width(), 180);
}

namespace {

// Whether every pixel that changed was halved in each channel and lies inside one of the
// rectangles; the number of changed pixels goes to `changed`.
::testing::AssertionResult ShadedOnlyInside(const Picture& before, const Picture& after,
                                            std::initializer_list<QRect> allowed, int& changed)
{
  // Starts at zero. On failure, it holds the pixels counted before the first bad one.
  changed = 0;
  for (int y = 0; y < after.Height(); ++y) {
    for (int x = 0; x < after.Width(); ++x) {
      const Color was = before.Pixel(x, y);
      const Color now = after.Pixel(x, y);
      if (was == now)
        continue;
      // A change outside every allowed rectangle fails at once. A null QRect contains no point, so
      // an unused sign rectangle allows nothing.
      if (std::none_of(allowed.begin(), allowed.end(), [&](const QRect& r) { return r.contains(x, y); }))
        return ::testing::AssertionFailure() << "changed outside the shadows at " << x << ", " << y;
      // Each channel must be the old value halved by integer division; for example, 201, 100, 51
      // becomes 100, 50, 25.
      if (now != RGB(Red(was) / 2, Green(was) / 2, Blue(was) / 2))
        return ::testing::AssertionFailure() << "not a shadow at " << x << ", " << y;
      ++changed;
    }
  }
  return ::testing::AssertionSuccess();
}

}

TEST_F(EditingTest, HoveringShowsTheCurrentInstrumentsShadowWhereItsNoteWouldGo)
{
  const int margin = View().GetViolinKey()->Width();
  const int column = 2;
  const int position = 8;
  // x = margin + 180 - 1 is the last pixel before column 3, and y = 310 - 120 = 190 for position
  // 8. The note rectangle spans two sprite widths left of x and one sprite height above and below
  // y.
  const int x = margin + 60 * (column + 1) - 1;
  const int y = 310 - 15 * position;
  const SeqSprite& instrument = Program->Sprites.SpriteBib[4];
  const SeqSprite& sharp = Program->Sprites.sharpSprite;
  const SeqSprite& flat = Program->Sprites.flatSprite;
  const QRect note(x - 2 * instrument.Width(), y - instrument.Height(), 2 * instrument.Width(),
                   2 * instrument.Height());
  struct Case {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    QRect sign;
  };
  const Case cases[] = {
      {"no accidental", Qt::NoModifier, QRect()},
      {"Shift: sharp", Qt::ShiftModifier, QRect(x - 46, y - 11, sharp.Width(), sharp.Height())},
      {"Control: flat", Qt::ControlModifier, QRect(x - 42, y - 10, flat.Width(), flat.Height())},
  };
  Window().InstrumentBar().SetCurrentInstrument(4);
  for (const Case& c : cases) {
    HoverVolumeStrip();  // no preview
    // The baseline is taken after moving to the volume strip, so every case starts from the
    // unshaded picture.
    const Picture before = View().Screen();
    HoverStaff(column, position, c.modifiers);
    const Picture after = View().Screen();
    int changed = 0;
    EXPECT_TRUE(ShadedOnlyInside(before, after, {note, c.sign}, changed)) << c.name;
    EXPECT_GT(changed, 0) << c.name;
    int signOnly = 0;
    // Counts changed pixels in the sign rectangle that the note rectangle does not cover, which
    // proves the accidental itself is drawn. For the null rectangle, top is 0 and bottom -1, so
    // nothing is counted.
    for (int py = c.sign.top(); py <= c.sign.bottom(); ++py) {
      for (int px = c.sign.left(); px <= c.sign.right(); ++px)
        signOnly += !note.contains(px, py) && before.Pixel(px, py) != after.Pixel(px, py);
    }
    EXPECT_EQ(signOnly > 0, !c.sign.isNull()) << c.name;
  }
  // Hovering never marks the file as changed.
  EXPECT_FALSE(Window().FileHasChanged());
}

namespace {

// The tool bar's eraser and mute buttons.
constexpr QPoint EraserButton(350, 45);
constexpr QPoint MuteButton(400, 45);

}

TEST_F(EditingTest, TheEraserTakesTheNoteThereElseBelowElseAbove)
{
  struct Case {
    const char* name;
    std::vector<Note> before;
    int clicked;
    std::vector<Note> after;
  };
  // The eraser takes the latest note at the clicked position, else one position below, else one
  // above, whatever the instrument, mute marks included. At 16 only 15 is tried, and at 0 only 1.
  // Notes two positions away (3 and 7 around 5) stay.
  const Case cases[] = {
      {"the clicked position first", {{1, 4, 0}, {2, 5, 0}, {3, 6, 0}}, 5, {{1, 4, 0}, {3, 6, 0}}},
      {"then the one below", {{1, 4, 0}, {3, 6, 0}}, 5, {{3, 6, 0}}},
      {"then the one above", {{3, 6, 0}}, 5, {}},
      {"the later of two there", {{1, 5, 0}, {2, 5, 1}}, 5, {{1, 5, 0}}},
      {"any instrument, mute marks too", {{-8, 5, 0}}, 5, {}},
      {"nothing within one position", {{1, 3, 0}, {2, 7, 0}}, 5, {{1, 3, 0}, {2, 7, 0}}},
      {"at the top only below", {{1, 15, 0}}, 16, {}},
      {"at the bottom only above", {{1, 1, 0}}, 0, {}},
  };
  // The eraser button switches EditMode to 1; the mute button switches it to 2.
  QTest::mouseClick(&Window().BottomToolBar(), Qt::LeftButton, Qt::NoModifier, EraserButton);
  ASSERT_EQ(Window().EditMode(), 1);
  for (const Case& c : cases) {
    Chord& chord = *Song().CurChords[3];
    while (chord.NumberOfNotes() > 0)
      chord.DeleteNote(0);
    for (const Note& note : c.before)
      chord.AddNote(note.instrument, note.position, note.accidental);
    Window().SetFileHasChanged(false);
    // Resets the sound for each case so the loudness check sees only that click.
    RenderSilence();
    ClickStaff(3, c.clicked);
    EXPECT_EQ(NotesOf(chord), c.after) << c.name;
    EXPECT_EQ(Window().FileHasChanged(), c.after != c.before) << c.name;
    EXPECT_LT(Loudness(), 1e-6) << c.name << ": the eraser makes no sound";
  }
}

TEST_F(EditingTest, TheMuteToolPlacesTheCurrentInstrumentsMarkSilently)
{
  QTest::mouseClick(&Window().BottomToolBar(), Qt::LeftButton, Qt::NoModifier, MuteButton);
  ASSERT_EQ(Window().EditMode(), 2);
  Window().InstrumentBar().SetCurrentInstrument(6);
  // With instrument 6 current, a Shift click stores mark -7 with a sharp and plays nothing.
  ClickStaff(2, 9, Qt::ShiftModifier);
  EXPECT_EQ(NotesOf(*Song().CurChords[2]), (std::vector<Note>{{-7, 9, 1}}));
  EXPECT_TRUE(Window().FileHasChanged());
  EXPECT_LT(Loudness(), 1e-6);

  Window().SetFileHasChanged(false);
  // A second click at the same position is refused because instrument 6 already has a mark there,
  // even though its accidental differs.
  ClickStaff(2, 9);
  EXPECT_EQ(Song().CurChords[2]->NumberOfNotes(), 1) << "the instrument already has a mark there";
  EXPECT_FALSE(Window().FileHasChanged());
}

TEST_F(EditingTest, HoveringWithTheEraserShadesTheNoteItWouldTake)
{
  // Instrument 5 gets a note at column 2, position 7. RefreshAll draws it before the baseline
  // screenshot.
  Song().CurChords[2]->AddNote(5, 7, 0);
  QTest::mouseClick(&Window().BottomToolBar(), Qt::LeftButton, Qt::NoModifier, EraserButton);
  View().RefreshAll();
  HoverVolumeStrip();
  const Picture before = View().Screen();
  const int margin = View().GetViolinKey()->Width();
  // Pointing one position above the note, with Shift held: the eraser shows no accidental.
  HoverStaff(2, 8, Qt::ShiftModifier);
  const Picture after = View().Screen();

  const SeqSprite& sprite = Program->Sprites.SpriteBib[5];
  // The shaded rectangle is around the existing note at position 7 (y = 310 - 105 = 205), not
  // around the hovered position 8. No sign rectangle is allowed.
  const QRect note(margin + 60 * 3 - 1 - 2 * sprite.Width(), 310 - 15 * 7 - sprite.Height(), 2 * sprite.Width(),
                   2 * sprite.Height());
  int changed = 0;
  EXPECT_TRUE(ShadedOnlyInside(before, after, {note}, changed));
  EXPECT_GT(changed, 0);
}
