#include "synth/PulseAudioOutput.h"

#include "platform/DynamicLibrary.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// The client library is opened at run time, like the synthesizer library: a machine without it
// falls back to the synthesizer's own drivers.
#define QUAVORN_PULSE_FUNCTIONS(X)                                                                                     \
  X(pa_threaded_mainloop_new)                                                                                          \
  X(pa_threaded_mainloop_free)                                                                                         \
  X(pa_threaded_mainloop_start)                                                                                        \
  X(pa_threaded_mainloop_stop)                                                                                         \
  X(pa_threaded_mainloop_lock)                                                                                         \
  X(pa_threaded_mainloop_unlock)                                                                                       \
  X(pa_threaded_mainloop_wait)                                                                                         \
  X(pa_threaded_mainloop_signal)                                                                                       \
  X(pa_threaded_mainloop_get_api)                                                                                      \
  X(pa_context_new)                                                                                                    \
  X(pa_context_connect)                                                                                                \
  X(pa_context_disconnect)                                                                                             \
  X(pa_context_unref)                                                                                                  \
  X(pa_context_get_state)                                                                                              \
  X(pa_context_set_state_callback)                                                                                     \
  X(pa_stream_new)                                                                                                     \
  X(pa_stream_connect_playback)                                                                                        \
  X(pa_stream_disconnect)                                                                                              \
  X(pa_stream_unref)                                                                                                   \
  X(pa_stream_get_state)                                                                                               \
  X(pa_stream_set_state_callback)                                                                                      \
  X(pa_stream_set_write_callback)                                                                                      \
  X(pa_stream_begin_write)                                                                                             \
  X(pa_stream_write)                                                                                                   \
  X(pa_stream_get_latency)                                                                                             \
  X(pa_stream_update_timing_info)                                                                                      \
  X(pa_stream_cork)                                                                                                    \
  X(pa_stream_flush)                                                                                                   \
  X(pa_operation_get_state)                                                                                            \
  X(pa_operation_unref)

struct PulseFunctions {
#define QUAVORN_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
  QUAVORN_PULSE_FUNCTIONS(QUAVORN_PULSE_MEMBER)
#undef QUAVORN_PULSE_MEMBER
};

