#include "synth/FluidSynthInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include <fluidsynth.h>

// The synthesizer facade's costs, each beside its floor: the same work done with the bare
// library calls. Run with "--first-start facade" or "--first-start bare <SoundFont>", the
// program instead makes one synthesizer in its fresh process and prints the seconds it took.

// A library function looked up once, called directly afterwards.
#define BARE(function) reinterpret_cast<decltype(&function)>(dlsym(Library, #function))

namespace {

using Clock = std::chrono::steady_clock;

const char* const FirstStartFlag = "--first-start";
// The note every figure plays: middle of the staff, no accidental, a middle volume.
const int NotePosition = 7, NoteVolume = 8;

double SecondsSince(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Timed(const std::function<void()>& work)
{
  const auto start = Clock::now();
  work();
  return SecondsSince(start);
}

// Seconds to make one object; its destruction is not counted.
template <typename Made, typename... Arguments>
double CreationSeconds(const Arguments&... arguments)
{
  std::unique_ptr<Made> made;
  return Timed([&] { made = std::make_unique<Made>(arguments...); });
}

// Resident memory of this process in megabytes.
double ResidentMegabytes()
{
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A synthesizer made with the library's own calls as the facade makes its own, without audio
// driver: the same channel count, one SoundFont, channel 0 on its first preset.
class BareSynth {
public:
  explicit BareSynth(const QByteArray& soundFont)
      : Library(dlopen("libfluidsynth.so.3", RTLD_NOW))
  {
    Settings = BARE(new_fluid_settings)();
    BARE(fluid_settings_setint)(Settings, "synth.midi-channels", 32);
    Synth = BARE(new_fluid_synth)(Settings);
    BARE(fluid_synth_program_select)(Synth, 0, BARE(fluid_synth_sfload)(Synth, soundFont.constData(), 0), 0, 0);
  }
  ~BareSynth()
  {
    BARE(delete_fluid_synth)(Synth);
    BARE(delete_fluid_settings)(Settings);
  }
  BareSynth(const BareSynth&) = delete;
  BareSynth& operator=(const BareSynth&) = delete;

  void NoteOn(int key, int velocity) { NoteOnCall(Synth, 0, key, velocity); }
  // Ends the note and renders a second, so that the next note starts on an idle synthesizer.
  void Release(int key)
  {
    BARE(fluid_synth_noteoff)(Synth, 0, key);
    std::vector<float> samples(2 * 44100);
    BARE(fluid_synth_write_float)(Synth, 44100, samples.data(), 0, 2, samples.data(), 1, 2);
  }

private:
  void* Library;
  fluid_settings_t* Settings;
  fluid_synth_t* Synth;
  decltype(&fluid_synth_noteon) NoteOnCall = BARE(fluid_synth_noteon);
};

// Runs the facade's work and its floor in turn, once per iteration; each returns the seconds
// its timed part took. The facade's seconds are the figure; the floor's mean goes beside it,
// in milliseconds, with the ratio.
void AgainstFloor(benchmark::State& state, const std::function<double()>& facade, const std::function<double()>& floor)
{
  double facadeSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const double seconds = facade();
    floorSeconds += floor();
    facadeSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double unit = state.iterations() > 0 ? 1.0 / static_cast<double>(state.iterations()) : 0.0;
  state.counters["floor_ms"] = 1000.0 * floorSeconds * unit;
  state.counters["x_floor"] = floorSeconds > 0 ? facadeSeconds / floorSeconds : 0.0;
}

// The default SoundFont as the facade finds it in its SoundFonts folder.
QByteArray DefaultSoundFontFile()
{
  const FluidSynthInterface midiOutput(AudioOutput::Offline);
  return QFile::encodeName(midiOutput.GetSFont(0)->GetFolderItem());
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

// What the program asks the audio driver to buffer: the delay between a note-on and its sound
// reaching the device, whatever the CPU.
void OutputLatency(benchmark::State& state)
{
  FluidSynthInterface midiOutput(AudioOutput::Device);
  for (auto _ : state)
    benchmark::DoNotOptimize(midiOutput.OutputLatencyMs());
  state.counters["output_latency_ms"] = midiOutput.OutputLatencyMs();
  state.SetLabel(midiOutput.AudioIsSilent() ? "configured; no audio device opened here" : "configured");
}
BENCHMARK(OutputLatency)->Iterations(1);

// The CPU time of a note-on through the facade, from an idle synthesizer with the default
// SoundFont; floor: fluid_synth_noteon on a bare synthesizer.
void NoteOnCpuTime(benchmark::State& state)
{
  FluidSynthInterface midiOutput(AudioOutput::Offline);
  midiOutput.SelectSoundFont(midiOutput.GetSoundFontID(0));
  BareSynth bare(QFile::encodeName(midiOutput.GetSFont(0)->GetFolderItem()));
  const int key = FluidSynthInterface::CalculateMidiNotePos(NotePosition, 0);
  const int velocity = FluidSynthInterface::CalculateVelocity(NoteVolume);
  // Each synthesizer ends its note and renders a second right after its own note-on, so that
  // both start from an idle synthesizer and with the caches in the same state.
  AgainstFloor(
      state,
      [&] {
        const double seconds = Timed([&] { midiOutput.PlayNote(0, NotePosition, 0, NoteVolume); });
        midiOutput.StopNote(0, key);
        midiOutput.Render(44100);
        return seconds;
      },
      [&] {
        const double seconds = Timed([&] { bare.NoteOn(key, velocity); });
        bare.Release(key);
        return seconds;
      });
}
BENCHMARK(NoteOnCpuTime)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// A start-up after others in this process: the library and the SoundFont file are warm.
void WarmStartUp(benchmark::State& state)
{
  const QByteArray soundFont = DefaultSoundFontFile();
  AgainstFloor(
      state, [] { return CreationSeconds<FluidSynthInterface>(AudioOutput::Offline); },
      [&] { return CreationSeconds<BareSynth>(soundFont); });
}
BENCHMARK(WarmStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with the audio drivers tried in the program's order, as the program starts.
void WarmStartUpTryingDrivers(benchmark::State& state)
{
  for (auto _ : state)
    benchmark::DoNotOptimize(std::make_unique<FluidSynthInterface>(AudioOutput::Device));
}
BENCHMARK(WarmStartUpTryingDrivers)->Unit(benchmark::kMillisecond);

// The seconds one start-up took in a new process of this program; -1 when it failed.
double FirstStartInNewProcess(const QStringList& arguments)
{
  QProcess process;
  process.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(FirstStartFlag)} + arguments);
  if (!process.waitForFinished(-1) || process.exitCode() != 0)
    return -1;
  bool number = false;
  const double seconds = process.readAllStandardOutput().trimmed().split('\n').last().toDouble(&number);
  return number ? seconds : -1;
}

// The program's first start-up: a new process opens the library and reads the SoundFont for
// the first time; floor: the bare library opened and a synthesizer made in a new process.
void FirstStartUp(benchmark::State& state)
{
  const QString soundFont = QString::fromLocal8Bit(DefaultSoundFontFile());
  const auto checked = [&](double seconds) {
    if (seconds < 0)
      state.SkipWithError("a start-up process failed");
    return std::max(seconds, 0.0);
  };
  AgainstFloor(
      state, [&] { return checked(FirstStartInNewProcess({QStringLiteral("facade")})); },
      [&] {
        return checked(FirstStartInNewProcess({QStringLiteral("bare"), soundFont}));
      });
}
BENCHMARK(FirstStartUp)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The child's side of FirstStartUp.
int FirstStart(int argc, char** argv)
{
  const bool bare = argc > 2 && std::strcmp(argv[2], "bare") == 0;
  if (bare && argc < 4)
    return 2;
  const double seconds = bare ? CreationSeconds<BareSynth>(QByteArray(argv[3]))
                              : CreationSeconds<FluidSynthInterface>(AudioOutput::Offline);
  std::printf("%.9f\n", seconds);
  return 0;
}

}

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], FirstStartFlag) == 0)
    return FirstStart(argc, argv);
  // A SoundFonts folder of the benchmark's own, with the default SoundFont copied in; the
  // start-up processes use it too.
  QTemporaryDir dataHome;
  qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
