#pragma once

#include <algorithm>
#include <cstdint>

// How a note of the song becomes a MIDI note: its key from the staff position and accidental,
// its velocity from the column's volume.
namespace NoteMapping {

// White keys from A (45) at position 0 to C (72) at position 16, shifted by the accidental;
// held to the MIDI key range.
constexpr int KeyOf(int position, int accidental)
{
  // Semitone steps (B to C, E to F) passed on the way up from A.
  int steps = 0;
  if (position == 16)
    steps = 5;
  else if (position >= 12)
    steps = 4;
  else if (position >= 9)
    steps = 3;
  else if (position >= 5)
    steps = 2;
  else if (position >= 2)
    steps = 1;
  const std::int64_t key = 45 + 2 * std::int64_t{position} - steps + accidental;
  return static_cast<int>(std::clamp<std::int64_t>(key, 0, 127));
}

// Ceil(volume * volume / 3) + 4 in 64 bits, held to 1..127: the synthesizer refuses velocities
// above 127, which would silence a loud column, and no volume falls silent.
constexpr int VelocityOf(int volume)
{
  const std::int64_t square = std::int64_t{volume} * volume;
  return static_cast<int>(std::clamp<std::int64_t>((square + 2) / 3 + 4, 1, 127));
}

}
