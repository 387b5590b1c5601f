/*
 * Plays a synthesizer through a PulseAudio stream of its own, run by a threaded main loop. Open
 * needs Pulse() to have found the client library. Connect then starts the loop, makes the retry
 * time event and a context, and waits up to ConnectMs for a ready stream or a failed first try. On
 * the loop thread, the context and stream state callbacks move Ready, and OnWrite renders each
 * request straight into the stream's buffer. After a first success, Lost reports to ServerChanged
 * and arms RetryEvent; OnRetry then keeps the synthesizer going with RenderElapsed and reconnects.
 * Write corks the stream after RestAfterMs of inaudible output unless Held, and Uncork refills it
 * under the loop's lock.
 */
#include "synth/PulseAudioOutput.h"

#include "platform/DynamicLibrary.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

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
  X(pa_stream_cancel_write)                                                                                            \
  X(pa_stream_write)                                                                                                   \
  X(pa_stream_get_latency)                                                                                             \
  X(pa_stream_update_timing_info)                                                                                      \
  X(pa_stream_cork)                                                                                                    \
  X(pa_stream_flush)                                                                                                   \
  X(pa_stream_writable_size)                                                                                           \
  X(pa_operation_get_state)                                                                                            \
  X(pa_operation_unref)

// One pointer for each listed function, typed from its declaration in the PulseAudio header; each
// stays null until it is found.
struct PulseFunctions {
#define QUAVORN_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
  QUAVORN_PULSE_FUNCTIONS(QUAVORN_PULSE_MEMBER)
#undef QUAVORN_PULSE_MEMBER
};

// Looked up once, at the first call; null when the library cannot be opened or any one function is
// missing. Every other use dereferences the result, which holds only because Open has already seen
// it non-null.
const PulseFunctions* Pulse()
{
  static const std::pair<PulseFunctions, bool> functions = [] {
    PulseFunctions found;
    void* library = DynamicLibrary::Open({QStringLiteral("libpulse.so.0")});
    // Without the library every pointer stays null and the pair says incomplete.
    if (!library)
      return std::pair{found, false};
    // One missing function is enough to make the whole set unusable.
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
// Bytes in one interleaved stereo float frame: 2 × 4 = 8.
constexpr std::uint32_t FrameBytes = Channels * sizeof(float);

// Milliseconds on the steady clock, which changes to the wall clock do not move; used for idle,
// render and try timing.
double SteadyMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A moment on the clock of the main loop's time events.
timeval After(int ms)
{
  // Wall-clock time is used here because the loop's time events are given as timeval. For example,
  // tv_usec 900000 plus 250 ms gives 1150000 µs, so one second is carried and tv_usec becomes
  // 150000.
  timeval moment{};
  gettimeofday(&moment, nullptr);
  const long microseconds = moment.tv_usec + 1000L * ms;
  moment.tv_sec += microseconds / 1000000L;
  moment.tv_usec = microseconds % 1000000L;
  return moment;
}

bool Audible(const float* samples, std::size_t count)
{
  // Any single sample beyond AudibleLevel in magnitude makes the block audible.
  return std::any_of(samples, samples + count,
                     [](float sample) { return std::fabs(sample) > PulseAudioOutput::AudibleLevel; });
}

// The main loop's lock for one scope.
class Locked {
public:
  explicit Locked(pa_threaded_mainloop* loop)
      : Loop(loop)
  {
    // While locked, the loop thread runs no callback, so this thread may touch the context and
    // stream.
    Pulse()->pa_threaded_mainloop_lock(Loop);
  }
  ~Locked() { Pulse()->pa_threaded_mainloop_unlock(Loop); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

private:
  pa_threaded_mainloop* Loop;
};

}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::Open(fluid_synth_t* synth, int sampleRate,
                                                         ServerEvent serverChanged, int idleMs)
{
  // Null without the synthesizer library, a synthesizer, the PulseAudio library or a positive
  // rate; the caller then falls back to the library's drivers.
  if (!FluidsynthPresent() || !synth || !Pulse() || sampleRate <= 0)
    return nullptr;
  std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(synth, sampleRate, std::move(serverChanged), idleMs));
  // An output that does not reach a ready stream is destroyed here, and its destructor stops the
  // loop.
  return output->Connect() ? std::move(output) : nullptr;
}

PulseAudioOutput::PulseAudioOutput(fluid_synth_t* synth, int sampleRate, ServerEvent serverChanged, int idleMs)
    : MySynth(synth)
    , SampleRate(sampleRate)
    , ServerChanged(std::move(serverChanged))
    , RestAfterMs(idleMs)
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
  // The loop thread runs from here on, so everything below is done under its lock.
  if (!Loop || pa.pa_threaded_mainloop_start(Loop) < 0)
    return false;
  Locked locked(Loop);
  pa_mainloop_api* api = pa.pa_threaded_mainloop_get_api(Loop);
  // Made with no time, so the event stays unarmed until RetryLater sets it.
  RetryEvent = api->time_new(
      api, nullptr,
      [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        static_cast<PulseAudioOutput*>(self)->OnRetry();
      },
      this);
  StartContext();
  // The wait releases the lock and is woken by the state callbacks. The result is true only when
  // the stream is ready; a failed first try or ConnectMs passing gives false.
  return WaitUntil([this] { return Ready || FirstTryFailed; }, ConnectMs) && Ready;
}

