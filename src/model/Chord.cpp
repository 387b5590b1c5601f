#include "model/Chord.h"

#include <algorithm>

Chord::Chord(std::int32_t number)
    : ChordNumber(number)
{
}

Chord::~Chord()
{
  // Unlink the rest of the chain one column at a time; a column someone else still
  // holds keeps its own tail, which it frees the same way when it goes.
  ChordRef next = std::move(NextChord);
  while (next && next.use_count() == 1)
    next = std::move(next->NextChord);
}

bool Chord::AddNote(std::int32_t instrument, std::int32_t position, std::int32_t accidental)
{
  if (NumberOfNotes() >= MaxNotes)
    return false;
  // -1 - i is the mute mark of instrument i and the other way round.
  const std::int64_t muted = -1 - static_cast<std::int64_t>(instrument);
  for (std::int32_t index = 0; index < Count; ++index) {
    const Note& note = Notes[static_cast<std::size_t>(index)];
    if (note.position == position && (note.instrument == instrument || note.instrument == muted))
      return false;
  }
  Notes[static_cast<std::size_t>(Count++)] = {instrument, position, accidental};
  return true;
}

void Chord::DeleteNote(std::int32_t index)
{
  if (index < 0 || index >= Count)
    return;
  std::copy(Notes.begin() + index + 1, Notes.begin() + Count, Notes.begin() + index);
  --Count;
}

std::int32_t Chord::NoteIndexAtPosition(std::int32_t position) const
{
  for (std::int32_t index = Count - 1; index >= 0; --index) {
    if (Notes[static_cast<std::size_t>(index)].position == position)
      return index;
  }
  return -1;
}
