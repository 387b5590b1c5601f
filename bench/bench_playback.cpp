#include "transport/PlaybackSoundRig.h"

#include "common/NoteMapping.h"
#include "synth/FluidSynthInterface.h"
#include "transport/TBPlayback.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <malloc.h>
#include <map>
#include <thread>
#include <vector>

#include <unistd.h>

// Playback as a user hears it, recorded from the sound server, and its frame work with the
// program's real pictures on Qt's offscreen platform. Each figure stands beside a floor, the
// bare library, its command-line player or Qt doing the same work.
namespace {

double SteadyMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> values, double share)
{
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Songs played by the built program under a private X server and PulseAudio server, as a user
// runs it, recorded from the server's null sink (bench/playback_run.sh); each beside FluidSynth's
// command-line player playing the same notes from a MIDI file through its PulseAudio driver.
constexpr int SampleRate = 44100;
// 600 bpm: a note and a mute mark in turn, so each note rings one column and the next starts
// from near silence.
constexpr int Tempo = 600;
constexpr double StepMs = 60000.0 / Tempo;
constexpr double NoteIntervalMs = 2 * StepMs;
constexpr int CarChannel = 13;
constexpr int NotePosition = 1;
constexpr int Volume = 12;
constexpr int FloorPeriodFrames = 512;
// How long the long run lasts; --long makes it three minutes.
int LongRunSeconds = 30;

const QTemporaryDir& Folder()
{
  static const QTemporaryDir folder;
  return folder;
}

QString InFolder(const QString& name)
{
  return Folder().filePath(name);
}

QString WriteSong(int notes)
{
  const QString path = InFolder(QStringLiteral("Beat%1.qvn").arg(notes));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return {};
  QTextStream out(&file);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
      << "<QuavornSong tempo=\"" << Tempo << "\" soundfont=\"TumboOriginal\" measure=\"4\">\n";
  const char letter = static_cast<char>('a' + NotePosition);
  for (int i = 0; i < notes; ++i)
    out << "<chord volume=\"" << Volume << "\"><car>" << letter << "</car></chord>\n"
        << "<chord volume=\"" << Volume << "\"><xcar>" << letter << "</xcar></chord>\n";
  out << "</QuavornSong>\n";
  return path;
}

// The same notes as a one-track MIDI file: a note-on every second beat, its note-off a beat on.
QString WriteMidi(int notes)
{
  constexpr int Division = 480;
  std::string track;
  const auto delta = [&track](std::uint32_t ticks) {
    std::string bytes(1, static_cast<char>(ticks & 0x7F));
    while (ticks >>= 7)
      bytes.insert(bytes.begin(), static_cast<char>(0x80 | (ticks & 0x7F)));
    track += bytes;
  };
  const auto event = [&track](std::initializer_list<int> bytes) {
    for (const int b : bytes)
      track += static_cast<char>(b);
  };
  const int usPerBeat = 60000000 / Tempo;
  delta(0);
  event({0xFF, 0x51, 3, usPerBeat >> 16, (usPerBeat >> 8) & 0xFF, usPerBeat & 0xFF});
  delta(0);
  event({0xC0 | CarChannel, CarChannel});
  const int key = NoteMapping::KeyOf(NotePosition, 0);
  const int velocity = NoteMapping::VelocityOf(Volume);
  // A second of run-in: the player starts the file as it opens its driver, and a note played
  // before the stream runs steadily would move the grid.
  constexpr int RunInBeats = Tempo / 60;
  for (int i = 0; i < notes; ++i) {
    delta(i == 0 ? RunInBeats * Division : Division);
    event({0x90 | CarChannel, key, velocity});
    delta(Division);
    event({0x80 | CarChannel, key, 0});
  }
  delta(Division);
  event({0xFF, 0x2F, 0});
  std::string file = "MThd";
  const auto word = [&file](std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
      file += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  word(6, 4);
  word(0, 2);
  word(1, 2);
  word(Division, 2);
  file += "MTrk";
  word(static_cast<std::uint32_t>(track.size()), 4);
  file += track;
  const QString path = InFolder(QStringLiteral("Beat%1.mid").arg(notes));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(file.data(), static_cast<qint64>(file.size())) < 0)
    return {};
  return path;
}

// The built program, or another build of it named by QUAVORN_BENCH_PROGRAM, to compare with.
QString Program()
{
  return qEnvironmentVariableIsSet("QUAVORN_BENCH_PROGRAM") ? qEnvironmentVariable("QUAVORN_BENCH_PROGRAM")
                                                            : QStringLiteral(QUAVORN_PROGRAM);
}

QString FloorPlayer()
{
  return QStringLiteral("fluidsynth:%1:%2/Resources/TumboOriginal.sf2")
      .arg(FloorPeriodFrames)
      .arg(QStringLiteral(QUAVORN_BUILD_DIR));
}

// One run of playback_run.sh; its "name value" lines.
std::map<std::string, double> Session(const QString& kind, const QString& player, const QString& file, double seconds,
                                      int busy, int bufferMs, const QString& recording,
                                      const std::map<QString, QString>& settings = {})
{
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("FIRST_SOUND"),
                     QCoreApplication::applicationFilePath() + QStringLiteral(" --first-sound"));
  for (const auto& [name, value] : settings)
    environment.insert(name, value);
  run.setProcessEnvironment(environment);
  run.start(
      QStringLiteral(QUAVORN_BENCH_DIR "/playback_run.sh"),
      {kind, player, file, QString::number(seconds), QString::number(busy), QString::number(bufferMs), recording});
  run.waitForFinished(static_cast<int>(seconds * 1000) + 120000);
  std::map<std::string, double> values;
  for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2)
      values[parts[0].toStdString()] = parts[1].toDouble();
    else if (line.startsWith("FAILED"))
      qWarning("%s", line.constData());
  }
  return values;
}