void PulseAudioOutput::Close()
{
  // The loop is stopped first, so no callback runs while the connection is dropped without the
  // lock.
  if (Loop)
    Pulse()->pa_threaded_mainloop_stop(Loop);
  DropConnection();
  // Frees the time events with it.
  if (Loop)
    Pulse()->pa_threaded_mainloop_free(Loop);
}

void PulseAudioOutput::StartContext()
{
  const PulseFunctions& pa = *Pulse();
  // The try's start time lets OnRetry give up on a try that outlasts ConnectMs.
  TryStartMs = SteadyMs();
  Context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(Loop), "Quavorn");
  // Lost covers both cases: a failed first try ends Connect's wait, and a later failure schedules
  // a retry.
  if (!Context)
    return Lost();
  pa.pa_context_set_state_callback(
      Context, [](pa_context*, void* self) { static_cast<PulseAudioOutput*>(self)->OnContextState(); }, this);
  // No server of its own is started: a desktop without one plays through another output.
  if (pa.pa_context_connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    Lost();
}

void PulseAudioOutput::OnContextState()
{
  // Runs on the loop thread; the signal at the end wakes any WaitUntil, whatever the state.
  const pa_context_state_t state = Pulse()->pa_context_get_state(Context);
  if (state == PA_CONTEXT_READY)
    StartStream();
  else if (!PA_CONTEXT_IS_GOOD(state))
    Lost();
  Pulse()->pa_threaded_mainloop_signal(Loop, 0);
}

void PulseAudioOutput::StartStream()
{
  const PulseFunctions& pa = *Pulse();
  // Native-endian 32-bit floats, stereo, at the synthesizer's rate, so rendered samples go to the
  // server unconverted.
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(SampleRate), Channels};
  Stream = pa.pa_stream_new(Context, "Song", &format, nullptr);
  if (!Stream)
    return Lost();
  pa.pa_stream_set_state_callback(
      Stream, [](pa_stream*, void* self) { static_cast<PulseAudioOutput*>(self)->OnStreamState(); }, this);
  pa.pa_stream_set_write_callback(Stream, &PulseAudioOutput::OnWrite, this);
  // Frames are rounded down before being turned into bytes, so the size is always whole frames.
  // For example, 20 ms at 44100 Hz is 882 frames, which is 7056 bytes.
  const auto bytesOf = [this](int ms) { return static_cast<std::uint32_t>(SampleRate) * ms / 1000 * FrameBytes; };
  pa_buffer_attr buffer{};
  // The value -1 leaves maxlength, prebuf and fragsize to the server.
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = bytesOf(TargetLatencyMs);
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = bytesOf(RequestMs);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  // The flags let the server fit its buffering to tlength and keep timing data current for
  // pa_stream_get_latency.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_INTERPOLATE_TIMING);
  if (pa.pa_stream_connect_playback(Stream, nullptr, &buffer, flags, nullptr, nullptr) < 0)
    Lost();
}

