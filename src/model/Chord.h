#pragma once

#include "common/SongConstants.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

// One column of the score: one beat, up to six notes, a volume and a mark.
// Columns are shared: the song's chain, its visible window, the playback and the
// editing handlers all hold them. The chain owns forwards (NextChord) and looks back
// through a weak link, so a dropped song frees its columns without recursion.
class Chord {
public:
  static constexpr int MaxNotes = 6;

  explicit Chord(std::int32_t number);
  ~Chord();
  Chord(const Chord&) = delete;
  Chord& operator=(const Chord&) = delete;

  // Appends a note unless the column is full or already holds this instrument (or its
  // mute mark) at this position; the accidental plays no part in the test.
  bool AddNote(std::int32_t instrument, std::int32_t position, std::int32_t accidental);
  void DeleteNote(std::int32_t index);
  // Inline: the song writer and the drawing read every note of every column.
  std::int32_t Instrument(std::int32_t index) const { return NoteAt(index).instrument; }
  std::int32_t NotePosition(std::int32_t index) const { return NoteAt(index).position; }
  std::int32_t SharpFlat(std::int32_t index) const { return NoteAt(index).accidental; }
  // The most recently added note at the position, of any instrument, or -1.
  std::int32_t NoteIndexAtPosition(std::int32_t position) const;
  std::int32_t NumberOfNotes() const { return Count; }

  std::shared_ptr<Chord> NextChord;
  std::weak_ptr<Chord> PrevChord;
  std::int32_t ChordNumber;
  std::int32_t Volume = SongConstants::DefaultVolume;
  // 0 none, -1 bookmark, above 0 a speed mark holding the tempo from this column on.
  std::int32_t Bookmark = 0;

private:
  struct Note {
    std::int32_t instrument;
    std::int32_t position;
    std::int32_t accidental;
  };
  const Note& NoteAt(std::int32_t index) const
  {
    if (index < 0 || index >= Count)
      throw std::out_of_range("no such note in the column");
    return Notes[static_cast<std::size_t>(index)];
  }

  // Held in the column itself: a song has many columns, each with a handful of notes.
  std::array<Note, MaxNotes> Notes{};
  std::int32_t Count = 0;
};

using ChordRef = std::shared_ptr<Chord>;
