#pragma once

#include "synth/FluidLibraryAccess.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include <fluidsynth.h>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

// The synthesizer's sound played on the PulseAudio server (or PipeWire's PulseAudio service).
// The library's own PulseAudio driver asks the server for one period of buffer, which a busy
// machine cannot keep filled; here the stream asks for a target length of its own, and the
// synthesizer renders exactly what the server asks for, in the stream's write callback on the
// client library's own thread, which asks for real-time priority where the system grants it.
// After a while of silence with nothing held awake the stream is corked, so an idle window costs
// nothing; the next note or run uncorks it with an empty buffer, heard at once.
class PulseAudioOutput : public FluidLibraryAccess {
public:
  // What the stream asks the server to hold ahead, and the least it asks for at a time; a server
  // told otherwise (PULSE_LATENCY_MSEC) has the last word.
  static constexpr int TargetLatencyMs = 60;
  static constexpr int RequestMs = 15;
  // Silence this long with nothing held awake corks the stream.
  static constexpr int IdleMs = 3000;

  // nullptr when the client library is missing or the server does not take the stream.
  static std::unique_ptr<PulseAudioOutput> Open(fluid_synth_t* synth, int sampleRate);
  ~PulseAudioOutput();
  PulseAudioOutput(const PulseAudioOutput&) = delete;
  PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

  // Time from a block rendered now to its sound leaving the server, as the server reports it:
  // what the stream holds and the sink's own latency. Wakes the stream first: it is asked when
  // a run is about to start.
  double LatencyMs();
  // A note is about to be played: the stream runs (again) and stays awake a while.
  void Wake();
  // While held, the stream never rests: a run's notes wait in the sequencer, whose clock is the
  // rendered sound.
  void HoldAwake(bool held);

private:
  PulseAudioOutput(fluid_synth_t* synth, int sampleRate);
  bool Connect();
  void Close();
  // With the main loop locked: wait until the operation is done, then drop it.
  void Await(pa_operation* operation);
  void Uncork();
  void Write(std::size_t bytes);
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
  static void OnStateChanged(void* self);
  static void OnDone(pa_stream* stream, int success, void* self);
  static void AskRealTimePriority();

  fluid_synth_t* MySynth;
  int SampleRate;
  pa_threaded_mainloop* Loop = nullptr;
  pa_context* Context = nullptr;
  pa_stream* Stream = nullptr;
  std::atomic<bool> Corked{false};
  std::atomic<bool> Held{false};
  // Steady-clock milliseconds of the last sound or wake; the write callback compares.
  std::atomic<double> LastActiveMs{0.0};
  bool AskedPriority = false;
  // Write callbacks so far; read and written with the main loop locked.
  std::uint64_t Writes = 0;
};
