#pragma once

#include "transport/NoteOutput.h"

#include <functional>
#include <utility>
#include <vector>

class FluidSequencer;

// The playback's notes on the synthesizer's sequencer, each at its due time on the
// synthesizer's sample clock: a column's notes start on their sample at any tempo, handed over
// well ahead, while the picture keeps behind by what the sound server holds, so that a note is
// heard as the picture shows it.
class SequencerNoteOutput : public NoteOutput {
public:
  // Beyond the server's buffer: how long the main thread may stall before a note comes late.
  static constexpr double StallMarginMs = 300.0;

  // sequencer may be null (no synthesizer library): nothing then sounds. outputLatencyMs says
  // what the sound server holds; none for an output rendered in step with the caller.
  explicit SequencerNoteOutput(FluidSequencer* sequencer, std::function<double()> outputLatencyMs = {});

  double MeasureDelayMs() override;
  double HorizonMs() const override { return DelayMs + StallMarginMs; }
  void Anchor(double nowMs) override;
  void NoteOn(double dueMs, int channel, int key, int velocity) override;
  // At equal ticks the sequencer plays note-offs first; one that must follow a note-on of the
  // same key at its tick goes one tick later.
  void NoteOff(double dueMs, int channel, int key) override;
  void TakeBack(double nowMs) override;

private:
  unsigned int TickOf(double dueMs) const;
  // A refused event is said once per run: the sound then misses notes, the program goes on.
  void Check(bool sent);

  FluidSequencer* Sequencer;
  std::function<double()> OutputLatencyMs;
  double DelayMs = 0.0;
  unsigned int AnchorTick = 0;
  double AnchorMs = 0.0;
  unsigned int LastOnTick = 0;
  // (channel, key) of the note-ons at LastOnTick.
  std::vector<std::pair<int, int>> StartedAtLastOnTick;
  bool SaidRefused = false;
};
