/*
 * Tests Chord columns. They cover a new column's defaults, the cases where AddNote refuses a note
 * (a clash with the same instrument, a clash with its mute mark, or a full column), lookup of the
 * latest note at a position, and deletion that keeps the order of the rest. The AddNote cases are
 * table-driven, and each case's name is streamed into its failure messages.
 */
#include "model/Chord.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

TEST(Chord, NewColumnIsEmpty)
{
  Chord chord(7);
  EXPECT_EQ(chord.ChordNumber, 7);
  EXPECT_EQ(chord.NumberOfNotes(), 0);
  EXPECT_EQ(chord.Volume, 8);
  EXPECT_EQ(chord.Bookmark, 0);
  EXPECT_EQ(chord.NextChord, nullptr);
  EXPECT_TRUE(chord.PrevChord.expired());
}

// In each scenario, every note in before must be added successfully; then added is tried and its
// result is compared with expected.
struct AddCase {
  const char* name;
  std::vector<std::tuple<int, int, int>> before;  // instrument, position, accidental
  std::tuple<int, int, int> added;
  bool expected;
};

TEST(Chord, AddNoteRefusesClashesAndFullColumns)
{
  // Going by the case names, -4 is instrument 3's mute mark. The last case expects a column to
  // refuse a seventh note even when there is no clash.
  const std::vector<AddCase> cases = {
      {"same instrument, other accidental", {{3, 5, 0}}, {3, 5, 1}, false},
      {"other instrument, same position", {{3, 5, 0}}, {4, 5, 0}, true},
      {"own mute mark on the note", {{3, 5, 0}}, {-4, 5, 0}, false},
      {"own mute mark elsewhere", {{3, 5, 0}}, {-4, 6, 0}, true},
      {"note on its own mute mark", {{-4, 6, 0}}, {3, 6, 0}, false},
      {"full column, no clash", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}}, {6, 9, 0}, false},
  };
  for (const AddCase& c : cases) {
    Chord chord(0);
    for (auto [instrument, position, accidental] : c.before)
      ASSERT_TRUE(chord.AddNote(instrument, position, accidental)) << c.name;
    auto [instrument, position, accidental] = c.added;
    EXPECT_EQ(chord.AddNote(instrument, position, accidental), c.expected) << c.name;
    // The count grows only when the add is expected to succeed, so a refused note must leave the
    // column unchanged.
    EXPECT_EQ(chord.NumberOfNotes(), static_cast<int>(c.before.size()) + (c.expected ? 1 : 0)) << c.name;
  }
}

TEST(Chord, FindsMostRecentNoteAtPosition)
{
  Chord chord(0);
  chord.AddNote(1, 5, 0);
  chord.AddNote(2, 5, 0);
  // Both notes sit at position 5, and the later one (index 1) is returned; a position holding no
  // note gives -1.
  EXPECT_EQ(chord.NoteIndexAtPosition(5), 1);
  EXPECT_EQ(chord.NoteIndexAtPosition(7), -1);
}

TEST(Chord, DeleteKeepsOrderOfTheRest)
{
  Chord chord(0);
  chord.AddNote(1, 1, -1);
  chord.AddNote(2, 2, 0);
  chord.AddNote(3, 3, 1);
  // Removing index 0 of three must shift the other two down with their instrument, position and
  // sign intact.
  chord.DeleteNote(0);
  ASSERT_EQ(chord.NumberOfNotes(), 2);
  EXPECT_EQ(std::make_tuple(chord.Instrument(0), chord.NotePosition(0), chord.SharpFlat(0)), std::make_tuple(2, 2, 0));
  EXPECT_EQ(std::make_tuple(chord.Instrument(1), chord.NotePosition(1), chord.SharpFlat(1)), std::make_tuple(3, 3, 1));
}
