#include "synth/PulseAudioOutput.h"

#include "platform/DynamicLibrary.h"

#include <pulse/simple.h>

#include <vector>

namespace {

// The client library is opened at run time, like the synthesizer library: a machine without it
// falls back to the synthesizer's own drivers.
struct PulseFunctions {
  decltype(&pa_simple_new) New = nullptr;
  decltype(&pa_simple_write) Write = nullptr;
  decltype(&pa_simple_get_latency) Latency = nullptr;
  decltype(&pa_simple_free) Free = nullptr;
};

const PulseFunctions* Pulse()
{
  static const PulseFunctions functions = [] {
    PulseFunctions found;
    void* library = DynamicLibrary::Open({QStringLiteral("libpulse-simple.so.0")});
    if (!library)
      return found;
    found.New = reinterpret_cast<decltype(&pa_simple_new)>(DynamicLibrary::Function(library, "pa_simple_new"));
    found.Write = reinterpret_cast<decltype(&pa_simple_write)>(DynamicLibrary::Function(library, "pa_simple_write"));
    found.Latency =
        reinterpret_cast<decltype(&pa_simple_get_latency)>(DynamicLibrary::Function(library, "pa_simple_get_latency"));
    found.Free = reinterpret_cast<decltype(&pa_simple_free)>(DynamicLibrary::Function(library, "pa_simple_free"));
    return found;
  }();
  const bool complete = functions.New && functions.Write && functions.Latency && functions.Free;
  return complete ? &functions : nullptr;
}

constexpr int Channels = 2;
constexpr std::uint32_t FrameBytes = Channels * sizeof(float);

}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::Open(fluid_synth_t* synth, int sampleRate)
{
  const PulseFunctions* pulse = Pulse();
  if (!FluidsynthPresent() || !synth || !pulse || sampleRate <= 0)
    return nullptr;
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), Channels};
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(sampleRate) * TargetLatencyMs / 1000 * FrameBytes;
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = BlockFrames * FrameBytes;
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  pa_simple* stream =
      pulse->New(nullptr, "Quavorn", PA_STREAM_PLAYBACK, nullptr, "Song", &format, nullptr, &buffer, &error);
  if (!stream)
    return nullptr;
  return std::unique_ptr<PulseAudioOutput>(new PulseAudioOutput(synth, stream));
}

PulseAudioOutput::PulseAudioOutput(fluid_synth_t* synth, pa_simple* stream)
    : MySynth(synth)
    , Stream(stream)
    , Thread([this] { Render(); })
{
}

PulseAudioOutput::~PulseAudioOutput()
{
  // The thread waits at most one block for the server's room.
  Running = false;
  Thread.join();
  Pulse()->Free(Stream);
}

double PulseAudioOutput::LatencyMs() const
{
  int error = 0;
  const pa_usec_t latency = Pulse()->Latency(Stream, &error);
  return latency == static_cast<pa_usec_t>(-1) ? 0.0 : static_cast<double>(latency) / 1000.0;
}

void PulseAudioOutput::Render()
{
  std::vector<float> block(static_cast<std::size_t>(BlockFrames) * Channels);
  const auto write = QUAVORN_FLUID(fluid_synth_write_float);
  while (Running) {
    write(MySynth, BlockFrames, block.data(), 0, Channels, block.data(), 1, Channels);
    int error = 0;
    // A stream the server dropped ends the sound, not the program.
    if (Pulse()->Write(Stream, block.data(), block.size() * sizeof(float), &error) < 0)
      break;
  }
}
