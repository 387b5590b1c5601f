#include "transport/SequencerNoteOutput.h"

#include "synth/FluidSequencer.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

SequencerNoteOutput::SequencerNoteOutput(FluidSequencer* sequencer, std::function<double()> outputLatencyMs)
    : Sequencer(sequencer)
    , OutputLatencyMs(std::move(outputLatencyMs))
{
  // A column holds six notes; a run's end releases a few dozen keys at one tick.
  StartedAtLastOnTick.reserve(64);
}

double SequencerNoteOutput::MeasureDelayMs()
{
  DelayMs = OutputLatencyMs ? std::max(OutputLatencyMs(), 0.0) : 0.0;
  return DelayMs;
}

void SequencerNoteOutput::Anchor(double nowMs)
{
  AnchorTick = Sequencer ? Sequencer->Tick() : 0;
  AnchorMs = nowMs;
  StartedAtLastOnTick.clear();
  SaidRefused = false;
}

unsigned int SequencerNoteOutput::TickOf(double dueMs) const
{
  // The anchor is read on the picture's clock, which keeps DelayMs behind the rendered sound;
  // a note already past its time plays at once.
  const double ticks = std::max(0.0, std::round(dueMs - AnchorMs - DelayMs));
  return AnchorTick + static_cast<unsigned int>(ticks);
}

void SequencerNoteOutput::TakeBack(double)
{
  // Whatever the sequencer still holds is not due yet: it plays events as their tick comes.
  if (Sequencer)
    Sequencer->RemoveQueued();
  StartedAtLastOnTick.clear();
}

void SequencerNoteOutput::Check(bool sent)
{
  if (!sent && !SaidRefused) {
    SaidRefused = true;
    qWarning("The synthesizer's sequencer refused a note; the song plays on without it.");
  }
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
  Check(Sequencer->NoteOnAt(tick, channel, key, velocity));
}

void SequencerNoteOutput::NoteOff(double dueMs, int channel, int key)
{
  if (!Sequencer)
    return;
  unsigned int tick = TickOf(dueMs);
  if (tick == LastOnTick && std::find(StartedAtLastOnTick.begin(), StartedAtLastOnTick.end(),
                                      std::pair{channel, key}) != StartedAtLastOnTick.end())
    ++tick;
  Check(Sequencer->NoteOffAt(tick, channel, key));
}
