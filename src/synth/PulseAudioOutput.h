#pragma once

#include "synth/FluidLibraryAccess.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <fluidsynth.h>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

// The synthesizer's sound played on the PulseAudio server (or PipeWire's PulseAudio service).
// The library's own PulseAudio driver asks the server for one period of buffer, which a busy
// machine cannot keep filled; here the stream asks for a target length of its own, and the
// synthesizer renders exactly what the server asks for, in the stream's write callback on the
// client library's own thread, which asks for real-time priority where the system grants it.
// After a while of silence with nothing held awake the stream is corked, so an idle window costs
// nothing; the next note or run uncorks it with an empty buffer, heard at once.
// A server that goes away is tried again and again from the loop's thread; meanwhile the
// synthesizer's clock runs on, rendering into nothing, so a run plays on in time.
// The main thread never waits on the server or the loop's thread longer than WaitMs.
class PulseAudioOutput : public FluidLibraryAccess {
public:
  // What the stream asks the server to hold ahead, and the least it asks for at a time; a server
  // told otherwise (PULSE_LATENCY_MSEC) has the last word.
  static constexpr int TargetLatencyMs = 60;
  static constexpr int RequestMs = 15;
  // Silence this long with nothing held awake corks the stream.
  static constexpr int IdleMs = 3000;
  // A sample above this (about -100 dB) is sound: a releasing note or a tail keeps the stream awake.
  static constexpr float AudibleLevel = 1e-5f;
  // The longest the main thread waits for the server's answer or a write; past it, it goes on.
  static constexpr int WaitMs = 300;
  // How long the first connection may take before the library's own drivers are tried instead.
  static constexpr int ConnectMs = 3000;
  // Between tries to reach a server that went away.
  static constexpr int RetryMs = 500;

  // Told on the loop's thread, with its lock held, when the server goes away (false) and when
  // the sound plays again (true).
  using ServerEvent = std::function<void(bool reached)>;

  // nullptr when the client library is missing or the server does not take the stream.
  static std::unique_ptr<PulseAudioOutput> Open(fluid_synth_t* synth, int sampleRate, ServerEvent serverChanged = {},
                                                int idleMs = IdleMs);
  ~PulseAudioOutput();
  PulseAudioOutput(const PulseAudioOutput&) = delete;
  PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

  // Time from a block rendered now to its sound leaving the server, as the server reports it:
  // what the stream holds and the sink's own latency; 0 while no server plays it. Wakes the
  // stream first: it is asked when a run is about to start.
  double LatencyMs();
  // A note is about to be played: the stream runs (again) and stays awake a while.
  void Wake();
  // While held, the stream never rests: a run's notes wait in the sequencer, whose clock is the
  // rendered sound.
  void HoldAwake(bool held);

private:
  friend class PulseAudioOutputPeer;

  PulseAudioOutput(fluid_synth_t* synth, int sampleRate, ServerEvent serverChanged, int idleMs);
  bool Connect();
  void Close();
  // The steps of a connection, each started by the state callback of the one before; with the
  // main loop locked.
  void StartContext();
  void StartStream();
  void OnContextState();
  void OnStreamState();
  // The connection broke or could not be made: the first one is given up, a later one tried again.
  void Lost();
  void DropConnection();
  // The retry's time event comes RetryMs from now; it tries again until the stream plays.
  void RetryLater();
  void OnRetry();
  // Renders the time passed since the last sound into nothing: the sequencer's clock goes on.
  void RenderElapsed();
  // With the main loop locked: waits until done() holds, at most WaitMs (or the given bound).
  bool WaitUntil(const std::function<bool()>& done, int boundMs = WaitMs);
  // With the main loop locked: waits a while for the operation, then drops it.
  void Await(pa_operation* operation);
  void Uncork();
  // Renders and writes what the server asked for; then rests the stream after a long silence.
  void Write(std::size_t bytes);
  bool MayRest(double nowMs) const;
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
  static void OnDone(pa_stream* stream, int success, void* self);
  static void AskRealTimePriority();

  fluid_synth_t* MySynth;
  int SampleRate;
  ServerEvent ServerChanged;
  int RestAfterMs;
  pa_threaded_mainloop* Loop = nullptr;
  pa_context* Context = nullptr;
  pa_stream* Stream = nullptr;
  pa_time_event* RetryEvent = nullptr;
  std::atomic<bool> Corked{false};
  std::atomic<bool> Held{false};
  // Steady-clock milliseconds of the last sound or wake; the write callback compares.
  std::atomic<double> LastActiveMs{0.0};
  bool AskedPriority = false;
  // The rest is read and written with the main loop locked.
  // Whether the stream plays now; whether it ever did; whether the first try failed.
  bool Ready = false;
  bool EverReady = false;
  bool FirstTryFailed = false;
  // Steady-clock milliseconds when the current try began, and up to which the clock was rendered
  // while no server played.
  double TryStartMs = 0.0;
  double RenderedToMs = 0.0;
  std::vector<float> Scratch;
  // Requests answered so far, by the write callback or by an uncork.
  std::uint64_t Writes = 0;
};
