/*
 * Tests the song's column chain, its visible window and its bookmarks. Columns are numbered from 0
 * and linked forward through NextChord references and back through weak PrevChord links. CurChords
 * holds a window of VisibleChords columns, and moving the window past the end appends columns.
 * ExpectChainIsConsistent checks the numbering, back links, LastChord and NumberOfChords together
 * after each change.
 */
#include "model/TumboSong.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each of the VisibleChords slots must hold the column numbered first plus its index.
void ExpectWindowAt(const TumboSong& song, int first)
{
  for (int k = 0; k < TumboSong::VisibleChords; ++k) {
    ASSERT_NE(song.CurChords[k], nullptr);
    EXPECT_EQ(song.CurChords[k]->ChordNumber, first + k);
  }
}

void ExpectChainIsConsistent(const TumboSong& song)
{
  int number = 0;
  Chord* previous = nullptr;
  // Counting during the walk also checks NumberOfChords against the real length of the chain.
  for (Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get(), ++number) {
    EXPECT_EQ(chord->ChordNumber, number);
    EXPECT_EQ(chord->PrevChord.lock().get(), previous);
    previous = chord;
  }
  EXPECT_EQ(previous, song.LastChord.get());
  EXPECT_EQ(number, song.NumberOfChords());
}

TumboSong NewSong()
{
  TumboSong song;
  song.CreateNewSong();
  return song;
}

}

TEST(TumboSong, CreateNewSongResetsEverything)
{
  TumboSong song = NewSong();
  // Jumping to 190 first grows the chain to 204 columns, so the reset must also shrink it back to
  // 29.
  song.SetCurrentFirstChord(190);
  song.EditBookmark(*song.CurChords[3], -1);
  song.BeatsPerMinute = 120;
  song.MeasureLength = 6;
  song.CreateNewSong();
  EXPECT_EQ(song.NumberOfChords(), 29);
  ExpectWindowAt(song, 0);
  ExpectChainIsConsistent(song);
  EXPECT_EQ(song.BeatsPerMinute, 300);
  EXPECT_EQ(song.MeasureLength, 4);
  EXPECT_TRUE(song.Bookmarks.empty());
}

