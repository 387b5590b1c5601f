#pragma once

#include "common/SongConstants.h"
#include "model/Chord.h"
#include "model/TumboSong.h"
#include "transport/NoteOutput.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// What sounds when during a run: the song's columns one after another from the start column,
// each step at the song's tempo or its speed marks, round again with Loop, each column's notes
// with the keys they cut, mute marks and held instruments, and the keys released at the end.
// Columns are handed to the output up to its horizon ahead of their due time; the picture takes
// them as their time comes.
class PlaybackSchedule {
public:
  // One column handed over.
  struct Column {
    double DueMs = 0.0;
    // From this column to the next.
    double StepMs = 0.0;
    // The column that sounds next; null after the song's last column without Loop.
    ChordRef Next;
  };

  static constexpr double Never = std::numeric_limits<double>::infinity();

  // holdInstrument and loopEnabled are read as each column is handed over.
  PlaybackSchedule(NoteOutput& notes, std::function<bool(int)> holdInstrument, std::function<bool()> loopEnabled);

  // The run's first column is due at firstDueMs; steps are stepMs until a speed mark says
  // otherwise.
  void Start(std::shared_ptr<TumboSong> song, ChordRef first, double firstDueMs, double stepMs);
  // Hands over every column due by untilMs.
  void HandOverUntil(double untilMs);
  // When the next column the picture takes is due; Never when none will be.
  double NextDueMs() const;
  // The next column, handed over now if it was not yet.
  Column Take();
  // Drops what is handed over and not due by nowMs, and releases now every key the run started:
  // for Stop and whatever replaces the song.
  void TakeBack(double nowMs);

  // The channel of a note or mute mark's instrument value; -1 for a value no instrument has.
  static int ChannelOf(std::int32_t instrument);

private:
  using KeySets = std::array<std::bitset<128>, SongConstants::Instruments>;

  void HandOverNext();
  void PlayCurChord(const Chord& c, double dueMs);
  // Releases every key in sets and forgets them; the next notes cut nothing.
  void ReleaseKeys(KeySets& sets, double atMs);

  NoteOutput& Notes;
  std::function<bool(int)> HoldInstrument;
  std::function<bool()> LoopEnabled;
  std::shared_ptr<TumboSong> Song;
  // The next column to hand over, when it is due and the step in force.
  ChordRef Cursor;
  double CursorDueMs = Never;
  double StepMs = 0.0;
  std::deque<Column> HandedOver;
  // Per instrument, the keys that its next note cuts.
  std::array<std::vector<int>, SongConstants::Instruments> CurPlayingNotes;
  // Per instrument, every key handed over and not yet released, held ones too.
  KeySets SoundingKeys;
  // Per instrument, every key the run started. A release handed over may be taken back before
  // it is heard, so the take-back releases all of them.
  KeySets StartedKeys;
};
