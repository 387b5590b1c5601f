#include "PlayFewFrames.h"
#include "SongRoundTrip.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  StartOffscreenApplication(argc, argv);
  return 0;
}

// Feeds arbitrary bytes to the song file reader as a file. Whatever it reads, the current song
// is either the old one or a complete new one, and the window is usable again afterwards; a
// song it accepts saves and reopens as the same song and the same file, and plays.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir folder;
  static const QString path = folder.filePath(QStringLiteral("song.qvn"));

  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }

  SongSlot slot;
  const std::shared_ptr<TumboSong>& song = slot.Song();
  const auto oldSong = song;
  FakeSynthesizer synth;
  synth.soundFonts = {{1, QStringLiteral("TumboOriginal")}, {2, QStringLiteral("Strings")}};
  FakeMenuMarks marks;
  FakeWindow window;
  FileInputOutput io(slot, synth, marks);
  window.fileIO = &io;
  io.OpenFile(path, window);

  const bool refused = !window.sheets.errors.empty();
  if (window.sheets.errors.size() > 1 || !window.display.enabled || (refused && song != oldSong))
    std::abort();
  std::int32_t number = 0;
  for (const Chord* chord = song->FirstChord.get(); chord; chord = chord->NextChord.get()) {
    if (chord->ChordNumber != number++ || chord->NumberOfNotes() > Chord::MaxNotes)
      std::abort();
  }
  if (song->NumberOfChords() < TumboSong::VisibleChords || song->CurChords[0] != song->FirstChord ||
      song->BeatsPerMinute < 1 || song->BeatsPerMinute > 9999 || song->MeasureLength < 1 || song->MeasureLength > 6)
    std::abort();
  if (!refused) {
    RequireSavesAndReopensIdentically(slot, synth, folder.path());
    PlayFewFrames(song);
  }
  return 0;
}
