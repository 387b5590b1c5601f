#pragma once

#include "model/SongSoundFonts.h"
#include "model/TumboSong.h"

#include <QString>

class TextOutputStream;

// Writes a song and its SoundFont choice in the song file format.
class SongFileWriter {
public:
  static void WriteSong(TextOutputStream& stream, const TumboSong& song, const SongSoundFonts& soundFonts);
  // Writes through a stream that replaces the file only when complete: a failed save leaves
  // what was on disk. False with the system's reason on failure.
  static bool Save(const QString& path, const TumboSong& song, const SongSoundFonts& soundFonts, QString& reason);
};
