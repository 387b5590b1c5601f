#pragma once

#include "common/SongConstants.h"
#include "model/Chord.h"

#include <array>
#include <cstdint>
#include <vector>

// The song: a chain of columns from FirstChord to LastChord, the 14-column window the
// score view shows, the marked columns, the tempo and the measure length.
// The chain only grows; CreateNewSong is the one way to replace it.
class TumboSong {
public:
  TumboSong();
  static constexpr int VisibleChords = 14;

  // Makes column n the leftmost visible one, appending columns so that n to n + 13 exist.
  void SetCurrentFirstChord(std::int32_t n);
  // A fresh song: 29 empty columns, window at 0, tempo 300, four beats a measure, no marks.
  void CreateNewSong();
  // Moves the window by d columns; never before column 0, growing the song at the end.
  void MoveCurrentFirstChord(std::int32_t d);
  // Sets (value -1 or a tempo) or clears (0) a column's mark, keeping Bookmarks ascending.
  // An existing listed mark is never overwritten. True when it acted.
  bool EditBookmark(Chord& chord, std::int32_t value);
  // Turns every note at staff position 0 into mute marks of what the instrument last played.
  void ReplaceLowAs();
  std::int32_t NumberOfChords() const { return LastChord ? LastChord->ChordNumber + 1 : 0; }

  // Appends one empty column after LastChord.
  void AppendChord();

  // Moves on whenever EditBookmark or CreateNewSong changes the marks, to a value no other
  // song's marks ever had: what is drawn from the marks is redrawn only when it moves.
  std::uint64_t MarksRevision() const { return Revision; }

  std::array<ChordRef, VisibleChords> CurChords;
  ChordRef FirstChord;
  ChordRef LastChord;
  std::vector<std::int32_t> Bookmarks;
  std::int32_t BeatsPerMinute = SongConstants::DefaultTempo;
  std::int32_t MeasureLength = SongConstants::DefaultMeasureLength;

private:
  void FillWindowFrom(ChordRef first);
  // Column n (0 to NumberOfChords() - 1), found without walking the chain.
  ChordRef ChordAt(std::int32_t n);
  bool IndexHolds(std::int32_t n) const;

  // Column n's place is ChainIndex[n]. The chain only grows at its end, so AppendChord keeps
  // the index; a chain built by hand is indexed afresh at the next look-up.
  std::vector<Chord*> ChainIndex;
  std::uint64_t Revision;
};