void PulseAudioOutput::OnStreamState()
{
  const pa_stream_state_t state = Pulse()->pa_stream_get_state(Stream);
  // A newly ready stream is playing and uncorked.
  if (state == PA_STREAM_READY) {
    Ready = true;
    Corked = false;
    // The first ready is the connection that Open waits for, so only later ones count as the
    // server coming back.
    if (EverReady && ServerChanged)
      ServerChanged(true);
    EverReady = true;
  } else if (!PA_STREAM_IS_GOOD(state)) {
    Lost();
  }
  Pulse()->pa_threaded_mainloop_signal(Loop, 0);
}

void PulseAudioOutput::Lost()
{
  // Lost may be reached more than once per failure, from both the context and the stream; wasReady
  // makes the report and the clock reset happen once.
  const bool wasReady = Ready;
  Ready = false;
  Corked = false;
  Pulse()->pa_threaded_mainloop_signal(Loop, 0);
  // The first connection is not pressed: the library's own drivers are tried instead.
  if (!EverReady) {
    // No retry is armed; Connect's wait sees this flag and returns false.
    FirstTryFailed = true;
    return;
  }
  if (wasReady) {
    // RenderElapsed counts from the moment sound stopped being pulled.
    RenderedToMs = SteadyMs();
    if (ServerChanged)
      ServerChanged(false);
  }
  // Arming again only moves the one retry event, so repeated calls leave a single pending retry.
  RetryLater();
}

void PulseAudioOutput::RetryLater()
{
  const timeval retry = After(RetryMs);
  Pulse()->pa_threaded_mainloop_get_api(Loop)->time_restart(RetryEvent, &retry);
}

void PulseAudioOutput::DropConnection()
{
  const PulseFunctions& pa = *Pulse();
  // Cleared first, so that Write and Uncork stop using the stream.
  Ready = false;
  // Callbacks first: a connection dropped on purpose is not lost.
  if (Stream) {
    // Callbacks are cleared before disconnecting, so the disconnect's own state change does not
    // reach Lost.
    pa.pa_stream_set_state_callback(Stream, nullptr, nullptr);
    pa.pa_stream_set_write_callback(Stream, nullptr, nullptr);
    pa.pa_stream_disconnect(Stream);
    pa.pa_stream_unref(Stream);
    Stream = nullptr;
  }
  if (Context) {
    pa.pa_context_set_state_callback(Context, nullptr, nullptr);
    pa.pa_context_disconnect(Context);
    pa.pa_context_unref(Context);
    Context = nullptr;
  }
}

void PulseAudioOutput::OnRetry()
{
  // Reached when the stream is ready: the event is not armed again, so retries stop until the next
  // loss.
  if (Ready)
    return;
  // While no stream pulls sound, the synthesizer is rendered into Scratch and the output thrown
  // away, so its notes and sample clock keep pace with real time.
  RenderElapsed();
  const PulseFunctions& pa = *Pulse();
  // A try still on its way is given its time; a server that takes a connection and then says
  // nothing is not.
  const bool tryGoesOn = Context && PA_CONTEXT_IS_GOOD(pa.pa_context_get_state(Context)) &&
                         (!Stream || PA_STREAM_IS_GOOD(pa.pa_stream_get_state(Stream))) &&
                         SteadyMs() - TryStartMs < ConnectMs;
  // Otherwise the current try is kept and looked at again on the next retry.
  if (!tryGoesOn) {
    DropConnection();
    StartContext();
  }
  RetryLater();
}

