#pragma once

#include "synth/FluidLibraryAccess.h"

#include <atomic>
#include <memory>
#include <thread>

#include <fluidsynth.h>

struct pa_simple;

// The synthesizer's sound played on the PulseAudio server (or PipeWire's PulseAudio service) by
// a thread of our own. The library's own PulseAudio driver asks the server for one period of
// buffer, which a busy machine cannot keep filled; here the stream asks for a target length of
// its own and the synthesizer renders a small block whenever the server has room for it.
class PulseAudioOutput : public FluidLibraryAccess {
public:
  // What the stream asks the server to hold ahead, and the block rendered at a time; a server
  // told otherwise (PULSE_LATENCY_MSEC) has the last word.
  static constexpr int TargetLatencyMs = 50;
  static constexpr int BlockFrames = 256;

  // nullptr when the client library is missing or the server does not take the stream.
  static std::unique_ptr<PulseAudioOutput> Open(fluid_synth_t* synth, int sampleRate);
  ~PulseAudioOutput();
  PulseAudioOutput(const PulseAudioOutput&) = delete;
  PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

  // Time from a block rendered now to its sound leaving the server, as the server reports it:
  // what the stream holds and the sink's own latency.
  double LatencyMs() const;

private:
  PulseAudioOutput(fluid_synth_t* synth, pa_simple* stream);
  void Render();

  fluid_synth_t* MySynth;
  pa_simple* Stream;
  std::atomic<bool> Running{true};
  std::thread Thread;
};
