/*
 * Times saving and loading a 100,000-column song, each beside a floor: a plain QFile write of the
 * same bytes, a QSaveFile write of them, and a bare QXmlStreamReader pass over the saved file. The
 * global operator new and delete are replaced so each block carries its size in a header, and
 * liveBytes and peakBytes track what is held through new. One Setting, built on first use, holds
 * the folder, the song and its saved file for every benchmark. FileBytes reads that file back, so
 * the floors write exactly what the writer wrote.
 */
#include "model/SongFileReader.h"
#include "model/SongFileWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Writing and reading a song of 100,000 columns (three notes each, a mark every 16 columns),
// each beside the least the same work can cost: one QFile::write of the same bytes, and a bare
// QXmlStreamReader pass over the same file.

namespace {

// Counts only blocks that pass through the replaced operators; direct malloc calls, as in Qt's C
// code, are not seen.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// The bytes operator new holds, before each block.
constexpr std::size_t Header = alignof(std::max_align_t);

// Keeps the requested size in the first Header bytes and returns the address past them, which
// keeps malloc's max_align_t alignment. For example, new of 24 bytes with a 16-byte Header mallocs
// 40 and returns block + 16.
void* Allocate(std::size_t size)
{
  auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
  if (!block)
    throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::size_t live = liveBytes += size;
  std::size_t peak = peakBytes.load();
  // Raises the peak only when this total exceeds it; on failure compare_exchange_weak reloads
  // peak, so the loop ends once the stored peak is at least live.
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return block + Header;
}

// Deleting null does nothing, as the language requires; otherwise the size is read back from the
// header Allocate wrote.
void Release(void* pointer)
{
  if (!pointer)
    return;
  auto* block = static_cast<unsigned char*>(pointer) - Header;
  liveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}

void* operator new(std::size_t size)
{
  return Allocate(size);
}
void* operator new[](std::size_t size)
{
  return Allocate(size);
}
void operator delete(void* pointer) noexcept
{
  Release(pointer);
}
void operator delete[](void* pointer) noexcept
{
  Release(pointer);
}
// The sized forms ignore the size passed and use the stored one, so every path frees through the
// same header offset.
void operator delete(void* pointer, std::size_t) noexcept
{
  Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
  Release(pointer);
}

namespace {

constexpr int Columns = 100000;

std::shared_ptr<TumboSong> LongSong()
{
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  // Appends until the song reaches Columns chords, whatever CreateNewSong starts it with.
  while (song->NumberOfChords() < Columns)
    song->AppendChord();
  for (Chord* chord = song->FirstChord.get(); chord; chord = chord->NextChord.get()) {
    const std::int32_t n = chord->ChordNumber;
    chord->AddNote(n % 19, n % 17, 0);
    chord->AddNote((n + 5) % 19, (n + 3) % 17, 1);
    chord->AddNote(-1 - (n + 11) % 19, (n + 8) % 17, -1);
    chord->Volume = 1 + n % 16;
    // Every 16th column gets a bookmark: multiples of 32 get -1, the others 60 + n % 200, so n =
    // 48 gives 108.
    if (n % 16 == 0)
      song->EditBookmark(*chord, n % 32 == 0 ? -1 : 60 + n % 200);
  }
  return song;
}

// The long song, saved once with the default SoundFont.
struct Setting {
  // Members initialise in declaration order, so folder exists before path is formed and both
  // before the constructor saves.
  QTemporaryDir folder;
  QString path = folder.filePath(QStringLiteral("Long.qvn"));
  std::shared_ptr<TumboSong> song = LongSong();
  SongSoundFonts soundFonts{QStringLiteral("TumboOriginal"), {}};

  Setting() { Save(); }
  bool Save()
  {
    QString reason;
    return SongFileWriter::Save(path, *song, soundFonts, reason);
  }
};

Setting& Shared()
{
  static Setting setting;
  return setting;
}

QByteArray FileBytes()
{
  QFile file(Shared().path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void BM_WriteSong(benchmark::State& state)
{
  Setting& setting = Shared();
  for (auto _ : state) {
    if (!setting.Save())
      state.SkipWithError("the song was not saved");
  }
  // The byte count comes from re-reading the saved file after the timed loop, keeping that read
  // out of the timing.
  state.SetBytesProcessed(state.iterations() * FileBytes().size());
}

void BM_WriteSameBytesOnce(benchmark::State& state)
{
  const QByteArray bytes = FileBytes();
  const QString path = Shared().folder.filePath(QStringLiteral("Plain.qvn"));
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    benchmark::DoNotOptimize(file.write(bytes));
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same bytes saved as safely as the song: through a QSaveFile, synced and renamed into place.
void BM_WriteSameBytesDurably(benchmark::State& state)
{
  const QByteArray bytes = FileBytes();
  const QString path = Shared().folder.filePath(QStringLiteral("Durable.qvn"));
  for (auto _ : state) {
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    benchmark::DoNotOptimize(file.write(bytes));
    file.commit();
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadSong(benchmark::State& state)
{
  Setting& setting = Shared();
  for (auto _ : state) {
    const SongFileReader::Result read = SongFileReader().Read(setting.path);
    // Checking the chord count catches a read that returned a song but stopped early.
    if (!read.Song || read.Song->NumberOfChords() != Columns)
      state.SkipWithError("the song did not load");
  }
}

void BM_BareXmlPass(benchmark::State& state)
{
  const QString path = Shared().path;
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    std::size_t tokens = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
}

// The heap a loaded song holds, and the most operator new held at once while it loaded.
void BM_LoadedSongMemory(benchmark::State& state)
{
  Setting& setting = Shared();
  for (auto _ : state) {
    // Trimming first keeps freed memory from earlier benchmarks out of the baseline; uordblks plus
    // hblkhd counts arena and mmapped blocks in use.
    malloc_trim(0);
    const std::size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
    const std::size_t newBefore = liveBytes;
    // Resetting the peak to the live count makes peak_new_MB measure only this read.
    peakBytes = newBefore;
    const SongFileReader::Result read = SongFileReader().Read(setting.path);
    const std::size_t heapAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
    state.counters["song_MB"] = static_cast<double>(heapAfter - heapBefore) / (1 << 20);
    state.counters["peak_new_MB"] = static_cast<double>(peakBytes - newBefore) / (1 << 20);
  }
}

}

BENCHMARK(BM_WriteSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesDurably)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXmlPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadedSongMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