std::vector<double> ReadRecording(const QString& path)
{
  QFile file(path);
  std::vector<double> samples;
  if (!file.open(QIODevice::ReadOnly))
    return samples;
  const QByteArray bytes = file.readAll();
  samples.resize(static_cast<std::size_t>(bytes.size()) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::int16_t value = 0;
    std::memcpy(&value, bytes.constData() + 2 * i, 2);
    samples[i] = std::abs(static_cast<double>(value)) / 32768.0;
  }
  return samples;
}

struct Heard {
  int Notes = 0;
  int Dropouts = 0;
  double DropoutMs = 0;
  double MedianErrorMs = 0;
  double MaxErrorMs = 0;
};

// Onsets: the first sample above a quarter of the loudest, followed within 10 ms by one above
// half of it, after 20 ms all below a quarter (a note's tail stays above a hundredth here, so
// silence cannot be the sign). Errors against the grid from the first onset. Dropouts: runs of
// exact digital silence of 2 ms or more in the first 80 ms of a note, where the sound never rests.
Heard Listen(const std::vector<double>& a, double intervalMs)
{
  Heard heard;
  const double peak = a.empty() ? 0 : *std::max_element(a.begin(), a.end());
  if (peak <= 0)
    return heard;
  const double high = peak / 2, low = peak / 4;
  constexpr std::size_t Block = SampleRate / 1000;
  std::vector<std::size_t> onsets;
  int quietBlocks = 20;
  bool armed = true;
  constexpr std::size_t None = SIZE_MAX;
  std::size_t candidate = None;
  for (std::size_t b = 0; b < a.size(); b += Block) {
    const std::size_t end = std::min(a.size(), b + Block);
    for (std::size_t i = b; armed && i < end; ++i) {
      if (a[i] >= low && candidate == None)
        candidate = i;
      if (a[i] >= high) {
        onsets.push_back(candidate);
        armed = false;
        candidate = None;
      }
    }
    if (candidate != None && end > candidate + 10 * Block)
      candidate = None;
    const bool quiet = *std::max_element(a.begin() + static_cast<std::ptrdiff_t>(b),
                                         a.begin() + static_cast<std::ptrdiff_t>(end)) < low;
    quietBlocks = quiet ? quietBlocks + 1 : 0;
    armed = armed || quietBlocks >= 20;
  }
  std::vector<double> errors;
  for (std::size_t k = 0; k < onsets.size(); ++k) {
    const double ms = 1000.0 * static_cast<double>(onsets[k] - onsets[0]) / SampleRate;
    errors.push_back(std::abs(ms - static_cast<double>(k) * intervalMs));
    std::size_t run = 0;
    const std::size_t until = std::min(a.size(), onsets[k] + SampleRate * 80 / 1000);
    for (std::size_t i = onsets[k]; i <= until; ++i) {
      if (i < until && a[i] == 0) {
        ++run;
        continue;
      }
      if (run >= SampleRate * 2 / 1000) {
        ++heard.Dropouts;
        heard.DropoutMs += 1000.0 * static_cast<double>(run) / SampleRate;
      }
      run = 0;
    }
  }
  heard.Notes = static_cast<int>(onsets.size());
  if (!errors.empty()) {
    heard.MedianErrorMs = Percentile(errors, 0.5);
    heard.MaxErrorMs = *std::max_element(errors.begin(), errors.end());
  }
  return heard;
}

