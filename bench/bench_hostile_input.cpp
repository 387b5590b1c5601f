#include "model/SongFileReader.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Peak memory of the song file reader on hostile and on huge input, beside the least the same
// work can cost: a bare QXmlStreamReader pass over the same bytes; and the time the reader takes
// to refuse a root of many attributes, beside a bare pass over a normal song of the same size. Each pass runs in a
// child process, whose peak resident memory the system reports; a child that does nothing gives the memory every child
// starts with, which is taken off.

namespace {

double ChildPeakMiB(const std::function<void()>& work)
{
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
    return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BareXmlPass(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd())
    xml.readNext();
}

void SongReaderPass(const QString& path)
{
  SongFileReader reader;
  benchmark::DoNotOptimize(reader.Read(path));
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    std::abort();
  return path;
}

// One entity of 4,000 spaces, used until the file has the size given.
QByteArray EntityFile(qsizetype size)
{
  QByteArray text = "<!DOCTYPE QuavornSong [<!ENTITY s \"" + QByteArray(4000, ' ') +
                    "\">]>\n<QuavornSong tempo=\"120\"><chord><tumbo>";
  while (text.size() < size)
    text += "&s;";
  return text + "A</tumbo></chord></QuavornSong>\n";
}

// Columns as the program writes them: three notes each, a mark every 16 columns.
QByteArray LongSong(int columns)
{
  QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n\n"
                    "<QuavornSong tempo=\"300\" soundfont=\"TumboOriginal\" measure=\"4\">\n";
  for (int column = 0; column < columns; ++column) {
    text += "  <chord volume=\"8\">\n";
    if (column % 16 == 0)
      text += "    <bookmark />\n";
    text += "    <tumbo>Ac</tumbo>\n    <cat>+E</cat>\n  </chord>\n";
  }
  return text + "</QuavornSong>\n";
}

// One column whose note text is 32 MiB of blanks around one note.
QByteArray HugeText()
{
  return "<QuavornSong tempo=\"120\"><chord><tumbo>" + QByteArray(16 << 20, ' ') + "A" + QByteArray(16 << 20, ' ') +
         "</tumbo></chord></QuavornSong>\n";
}

// The root carries that many attributes, as a hostile file would.
QByteArray ManyAttributes(int count)
{
  QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuavornSong";
  for (int i = 0; i < count; ++i)
    text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
  return text + " tempo=\"300\"><chord volume=\"8\"><tumbo>A</tumbo></chord></QuavornSong>\n";
}

// A song as the program writes it, of at least that many bytes.
QByteArray LongSongOfSize(qsizetype size)
{
  const qsizetype column = LongSong(2).size() - LongSong(1).size();
  return LongSong(static_cast<int>(size / column) + 1);
}

// The song of LongSong built directly, without a file: what the reader cannot do without.
void BuildLongSong(int columns)
{
  TumboSong song;
  song.FirstChord = std::make_shared<Chord>(0);
  song.LastChord = song.FirstChord;
  for (int column = 0; column < columns; ++column) {
    if (column > 0)
      song.AppendChord();
    Chord& chord = *song.LastChord;
    chord.AddNote(0, 0, 0);
    chord.AddNote(0, 11, 0);
    chord.AddNote(7, 4, 1);
    if (column % 16 == 0)
      song.EditBookmark(chord, -1);
  }
  benchmark::DoNotOptimize(song);
}

// withFloor false: the bare pass is not run (over the 1 MB entity file it would itself take
// gigabytes, the very fault the reader avoids).
void PeakMemory(benchmark::State& state, const QByteArray& bytes, bool withFloor)
{
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, QStringLiteral("input.qvn"), bytes);
  const double fileMiB = static_cast<double>(bytes.size()) / (1 << 20);
  for (auto _ : state) {
    const double start = ChildPeakMiB([] {});
    const double reader = ChildPeakMiB([&] { SongReaderPass(path); }) - start;
    state.counters["file_MiB"] = fileMiB;
    state.counters["reader_MiB"] = reader;
    if (withFloor) {
      const double floor = ChildPeakMiB([&] { BareXmlPass(path); }) - start;
      state.counters["floor_MiB"] = floor;
      state.counters["ratio"] = floor > 0 ? reader / floor : 0;
    }
  }
}

}

BENCHMARK_CAPTURE(PeakMemory, EntityFile100KB, EntityFile(100 << 10), true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, EntityFile1MB, EntityFile(1 << 20), false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, HugeText32MB, HugeText(), true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, Song1000000Columns, LongSong(1000000), true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The song alone, for the 1,000,000-column file's reader figure: the reader needs this much
// besides the parse.
void SongInMemory(benchmark::State& state)
{
  for (auto _ : state) {
    const double start = ChildPeakMiB([] {});
    state.counters["song_MiB"] = ChildPeakMiB([] { BuildLongSong(1000000); }) - start;
  }
}
BENCHMARK(SongInMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// bare false: the song file reader; true: a bare QXmlStreamReader pass over the same bytes.
void ReadTime(benchmark::State& state, const QByteArray& bytes, bool bare)
{
  const QTemporaryDir folder;
  const QString path = WriteFile(folder, QStringLiteral("input.qvn"), bytes);
  for (auto _ : state) {
    if (bare)
      BareXmlPass(path);
    else
      SongReaderPass(path);
  }
  state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK_CAPTURE(ReadTime, ReaderRefusing100000Attributes, ManyAttributes(100000), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadTime, BareParseOfANormalSongOfTheSameSize, LongSongOfSize(ManyAttributes(100000).size()), true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
