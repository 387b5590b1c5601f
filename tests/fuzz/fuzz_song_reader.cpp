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

// Feeds arbitrary bytes to the song file reader as a file. Whatever it reads, it hands on either
// nothing but the reason, or a complete song shown from its first column; a song it accepts
// saves and reopens as the same song, the same SoundFont choice and the same file, and plays.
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

  SongFileReader reader;
  const SongFileReader::Result read = reader.Read(path);
  if (read.Failed != SongFileReader::Failure::None) {
    if (read.Song || read.SoundFonts != SongSoundFonts())
      std::abort();
    return 0;
  }
  if (!read.Song)
    std::abort();
  const TumboSong& song = *read.Song;
  std::int32_t number = 0;
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get()) {
    if (chord->ChordNumber != number++ || chord->NumberOfNotes() > Chord::MaxNotes)
      std::abort();
  }
  if (song.NumberOfChords() < TumboSong::VisibleChords || song.CurChords[0] != song.FirstChord ||
      song.BeatsPerMinute < 1 || song.BeatsPerMinute > 9999 || song.MeasureLength < 1 || song.MeasureLength > 6)
    std::abort();
  RequireSavesAndReopensIdentically(song, read.SoundFonts, folder.path());
  PlayFewFrames(read.Song);
  return 0;
}
