#include "transport/PlaybackSoundRig.h"
#include "transport/Onsets.h"

#include "synth/FluidSequencer.h"
#include "transport/TBPlayback.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <malloc.h>
#include <vector>

// Playback with its real parts: the program's pictures, the score view shown on Qt's offscreen
// platform, the synthesizer with the default SoundFont rendered offline in step with the clock.
// Each figure stands beside a floor, the bare library or Qt doing the same work.
namespace {

double SteadyMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuMs()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double share)
{
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Onsets of stand-alone notes at a tempo with three speed marks, against their due times.
void BM_OnsetErrorRendered(benchmark::State& state)
{
  const auto tempo = static_cast<std::int32_t>(state.range(0));
  double error = 0, floor = 0;
  for (auto _ : state) {
    PlaybackSoundRig rig;
    rig.Song().BeatsPerMinute = tempo;
    rig.StandAloneNotes(40);
    rig.Song().EditBookmark(*rig.ChordAt(10), std::min(tempo * 3 / 2, 9999));
    rig.Song().EditBookmark(*rig.ChordAt(20), tempo * 7 / 10);
    rig.Song().EditBookmark(*rig.ChordAt(30), tempo * 6 / 5);
    rig.Notes.Forward = &rig.Output;
    rig.Play(rig.Notes);
    rig.RunToEnd();
    rig.Record(500);
    const auto due = rig.Notes.OnTimes();
    error = Onsets::LargestGridError(due, Onsets::Aligned(rig.Left, PlaybackSoundRig::SampleRate));

    // The floor: the same due times straight to the library's sequencer, rounded to its ticks.
    PlaybackSoundRig bare;
    FluidSequencer& sequencer = *bare.MidiOutput.Sequencer();
    const unsigned int start = sequencer.Tick() + 35;
    for (std::size_t i = 0; i < due.size(); ++i) {
      const auto tick = start + static_cast<unsigned int>(std::lround(due[i] - due[0]));
      sequencer.NoteOnAt(tick, PlaybackSoundRig::Car, 60, 26);
      sequencer.NoteOffAt(tick + static_cast<unsigned int>((due.size() > i + 1 ? due[i + 1] - due[i] : 500) / 2),
                          PlaybackSoundRig::Car, 60);
    }
    bare.Record(due.back() - due.front() + 1000);
    floor = Onsets::LargestGridError(due, Onsets::Aligned(bare.Left, PlaybackSoundRig::SampleRate));
  }
  state.counters["max_error_ms"] = error;
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? error / floor : 0;
}
BENCHMARK(BM_OnsetErrorRendered)->Arg(60)->Arg(300)->Arg(600)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of a playing song: a 20 ms precise timer that copies a view-sized picture out of a
// strip, paints a sprite on it and repaints the widget.
struct BareFrames {
  BareFrames() : Strip(1130, 377, QImage::Format_RGB32), Sprite(40, 42, QImage::Format_ARGB32)
  {
    Strip.fill(0xFFC8E8E0);
    Sprite.fill(0xFF804020);
    Widget.setFixedSize(960, 377);
    Widget.show();
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Frame(); });
  }
  void Frame()
  {
    QPainter strip(&Strip);
    strip.drawImage(515 + Shift % 60, 8, Sprite);
    strip.end();
    Screen = Strip.copy(Shift++ % 170, 0, 960, 377);
    Widget.update();
  }

  QImage Strip, Sprite, Screen;
  QWidget Widget;
  QTimer Timer;
  int Shift = 0;
};

// The share of one core the process used while the event loop ran for that long.
double CpuShare(int milliseconds)
{
  const double wall = SteadyMs(), cpu = ProcessCpuMs();
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  return (ProcessCpuMs() - cpu) / (SteadyMs() - wall);
}