// What was heard of a song of so many notes played by the program.
void CountHeard(benchmark::State& state, const Heard& heard, int notes)
{
  if (heard.Notes == 0)
    state.SkipWithError("nothing was heard from the program");
  state.counters["notes_expected"] = notes;
  state.counters["notes"] = heard.Notes;
  state.counters["dropouts"] = heard.Dropouts;
  state.counters["dropout_ms"] = heard.DropoutMs;
  state.counters["median_err_ms"] = heard.MedianErrorMs;
  state.counters["max_err_ms"] = heard.MaxErrorMs;
}

// A song of so many notes played by the program and by the floor, with busy loops and a server
// buffer, each figure beside the floor's.
void PlayRecorded(benchmark::State& state, int notes, int busy, int bufferMs)
{
  const QString song = WriteSong(notes), midi = WriteMidi(notes);
  const QString recording = InFolder(QStringLiteral("recorded.raw"));
  const double songMs = notes * NoteIntervalMs;
  std::map<std::string, double> run, floorRun;
  Heard heard, floor;
  for (auto _ : state) {
    // The program's run-in (the character's first steps and the server's buffer) comes first.
    run = Session(QStringLiteral("play"), Program(), song, songMs / 1000 + 1, busy, bufferMs, recording);
    heard = Listen(ReadRecording(recording), NoteIntervalMs);
    floorRun = Session(QStringLiteral("play"), FloorPlayer(), midi, songMs / 1000 + 1.5, busy, bufferMs, recording);
    floor = Listen(ReadRecording(recording), NoteIntervalMs);
    state.SetIterationTime(run["wall_ms"] / 1000);
  }
  CountHeard(state, heard, notes);
  const auto cpu = [](std::map<std::string, double>& figures) {
    return figures["wall_ms"] > 0 ? 100 * figures["cpu_ms"] / figures["wall_ms"] : 0;
  };
  state.counters["floor_notes"] = floor.Notes;
  state.counters["floor_dropouts"] = floor.Dropouts;
  state.counters["floor_median_err_ms"] = floor.MedianErrorMs;
  state.counters["floor_max_err_ms"] = floor.MaxErrorMs;
  state.counters["cpu_percent"] = cpu(run);
  state.counters["floor_cpu_percent"] = cpu(floorRun);
  state.counters["buffer_ms"] = run["buffer_ms"];
  state.counters["floor_buffer_ms"] = floorRun["buffer_ms"];
  state.counters["busy_loops"] = busy;
  state.counters["load"] = run["load"];
}