void PulseAudioOutput::RenderElapsed()
{
  const double now = SteadyMs();
  // For example, 50 ms at 44100 Hz gives 2205 frames. RenderedToMs advances by whole frames only,
  // so a leftover fraction of a frame carries over to the next call.
  const auto frames = static_cast<int>((now - RenderedToMs) * SampleRate / 1000.0);
  if (frames <= 0)
    return;
  Scratch.resize(static_cast<std::size_t>(frames) * Channels);
  // Left and right are interleaved into one buffer: offsets 0 and 1, stride Channels.
  QUAVORN_FLUID(fluid_synth_write_float)(MySynth, frames, Scratch.data(), 0, Channels, Scratch.data(), 1, Channels);
  RenderedToMs += frames * 1000.0 / SampleRate;
}

// Must be called with the loop locked: pa_threaded_mainloop_wait releases the lock and takes it
// back when signalled.
bool PulseAudioOutput::WaitUntil(const std::function<bool()>& done, int boundMs)
{
  const PulseFunctions& pa = *Pulse();
  if (done())
    return true;
  // Bound lives on this stack; its event is freed before the return, so the callback never sees it
  // gone.
  struct Bound {
    pa_threaded_mainloop* Loop;
    bool Passed;
  } bound{Loop, false};
  pa_mainloop_api* api = pa.pa_threaded_mainloop_get_api(Loop);
  const timeval deadline = After(boundMs);
  pa_time_event* event = api->time_new(
      api, &deadline,
      [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        auto* bound = static_cast<Bound*>(data);
        bound->Passed = true;
        Pulse()->pa_threaded_mainloop_signal(bound->Loop, 0);
      },
      &bound);
  // Each signal from a callback or from the deadline event wakes the loop once to test again.
  while (!done() && !bound.Passed)
    pa.pa_threaded_mainloop_wait(Loop);
  api->time_free(event);
  // done() is read once more, so a condition met just at the deadline still counts.
  return done();
}

void PulseAudioOutput::OnDone(pa_stream*, int, void* self)
{
  // Only wakes waiters; Await reads the operation's state itself.
  Pulse()->pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->Loop, 0);
}

