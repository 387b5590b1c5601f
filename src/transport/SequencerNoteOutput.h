#pragma once

#include "transport/NoteOutput.h"

#include <utility>
#include <vector>

class FluidSequencer;

// The playback's notes on the synthesizer's sequencer, each at its due time plus a constant
// look-ahead on the synthesizer's sample clock: a column's notes then start within one audio
// block of their ideal time at any tempo, while the picture, decided in the same frame, leads
// the sound by no more than the look-ahead.
class SequencerNoteOutput : public NoteOutput {
public:
  // More than a frame (20 ms) and the timer's lateness, so a column decided by the first frame
  // after its due time still starts on time; far below what the eye and ear notice apart.
  static constexpr double LookAheadMs = 35.0;

  // sequencer may be null (no synthesizer library): nothing then sounds.
  explicit SequencerNoteOutput(FluidSequencer* sequencer);

  void Anchor(double nowMs) override;
  void NoteOn(double dueMs, int channel, int key, int velocity) override;
  // At equal ticks the sequencer plays note-offs first; one that must follow a note-on of the
  // same key at its tick goes one tick later.
  void NoteOff(double dueMs, int channel, int key) override;

private:
  unsigned int TickOf(double dueMs) const;

  FluidSequencer* Sequencer;
  unsigned int AnchorTick = 0;
  double AnchorMs = 0.0;
  unsigned int LastOnTick = 0;
  // (channel, key) of the note-ons at LastOnTick.
  std::vector<std::pair<int, int>> StartedAtLastOnTick;
};
