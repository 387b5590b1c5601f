#pragma once

#include "model/Chord.h"
#include "model/SongConstants.h"

#include <array>
#include <cstdint>
#include <vector>

// The song: a chain of columns from FirstChord to LastChord, the 14-column window the
// score view shows, the marked columns, the tempo and the measure length.
// The chain only grows; CreateNewSong is the one way to replace it.
class TumboSong {
public:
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

  std::array<ChordRef, VisibleChords> CurChords;
  ChordRef FirstChord;
  ChordRef LastChord;
  std::vector<std::int32_t> Bookmarks;
  std::int32_t BeatsPerMinute = SongConstants::DefaultTempo;
  std::int32_t MeasureLength = SongConstants::DefaultMeasureLength;

private:
  void FillWindowFrom(ChordRef first);
};
