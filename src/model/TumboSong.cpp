/*
 * Keeps a song's chain of columns, the window of visible columns and the marked columns. Each
 * column owns its successor through NextChord and points back through the weak PrevChord. In this
 * file the chain grows only through AppendChord, which the window fill and moves call whenever
 * they reach LastChord. ChordAt finds a column through ChainIndex, which AppendChord extends and
 * ChordAt rebuilds whenever it no longer matches the chain.
 */
#include "model/TumboSong.h"

#include <algorithm>
#include <atomic>

namespace {

std::uint64_t NewRevision()
{
  // One counter for the whole process, so no two songs ever draw the same revision.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}

TumboSong::TumboSong()
    : Revision(NewRevision())
{
}

void TumboSong::AppendChord()
{
  // The index is extended only if it already covered the whole chain; a stale index stays stale
  // until ChordAt rebuilds it.
  const bool indexed = !ChainIndex.empty() && ChainIndex.back() == LastChord.get() &&
                       static_cast<std::int64_t>(ChainIndex.size()) == NumberOfChords();
  auto chord = std::make_shared<Chord>(LastChord->ChordNumber + 1);
  chord->PrevChord = LastChord;
  LastChord->NextChord = chord;
  LastChord = std::move(chord);
  if (indexed)
    ChainIndex.push_back(LastChord.get());
}

bool TumboSong::IndexHolds(std::int32_t n) const
{
  return static_cast<std::int64_t>(ChainIndex.size()) == NumberOfChords() && ChainIndex.front() == FirstChord.get() &&
         ChainIndex.back() == LastChord.get() && ChainIndex[static_cast<std::size_t>(n)]->ChordNumber == n;
}

ChordRef TumboSong::ChordAt(std::int32_t n)
{
  if (n == 0)
    return FirstChord;
  if (!IndexHolds(n)) {
    ChainIndex.clear();
    for (Chord* chord = FirstChord.get(); chord; chord = chord->NextChord.get())
      ChainIndex.push_back(chord);
  }
  // The index holds raw pointers, but the owning pointer to column n lives in column n - 1's
  // NextChord, which is why column 0 is handled first.
  return ChainIndex[static_cast<std::size_t>(n) - 1]->NextChord;
}

void TumboSong::FillWindowFrom(ChordRef first)
{
  CurChords[0] = std::move(first);
  for (int k = 1; k < VisibleChords; ++k) {
    // Growing the song here keeps all 14 window slots non-null.
    if (CurChords[k - 1] == LastChord)
      AppendChord();
    CurChords[k] = CurChords[k - 1]->NextChord;
  }
}

void TumboSong::SetCurrentFirstChord(std::int32_t n)
{
  // With n = 20 the window needs columns up to 33, so a 29-column song (0 to 28) gets five columns
  // appended.
  while (LastChord->ChordNumber < static_cast<std::int64_t>(n) + VisibleChords - 1)
    AppendChord();
  FillWindowFrom(ChordAt(std::max(n, 0)));
}

void TumboSong::CreateNewSong()
{
  // Drop the old window first so the old chain is freed as one piece; its index goes with it.
  CurChords = {};
  ChainIndex.clear();
  Revision = NewRevision();
  FirstChord = std::make_shared<Chord>(0);
  LastChord = FirstChord;
  for (int i = 1; i < SongConstants::NewSongColumns; ++i)
    AppendChord();
  SetCurrentFirstChord(0);
  BeatsPerMinute = SongConstants::DefaultTempo;
  MeasureLength = SongConstants::DefaultMeasureLength;
  Bookmarks.clear();
}

void TumboSong::MoveCurrentFirstChord(std::int32_t d)
{
  ChordRef chord = CurChords[0];
  if (d < 0) {
    // Stops at column 0, so a step further back than the window's position lands the window at 0.
    for (std::int64_t i = d; i < 0 && chord->ChordNumber > 0; ++i)
      chord = chord->PrevChord.lock();
  } else {
    for (std::int32_t i = 0; i < d; ++i) {
      if (chord == LastChord)
        AppendChord();
      chord = chord->NextChord;
    }
  }
  FillWindowFrom(std::move(chord));
}

bool TumboSong::EditBookmark(Chord& chord, std::int32_t value)
{
  const std::int32_t number = chord.ChordNumber;
  // Bookmarks is ascending: the first entry not below the column's number is where a walk
  // from the start would stop.
  const auto place = std::lower_bound(Bookmarks.begin(), Bookmarks.end(), number);
  const bool listed = place != Bookmarks.end() && *place == number;
  const bool largerFollows = place != Bookmarks.end() && *place > number;

  if (value == 0) {
    // Clearing is refused when this column is unlisted but a later mark exists.
    if (largerFollows)
      return false;
    if (listed)
      Bookmarks.erase(place);
    chord.Bookmark = 0;
    Revision = NewRevision();
    return true;
  }
  if (listed)
    return false;
  // A column whose mark is already set but not listed only has its value changed.
  if (chord.Bookmark == 0)
    Bookmarks.insert(place, number);
  chord.Bookmark = value;
  Revision = NewRevision();
  return true;
}

void TumboSong::ReplaceLowAs()
{
  for (Chord* chord = FirstChord.get(); chord; chord = chord->NextChord.get()) {
    for (std::int32_t index = 0; index < chord->NumberOfNotes();) {
      if (chord->NotePosition(index) != 0) {
        ++index;
        continue;
      }
      const std::int32_t instrument = chord->Instrument(index);
      chord->DeleteNote(index);
      // Walks back to the nearest column holding this instrument and copies each of its notes
      // there as a mute mark coded -1 - instrument, so instrument 3 becomes -4.
      for (ChordRef earlier = chord->PrevChord.lock(); earlier; earlier = earlier->PrevChord.lock()) {
        bool found = false;
        for (std::int32_t k = 0; k < earlier->NumberOfNotes(); ++k) {
          if (earlier->Instrument(k) != instrument)
            continue;
          found = true;
          chord->AddNote(static_cast<std::int32_t>(-1 - static_cast<std::int64_t>(instrument)),
                         earlier->NotePosition(k), earlier->SharpFlat(k));
        }
        if (found)
          break;
      }
    }
  }
}