void BM_Quiet(benchmark::State& state)
{
  PlayRecorded(state, 40, 0, 0);
}
BENCHMARK(BM_Quiet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// As many busy processes as cores.
void BM_BusyMachine(benchmark::State& state)
{
  PlayRecorded(state, 40, static_cast<int>(std::thread::hardware_concurrency()), 0);
}
BENCHMARK(BM_BusyMachine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The server grants the stream 150 ms of buffer.
void BM_LargeServerBuffer(benchmark::State& state)
{
  PlayRecorded(state, 40, 0, 150);
}
BENCHMARK(BM_LargeServerBuffer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Drift: the largest error late in a long run, with the large buffer.
void BM_LongRun(benchmark::State& state)
{
  PlayRecorded(state, static_cast<int>(LongRunSeconds * 1000 / NoteIntervalMs), 0, 150);
}
BENCHMARK(BM_LongRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A General MIDI SoundFont as a user adds one: the system's when installed (fluid-soundfont-gm,
// 148 MB), else one of as many megabytes of samples written by our generator.
QString LargeSoundFont()
{
  const QString system = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
  if (QFile::exists(system))
    return system;
  const QString made = InFolder(QStringLiteral("Large.sf2"));
  QProcess::execute(QStringLiteral(QUAVORN_BUILD_DIR "/tools/soundfont/quavorn_soundfont_generator"),
                    {QStringLiteral("--large"), QStringLiteral("148"), made});
  return made;
}

// SoundFonts > Add SoundFont of a large SoundFont two seconds into a song: the notes played
// around it, and how long the program held the file open.
void BM_AddSoundFontWhilePlaying(benchmark::State& state)
{
  constexpr int Notes = 60;
  const QString song = WriteSong(Notes);
  const QString recording = InFolder(QStringLiteral("recorded.raw"));
  const QString soundFont = LargeSoundFont();
  std::map<std::string, double> run;
  Heard heard;
  for (auto _ : state) {
    run = Session(QStringLiteral("play"), Program(), song, Notes * NoteIntervalMs / 1000 + 1, 0, 0, recording,
                  {{QStringLiteral("ADD_SOUNDFONT"), soundFont}, {QStringLiteral("ADD_AFTER"), QStringLiteral("2")}});
    heard = Listen(ReadRecording(recording), NoteIntervalMs);
    state.SetIterationTime(run["wall_ms"] / 1000);
  }
  CountHeard(state, heard, Notes);
  state.counters["soundfont_mb"] = static_cast<double>(QFileInfo(soundFont).size()) / (1 << 20);
  state.counters["add_ms"] = run["add_ms"];
  state.counters["added"] = run["added"];
}
BENCHMARK(BM_AddSoundFontWhilePlaying)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window open and nothing played, every thread of the process; beside the player with its
// driver open and nothing played.
void BM_IdleWindow(benchmark::State& state)
{
  std::map<std::string, double> run, floorRun;
  const QString song = WriteSong(4);
  for (auto _ : state) {
    run = Session(QStringLiteral("idle"), Program(), song, 10, 0, 0, {});
    floorRun = Session(QStringLiteral("idle"), FloorPlayer(), {}, 10, 0, 0, {});
    state.SetIterationTime(run["wall_ms"] / 1000);
  }
  state.counters["cpu_percent"] = run["wall_ms"] > 0 ? 100 * run["cpu_ms"] / run["wall_ms"] : 0;
  state.counters["floor_cpu_percent"] = floorRun["wall_ms"] > 0 ? 100 * floorRun["cpu_ms"] / floorRun["wall_ms"] : 0;
  state.counters["load"] = run["load"];
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// From a note to its sound at the server, first after a rest, then right after: the program's
// synthesizer and output alone playing a note for a line read, beside a noteon typed to the
// player's shell (the recorder's 2 ms fragments count in both); and a note clicked into the
// program's staff, an upper bound (xdotool's own start and the click's way through X count).
void BM_NoteToSound(benchmark::State& state)
{
  std::map<std::string, double> run, output, floorRun;
  const QString song = WriteSong(4);
  for (auto _ : state) {
    run = Session(QStringLiteral("preview"), Program(), song, 0, 0, 0, {});
    output =
        Session(QStringLiteral("preview"),
                QStringLiteral("synth:") + QCoreApplication::applicationFilePath() + QStringLiteral(" --play-notes"),
                {}, 0, 0, 0, {});
    floorRun = Session(QStringLiteral("preview"), FloorPlayer(), {}, 0, 0, 0, {});
    state.SetIterationTime(run["rested_ms"] / 1000);
  }
  state.counters["rested_ms"] = run["rested_ms"];
  state.counters["awake_ms"] = run["awake_ms"];
  state.counters["output_rested_ms"] = output["rested_ms"];
  state.counters["output_awake_ms"] = output["awake_ms"];
  state.counters["floor_rested_ms"] = floorRun["rested_ms"];
  state.counters["floor_awake_ms"] = floorRun["awake_ms"];
}
BENCHMARK(BM_NoteToSound)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// For playback_run.sh: the program's synthesizer and output without its window, a note played
// for each line read.
int PlayNotes(int argc, char** argv)
{
  QCoreApplication application(argc, argv);
  FluidSynthInterface synth(AudioOutput::Device);
  synth.SelectSoundFont(synth.GetSoundFontID(0));
  std::string line;
  while (std::getline(std::cin, line))
    synth.PlayNote(CarChannel, NotePosition, 0, Volume);
  return 0;
}

// For playback_run.sh: reads 16-bit sound on standard input and prints the wall-clock time in
// nanoseconds at which the first loud sample came.
int FirstSound()
{
  std::int16_t block[64];
  ssize_t got = 0;
  while ((got = read(0, block, sizeof block)) > 0) {
    for (ssize_t i = 0; i < got / 2; ++i) {
      if (std::abs(block[i]) > 300) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        return 0;
      }
    }
  }
  return 1;
}

// The floor of a playing song: a 20 ms precise timer that copies a view-sized picture out of a
// strip, paints a sprite on it and repaints the widget.
struct BareFrames {
  BareFrames()
      : Strip(1130, 377, QImage::Format_RGB32)
      , Sprite(40, 42, QImage::Format_ARGB32)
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
  if (argc > 1 && std::strcmp(argv[1], "--first-sound") == 0)
    return FirstSound();
  if (argc > 1 && std::strcmp(argv[1], "--play-notes") == 0)
    return PlayNotes(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--long") == 0)
      LongRunSeconds = 180;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