void PulseAudioOutput::Await(pa_operation* operation)
{
  // A request that could not be sent returns at once.
  if (!operation)
    return;
  WaitUntil([operation] { return Pulse()->pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
  Pulse()->pa_operation_unref(operation);
}

double PulseAudioOutput::LatencyMs()
{
  // Wake runs before the lock is taken, because Uncork takes the lock itself.
  Wake();
  const PulseFunctions& pa = *Pulse();
  Locked locked(Loop);
  if (!Ready)
    return 0.0;
  // The figure after the buffer is full again: a woken stream starts empty.
  Await(pa.pa_stream_update_timing_info(Stream, &PulseAudioOutput::OnDone, this));
  pa_usec_t latency = 0;
  int negative = 0;
  // Ready is checked again, since the wait released the lock and the stream may have been lost
  // meanwhile.
  if (!Ready || pa.pa_stream_get_latency(Stream, &latency, &negative) < 0 || negative)
    return 0.0;
  // The library reports microseconds.
  return static_cast<double>(latency) / 1000.0;
}

void PulseAudioOutput::Wake()
{
  // Restarts the idle count, so Write does not cork again at once.
  LastActiveMs = SteadyMs();
  if (Corked)
    Uncork();
}

void PulseAudioOutput::HoldAwake(bool held)
{
  // Held stops Write from corking; the Wake also uncorks a stream that is already resting.
  Held = held;
  Wake();
}

void PulseAudioOutput::Uncork()
{
  const PulseFunctions& pa = *Pulse();
  Locked locked(Loop);
  // Corked and Ready are checked again under the lock, since the loop thread may have changed
  // them.
  if (!Corked || !Ready)
    return;
  // The silence left in the buffer would only delay the note that wakes the stream.
  Await(pa.pa_stream_flush(Stream, &PulseAudioOutput::OnDone, this));
  if (Ready)
    Await(pa.pa_stream_cork(Stream, 0, &PulseAudioOutput::OnDone, this));
  // Cleared even when the stream was lost during the waits; a new stream starts uncorked anyway.
  Corked = false;
  if (!Ready)
    return;
  // The number of finished requests; the wait below ends when one more is done or the stream is
  // lost.
  const std::uint64_t written = Writes;
  // Bytes the server asked for and never got: it asks for nothing more until it has them.
  const std::size_t owed = pa.pa_stream_writable_size(Stream);
  // The value -1 is the library's error result; less than one frame is not worth a write.
  if (owed != static_cast<std::size_t>(-1) && owed >= FrameBytes)
    Write(owed);
  // Until the buffer is filled again, the latency the server reports is not the one the run's
  // notes will meet.
  WaitUntil([&] { return Writes != written || !Ready; });
}

void PulseAudioOutput::OnWrite(pa_stream*, std::size_t bytes, void* self)
{
  auto* output = static_cast<PulseAudioOutput*>(self);
  // Asked on the first request, which runs on the loop thread, so that is the thread raised.
  if (!output->AskedPriority) {
    output->AskedPriority = true;
    AskRealTimePriority();
  }
  output->Write(bytes);
}

void PulseAudioOutput::Write(std::size_t bytes)
{
  const PulseFunctions& pa = *Pulse();
  // Whether sound is active is read from the sound itself: asking the synthesizer takes its lock,
  // which a SoundFont being loaded holds for as long as the load lasts.
  bool audible = false;
  while (bytes >= FrameBytes) {
    void* data = nullptr;
    std::size_t size = bytes;
    if (pa.pa_stream_begin_write(Stream, &data, &size) < 0 || !data)
      return;
    // The server may lend a smaller buffer than asked. For example, with 7056 bytes asked and 4096
    // lent, 512 frames are written and 2960 bytes are left for the next pass.
    const std::size_t frames = std::min(size, bytes) / FrameBytes;
    if (frames == 0) {
      pa.pa_stream_cancel_write(Stream);
      return;
    }
    auto* samples = static_cast<float*>(data);
    QUAVORN_FLUID(fluid_synth_write_float)
    (MySynth, static_cast<int>(frames), samples, 0, Channels, samples, 1, Channels);
    audible = audible || Audible(samples, frames * Channels);
    // A stream that takes no more is failing: its state callback says so and the connection is
    // made again.
    if (pa.pa_stream_write(Stream, data, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
      return;
    bytes -= frames * FrameBytes;
  }
  // Counts a request fully answered and wakes Uncork's wait.
  ++Writes;
  pa.pa_threaded_mainloop_signal(Loop, 0);
  const double now = SteadyMs();
  if (audible) {
    // Sound is active, so the idle count starts over.
    LastActiveMs = now;
    return;
  }
  if (Corked || !MayRest(now))
    return;
  // A wake that came meanwhile either sees Corked and uncorks, or is seen here.
  Corked = true;
  if (!MayRest(now)) {
    Corked = false;
    return;
  }
  // Every byte asked for is written first: a request left unanswered is never asked again.
  pa_operation* cork = pa.pa_stream_cork(Stream, 1, nullptr, nullptr);
  if (cork)
    pa.pa_operation_unref(cork);
  else
    Corked = false;
}

bool PulseAudioOutput::MayRest(double nowMs) const
{
  // For example, with RestAfterMs at 1000, a stream last audible 500 ms ago keeps playing.
  return !Held && nowMs - LastActiveMs > RestAfterMs;
}

void PulseAudioOutput::AskRealTimePriority()
{
  // A low real-time priority is enough to be run before every ordinary process; where the
  // system refuses it, a raised nice value still helps; where that is refused too, the sound
  // plays as it can.
  sched_param priority{};
  // The lowest FIFO priority plus 4.
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO) + 4;
  // On Linux, setpriority with a thread ID changes only that thread's nice value.
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) != 0)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -11);
}