TEST(TumboSong, WindowMovesAndGrowsTheSong)
{
  struct Case {
    const char* name;
    int start;
    int move;
    int expectedFirst;
    int expectedCount;
  };
  // The window spans 14 columns, so a window starting at 20 needs columns up to 33 and the song
  // grows to 34. Moving 14 right from 15 lands on 29 and grows the song to 43.
  const Case cases[] = {
      {"set to 20 appends 29 to 33", 20, 0, 20, 34},  {"left past the start stops at 0", 5, -14, 0, 29},
      {"right past the end appends", 15, 14, 29, 43}, {"one right at the end appends one", 15, 1, 16, 30},
      {"zero refills in place", 3, 0, 3, 29},         {"a negative start shows the first columns", -5, 0, 0, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TumboSong song = NewSong();
    song.SetCurrentFirstChord(c.start);
    song.MoveCurrentFirstChord(c.move);
    ExpectWindowAt(song, c.expectedFirst);
    EXPECT_EQ(song.NumberOfChords(), c.expectedCount);
    ExpectChainIsConsistent(song);
  }
}

TEST(TumboSong, BookmarksStaySortedAndAreNeverOverwritten)
{
  TumboSong song = NewSong();
  Chord& seven = *song.CurChords[7];
  EXPECT_TRUE(song.EditBookmark(seven, -1));
  EXPECT_EQ(song.Bookmarks, std::vector<std::int32_t>{7});
  // Column 7 already carries a mark, so the new value is refused and its -1 stays.
  EXPECT_FALSE(song.EditBookmark(seven, 120));
  EXPECT_EQ(seven.Bookmark, -1);
  EXPECT_TRUE(song.EditBookmark(seven, 0));
  EXPECT_TRUE(song.Bookmarks.empty());
  // Clearing column 7 succeeds while no larger column number is listed; once 9 is listed, the same
  // call fails.
  EXPECT_TRUE(song.EditBookmark(seven, 0)) << "nothing larger listed";
  song.EditBookmark(*song.CurChords[9], -1);
  EXPECT_FALSE(song.EditBookmark(seven, 0)) << "a larger number is listed";

  song.EditBookmark(*song.CurChords[3], -1);
  // Giving 120 to unmarked column 5 lists it between 3 and 9, so the list stays sorted.
  EXPECT_TRUE(song.EditBookmark(*song.CurChords[5], 120));
  EXPECT_EQ(song.Bookmarks, (std::vector<std::int32_t>{3, 5, 9}));
  EXPECT_EQ(song.CurChords[5]->Bookmark, 120);
}

TEST(TumboSong, UnlistedMarkTakesANewValueWithoutAnEntry)
{
  TumboSong song = NewSong();
  Chord& chord = *song.CurChords[4];
  song.EditBookmark(chord, -1);
  // Emptying the list by hand leaves column 4's -1 unlisted; the edit then replaces it without
  // adding an entry.
  song.Bookmarks.clear();
  EXPECT_TRUE(song.EditBookmark(chord, 120));
  EXPECT_EQ(chord.Bookmark, 120);
  EXPECT_TRUE(song.Bookmarks.empty());
}

TEST(TumboSong, ReplaceLowAsMutesWhatTheInstrumentLastPlayed)
{
  TumboSong song = NewSong();
  // Position 0 is the low note here. Column 4's low note for instrument 4 becomes one entry for
  // each note instrument 4 played in column 2, keeping their positions and accidentals. Column 5's
  // low note for instrument 11 has no earlier note to take.
  song.CurChords[2]->AddNote(4, 7, 1);
  song.CurChords[2]->AddNote(4, 9, 0);
  song.CurChords[4]->AddNote(4, 0, 0);
  song.CurChords[5]->AddNote(11, 0, 0);
  song.CurChords[5]->AddNote(2, 3, 0);
  song.ReplaceLowAs();

  const Chord& four = *song.CurChords[4];
  ASSERT_EQ(four.NumberOfNotes(), 2);
  EXPECT_EQ(std::make_tuple(four.Instrument(0), four.NotePosition(0), four.SharpFlat(0)), std::make_tuple(-5, 7, 1));
  EXPECT_EQ(std::make_tuple(four.Instrument(1), four.NotePosition(1), four.SharpFlat(1)), std::make_tuple(-5, 9, 0));
  const Chord& five = *song.CurChords[5];
  ASSERT_EQ(five.NumberOfNotes(), 1) << "a low note of an instrument that never played is dropped";
  EXPECT_EQ(five.Instrument(0), 2);
}

TEST(TumboSong, DroppingAMillionColumnsDoesNotRecurse)
{
  // The song is made on the heap so that reset() can destroy it while a column reference is still
  // held.
  auto song = std::make_unique<TumboSong>();
  song->CreateNewSong();
  // Setting the window at a million builds a chain of over a million columns, and the song's
  // destruction must release all of them.
  song->SetCurrentFirstChord(1'000'000);
  ChordRef held = song->CurChords[0];
  song.reset();
  // The column someone still holds keeps its tail alive and frees it just as flatly.
  EXPECT_EQ(held->ChordNumber, 1'000'000);
  EXPECT_NE(held->NextChord, nullptr);
  // The column before it went with the song, so its weak back link has expired.
  EXPECT_TRUE(held->PrevChord.expired());
}

TEST(TumboSong, AJumpFindsItsColumnHoweverTheChainWasBuilt)
{
  TumboSong song = NewSong();
  // Appending by hand and then jumping in both directions shows that a jump finds its column
  // whatever built the chain; -5 shows the first columns.
  while (song.NumberOfChords() < 100)
    song.AppendChord();
  for (const int first : {50, 86, 0, 37, -5}) {
    SCOPED_TRACE(first);
    song.SetCurrentFirstChord(first);
    ExpectWindowAt(song, std::max(first, 0));
  }
  // Past the end the song grows so that 14 columns start there, and later jumps see them.
  song.SetCurrentFirstChord(120);
  ExpectWindowAt(song, 120);
  // 120 + 14 = 134 columns.
  EXPECT_EQ(song.NumberOfChords(), 134);
  song.SetCurrentFirstChord(99);
  ExpectWindowAt(song, 99);
  ExpectChainIsConsistent(song);

  // A chain put in by hand, as the file reader builds one.
  auto first = std::make_shared<Chord>(0);
  song.FirstChord = first;
  song.LastChord = first;
  // The new chain is grown from a single column set by hand, with nothing else pointing into it.
  while (song.NumberOfChords() < 40)
    song.AppendChord();
  song.SetCurrentFirstChord(20);
  ExpectWindowAt(song, 20);
  ChordRef chord = first;
  while (chord->ChordNumber < 20)
    chord = chord->NextChord;
  // The window must hold the chain's own column 20, the same object found by walking from first.
  EXPECT_EQ(song.CurChords[0], chord);
}

TEST(TumboSong, TheMarksRevisionMovesWithEveryMarkEditAndNoTwoSongsShareIt)
{
  TumboSong song = NewSong();
  TumboSong other = NewSong();
  // Two songs created one after another must not start with the same revision.
  EXPECT_NE(song.MarksRevision(), other.MarksRevision());
  auto revision = song.MarksRevision();
  ASSERT_TRUE(song.EditBookmark(*song.CurChords[3], -1));
  EXPECT_NE(song.MarksRevision(), revision);
  revision = song.MarksRevision();
  ASSERT_TRUE(song.EditBookmark(*song.CurChords[3], 0));
  EXPECT_NE(song.MarksRevision(), revision);
  revision = song.MarksRevision();
  // A refused edit changes nothing.
  ASSERT_TRUE(song.EditBookmark(*song.CurChords[5], 200));
  revision = song.MarksRevision();
  EXPECT_FALSE(song.EditBookmark(*song.CurChords[5], -1));
  EXPECT_EQ(song.MarksRevision(), revision);
  // Moving the window edits no mark, so the revision stays.
  song.MoveCurrentFirstChord(4);
  EXPECT_EQ(song.MarksRevision(), revision);
  song.CreateNewSong();
  // CreateNewSong drops every mark, so the revision moves.
  EXPECT_NE(song.MarksRevision(), revision);
}