const PulseFunctions* Pulse()
{
  static const std::pair<PulseFunctions, bool> functions = [] {
    PulseFunctions found;
    void* library = DynamicLibrary::Open({QStringLiteral("libpulse.so.0")});
    if (!library)
      return std::pair{found, false};
    bool complete = true;
#define QUAVORN_PULSE_FIND(name)                                                                                       \
  found.name = reinterpret_cast<decltype(&::name)>(DynamicLibrary::Function(library, #name));                          \
  complete = complete && found.name;
    QUAVORN_PULSE_FUNCTIONS(QUAVORN_PULSE_FIND)
#undef QUAVORN_PULSE_FIND
    return std::pair{found, complete};
  }();
  return functions.second ? &functions.first : nullptr;
}

constexpr int Channels = 2;
constexpr std::uint32_t FrameBytes = Channels * sizeof(float);

double SteadyMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The main loop's lock for one scope.
class Locked {
public:
  explicit Locked(pa_threaded_mainloop* loop)
      : Loop(loop)
  {
    Pulse()->pa_threaded_mainloop_lock(Loop);
  }
  ~Locked() { Pulse()->pa_threaded_mainloop_unlock(Loop); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

private:
  pa_threaded_mainloop* Loop;
};

}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::Open(fluid_synth_t* synth, int sampleRate)
{
  if (!FluidsynthPresent() || !synth || !Pulse() || sampleRate <= 0)
    return nullptr;
  std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(synth, sampleRate));
  return output->Connect() ? std::move(output) : nullptr;
}

PulseAudioOutput::PulseAudioOutput(fluid_synth_t* synth, int sampleRate)
    : MySynth(synth)
    , SampleRate(sampleRate)
    , LastActiveMs(SteadyMs())
{
}

PulseAudioOutput::~PulseAudioOutput()
{
  Close();
}

bool PulseAudioOutput::Connect()
{
  const PulseFunctions& pa = *Pulse();
  Loop = pa.pa_threaded_mainloop_new();
  if (!Loop)
    return false;
  Context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(Loop), "Quavorn");
  // No server of its own is started: a desktop without one plays through another output.
  if (!Context || pa.pa_context_connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return false;
  pa.pa_context_set_state_callback(
      Context, [](pa_context*, void* self) { OnStateChanged(self); }, this);
  if (pa.pa_threaded_mainloop_start(Loop) < 0)
    return false;
  Locked locked(Loop);
  pa_context_state_t contextState = PA_CONTEXT_UNCONNECTED;
  while ((contextState = pa.pa_context_get_state(Context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(contextState))
    pa.pa_threaded_mainloop_wait(Loop);
  if (contextState != PA_CONTEXT_READY)
    return false;

  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(SampleRate), Channels};
  Stream = pa.pa_stream_new(Context, "Song", &format, nullptr);
  if (!Stream)
    return false;
  pa.pa_stream_set_state_callback(
      Stream, [](pa_stream*, void* self) { OnStateChanged(self); }, this);
  pa.pa_stream_set_write_callback(Stream, &PulseAudioOutput::OnWrite, this);
  const auto bytesOf = [this](int ms) { return static_cast<std::uint32_t>(SampleRate) * ms / 1000 * FrameBytes; };
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = bytesOf(TargetLatencyMs);
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = bytesOf(RequestMs);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_INTERPOLATE_TIMING);
  if (pa.pa_stream_connect_playback(Stream, nullptr, &buffer, flags, nullptr, nullptr) < 0)
    return false;
  pa_stream_state_t streamState = PA_STREAM_UNCONNECTED;
  while ((streamState = pa.pa_stream_get_state(Stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(streamState))
    pa.pa_threaded_mainloop_wait(Loop);
  return streamState == PA_STREAM_READY;
}

void PulseAudioOutput::Close()
{
  const PulseFunctions& pa = *Pulse();
  if (Loop)
    pa.pa_threaded_mainloop_stop(Loop);
  if (Stream) {
    pa.pa_stream_disconnect(Stream);
    pa.pa_stream_unref(Stream);
  }
  if (Context) {
    pa.pa_context_disconnect(Context);
    pa.pa_context_unref(Context);
  }
  if (Loop)
    pa.pa_threaded_mainloop_free(Loop);
}

void PulseAudioOutput::OnStateChanged(void* self)
{
  Pulse()->pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->Loop, 0);
}

void PulseAudioOutput::OnDone(pa_stream*, int, void* self)
{
  Pulse()->pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->Loop, 0);
}

void PulseAudioOutput::Await(pa_operation* operation)
{
  if (!operation)
    return;
  while (Pulse()->pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
    Pulse()->pa_threaded_mainloop_wait(Loop);
  Pulse()->pa_operation_unref(operation);
}

double PulseAudioOutput::LatencyMs()
{
  Wake();
  const PulseFunctions& pa = *Pulse();
  Locked locked(Loop);
  // The figure after the buffer is full again: a woken stream starts empty.
  Await(pa.pa_stream_update_timing_info(Stream, &PulseAudioOutput::OnDone, this));
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa.pa_stream_get_latency(Stream, &latency, &negative) < 0 || negative)
    return 0.0;
  return static_cast<double>(latency) / 1000.0;
}

void PulseAudioOutput::Wake()
{
  LastActiveMs = SteadyMs();
  if (Corked)
    Uncork();
}

void PulseAudioOutput::HoldAwake(bool held)
{
  Held = held;
  Wake();
}

void PulseAudioOutput::Uncork()
{
  const PulseFunctions& pa = *Pulse();
  Locked locked(Loop);
  if (!Corked)
    return;
  // The silence left in the buffer would only delay the note that wakes the stream.
  Await(pa.pa_stream_flush(Stream, &PulseAudioOutput::OnDone, this));
  Await(pa.pa_stream_cork(Stream, 0, &PulseAudioOutput::OnDone, this));
  Corked = false;
  // Until the buffer is filled again, the latency the server reports is not the one the run's
  // notes will meet.
  const std::uint64_t written = Writes;
  while (Writes == written && PA_STREAM_IS_GOOD(pa.pa_stream_get_state(Stream)))
    pa.pa_threaded_mainloop_wait(Loop);
}

void PulseAudioOutput::OnWrite(pa_stream*, std::size_t bytes, void* self)
{
  static_cast<PulseAudioOutput*>(self)->Write(bytes);
}

void PulseAudioOutput::Write(std::size_t bytes)
{
  if (!AskedPriority) {
    AskedPriority = true;
    AskRealTimePriority();
  }
  const PulseFunctions& pa = *Pulse();
  const double now = SteadyMs();
  if (QUAVORN_FLUID(fluid_synth_get_active_voice_count)(MySynth) > 0)
    LastActiveMs = now;
  else if (!Held && now - LastActiveMs > IdleMs) {
    // A wake that came meanwhile either sees Corked and uncorks, or is seen here.
    Corked = true;
    if (!Held && now - LastActiveMs > IdleMs) {
      // Corked from the loop's own thread; the server asks for nothing more until uncorked.
      pa.pa_operation_unref(pa.pa_stream_cork(Stream, 1, nullptr, nullptr));
      return;
    }
    Corked = false;
  }
  while (bytes >= FrameBytes) {
    void* data = nullptr;
    std::size_t size = bytes;
    if (pa.pa_stream_begin_write(Stream, &data, &size) < 0 || !data)
      return;
    const int frames = static_cast<int>(size / FrameBytes);
    auto* samples = static_cast<float*>(data);
    QUAVORN_FLUID(fluid_synth_write_float)(MySynth, frames, samples, 0, Channels, samples, 1, Channels);
    pa.pa_stream_write(Stream, data, static_cast<std::size_t>(frames) * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
    bytes -= static_cast<std::size_t>(frames) * FrameBytes;
  }
  ++Writes;
  pa.pa_threaded_mainloop_signal(Loop, 0);
}

void PulseAudioOutput::AskRealTimePriority()
{
  // A low real-time priority is enough to be run before every ordinary process; where the
  // system refuses it, a raised nice value still helps; where that is refused too, the sound
  // plays as it can.
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO) + 4;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) != 0)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -11);
}