// Ten seconds of a song at 300 bpm with the real frame timer and clock; the synthesizer's own
// rendering is its audio thread's and not counted.
void BM_PlaybackCpu(benchmark::State& state)
{
  double share = 0, floor = 0;
  for (auto _ : state) {
    PlaybackRig rig;
    rig.LengthenTo(100);
    rig.FillColumns();
    rig.View.show();
    FluidSynthInterface synth(AudioOutput::Offline);
    SequencerNoteOutput output(synth.Sequencer());
    PlaybackTies ties{rig.Slot, rig.View, rig.Sprites, rig.ToolBar, [](int) { return false; }, [](bool) {}};
    TBPlayback playback(ties, output);
    playback.Run();
    share = CpuShare(10000);
    if (!playback.IsRunning())
      state.SkipWithError("the song ended before ten seconds");
    playback.StopNow();

    BareFrames bare;
    bare.Timer.start(20);
    floor = CpuShare(10000);
  }
  state.counters["cpu_percent"] = 100 * share;
  state.counters["floor_percent"] = 100 * floor;
  state.counters["ratio"] = floor > 0 ? share / floor : 0;
}
BENCHMARK(BM_PlaybackCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame's work, the catch-up, the strip, the character and the repaint on screen, timed
// frame by frame over a song at 300 bpm.
void BM_FrameWork(benchmark::State& state)
{
  std::vector<double> frames, bareFrames;
  for (auto _ : state) {
    PlaybackRig rig;
    rig.LengthenTo(400);
    for (int column = 0; column < 400; ++column)
      for (int note = 0; note < 6; ++note)
        rig.AddNote(column, (column + note) % 19, (column * 7 + note * 3) % 17, note % 3 - 1);
    rig.View.show();
    rig.Play();
    for (int frame = 0; frame < 2000 && rig.Playback->IsRunning(); ++frame) {
      const double start = SteadyMs();
      rig.NextFrame();
      rig.View.repaint();
      frames.push_back(SteadyMs() - start);
    }
    BareFrames bare;
    for (int frame = 0; frame < 2000; ++frame) {
      const double start = SteadyMs();
      bare.Frame();
      bare.Widget.repaint();
      bareFrames.push_back(SteadyMs() - start);
    }
  }
  state.counters["p50_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["floor_p95_ms"] = Percentile(bareFrames, 0.95);
  state.counters["ratio"] = Percentile(frames, 0.95) / Percentile(bareFrames, 0.95);
}
BENCHMARK(BM_FrameWork)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap in use after 2000 frames of a 100,000-column song at 1000 bpm, against before them.
void BM_HeapGrowth(benchmark::State& state)
{
  double growth = 0;
  for (auto _ : state) {
    PlaybackSoundRig rig;
    rig.Keep = false;
    rig.Song().BeatsPerMinute = 1000;
    rig.LengthenTo(100000);
    rig.FillColumns();
    rig.Play(rig.Output);
    rig.RunFor(6000);
    const auto before = mallinfo2().uordblks;
    rig.RunFor(2000 * TBPlayback::FrameMs);
    growth = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
  }
  state.counters["heap_growth_bytes"] = growth;
}
BENCHMARK(BM_HeapGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The most voices sounding at once at 1000 bpm with every instrument held and playing a preset
// that sustains while its key is down, over columns of six notes that strike every key of
// every instrument in turn.
void BM_PeakVoices(benchmark::State& state)
{
  int peak = 0;
  for (auto _ : state) {
    PlaybackSoundRig rig;
    rig.Keep = false;
    rig.Song().BeatsPerMinute = 1000;
    rig.Hold.fill(true);
    const AddedSoundFont sustaining = rig.MidiOutput.AddSoundFont(TestSoundFont("Tiny.sf2"));
    for (int channel = 0; channel < SongConstants::Instruments; ++channel)
      rig.MidiOutput.SetProgram(channel, static_cast<unsigned>(sustaining.ID), 0, 0);
    rig.LengthenTo(330);
    int strike = 0;
    for (int column = 0; column < 330; ++column)
      for (int note = 0; note < 6; ++note, ++strike)
        rig.AddNote(column, strike % 19, strike / 19 % 17, strike / (19 * 17) % 3 - 1);
    rig.Play(rig.Output);
    while (rig.Playback->IsRunning()) {
      rig.NextFrame();
      peak = std::max(peak, rig.MidiOutput.ActiveVoiceCount());
    }
  }
  state.counters["peak_voices"] = peak;
  state.counters["polyphony"] = FluidSynthInterface::Polyphony;
}
BENCHMARK(BM_PeakVoices)->Iterations(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
