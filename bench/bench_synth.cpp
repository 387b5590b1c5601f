#include "synth/FluidSynthInterface.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Resident memory of this process in megabytes.
double ResidentMegabytes()
{
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs first, so that what start-up adds shows.
void MemoryAfterStartUp(benchmark::State& state)
{
  const double before = ResidentMegabytes();
  FluidSynthInterface midiOutput(AudioOutput::Device);
  for (auto _ : state)
    benchmark::DoNotOptimize(midiOutput.GetSoundFontUBound());
  state.counters["resident_MB"] = ResidentMegabytes();
  state.counters["added_by_synth_MB"] = ResidentMegabytes() - before;
}
BENCHMARK(MemoryAfterStartUp)->Iterations(1);

// From PlayNote to the first rendered sample that is not zero, with the default SoundFont.
void PlayNoteToSound(benchmark::State& state)
{
  FluidSynthInterface midiOutput(AudioOutput::Offline);
  midiOutput.SelectSoundFont(midiOutput.GetSoundFontID(0));
  long frames = 0;
  for (auto _ : state) {
    midiOutput.PlayNote(0, 7, 0, 8);
    long rendered = 0;
    for (bool sounding = false; !sounding && rendered < 44100; rendered += 64) {
      const std::vector<float> block = midiOutput.Render(64);
      for (std::size_t sample = 0; sample < block.size() && !sounding; sample += 2) {
        sounding = block[sample] != 0.0f || block[sample + 1] != 0.0f;
        frames = rendered + static_cast<long>(sample / 2);
      }
    }
    state.PauseTiming();
    midiOutput.StopNote(0, 7, 0);
    midiOutput.Render(44100);
    state.ResumeTiming();
  }
  state.counters["frames_to_sound"] = static_cast<double>(frames);
}
BENCHMARK(PlayNoteToSound)->Unit(benchmark::kMicrosecond);

// Creating the facade loads the default SoundFont from the SoundFonts folder.
void StartUp(benchmark::State& state)
{
  const auto output = state.range(0) == 0 ? AudioOutput::Offline : AudioOutput::Device;
  for (auto _ : state)
    benchmark::DoNotOptimize(std::make_unique<FluidSynthInterface>(output));
  state.SetLabel(output == AudioOutput::Offline ? "offline" : "trying the audio drivers");
}
BENCHMARK(StartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);
  // A SoundFonts folder of the benchmark's own, with the default SoundFont copied in.
  QTemporaryDir dataHome;
  qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
