#include "transport/SequencerNoteOutput.h"

#include "synth/FluidSequencer.h"

#include <algorithm>
#include <cmath>

SequencerNoteOutput::SequencerNoteOutput(FluidSequencer* sequencer) : Sequencer(sequencer)
{
  // A column holds six notes; a run's end releases a few dozen keys at one tick.
  StartedAtLastOnTick.reserve(64);
}

void SequencerNoteOutput::Anchor(double nowMs)
{
  AnchorTick = Sequencer ? Sequencer->Tick() : 0;
  AnchorMs = nowMs;
  StartedAtLastOnTick.clear();
}

unsigned int SequencerNoteOutput::TickOf(double dueMs) const
{
  const double ticks = std::max(0.0, std::round(dueMs - AnchorMs + LookAheadMs));
  return AnchorTick + static_cast<unsigned int>(ticks);
}

void SequencerNoteOutput::NoteOn(double dueMs, int channel, int key, int velocity)
{
  if (!Sequencer)
    return;
  const unsigned int tick = TickOf(dueMs);
  if (tick != LastOnTick)
    StartedAtLastOnTick.clear();
  LastOnTick = tick;
  StartedAtLastOnTick.emplace_back(channel, key);
  Sequencer->NoteOnAt(tick, channel, key, velocity);
}

void SequencerNoteOutput::NoteOff(double dueMs, int channel, int key)
{
  if (!Sequencer)
    return;
  unsigned int tick = TickOf(dueMs);
  if (tick == LastOnTick &&
      std::find(StartedAtLastOnTick.begin(), StartedAtLastOnTick.end(), std::pair{channel, key}) !=
          StartedAtLastOnTick.end())
    ++tick;
  Sequencer->NoteOffAt(tick, channel, key);
}
