#pragma once

#include "model/SongFileReader.h"
#include "model/SongFileWriter.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

// A song as the file keeps it: tempo, measure, marks and each column's volume, mark and notes
// (the notes sorted, as the file groups them by instrument).
inline std::vector<std::vector<std::int32_t>> SongContent(const TumboSong& song)
{
  std::vector<std::vector<std::int32_t>> content{{song.BeatsPerMinute, song.MeasureLength}, song.Bookmarks};
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get()) {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> notes;
    for (std::int32_t k = 0; k < chord->NumberOfNotes(); ++k)
      notes.emplace_back(chord->Instrument(k), chord->NotePosition(k), chord->SharpFlat(k));
    std::sort(notes.begin(), notes.end());
    std::vector<std::int32_t> column{chord->ChordNumber, chord->Volume, chord->Bookmark};
    for (const auto& [instrument, position, accidental] : notes)
      column.insert(column.end(), {instrument, position, accidental});
    content.push_back(std::move(column));
  }
  return content;
}

inline QByteArray FileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves the song with its SoundFont choice, reads the file back and saves what was read: the
// two songs, the two choices and the two files must be the same. Aborts otherwise.
inline void RequireSavesAndReopensIdentically(const TumboSong& song, const SongSoundFonts& soundFonts,
                                              const QString& folder)
{
  const QString first = folder + QStringLiteral("/saved.qvn");
  const QString second = folder + QStringLiteral("/again.qvn");
  QString reason;
  if (!SongFileWriter::Save(first, song, soundFonts, reason))
    std::abort();
  SongFileReader reader;
  const SongFileReader::Result reopened = reader.Read(first);
  if (reopened.Failed != SongFileReader::Failure::None || !reopened.Song ||
      !SongFileWriter::Save(second, *reopened.Song, reopened.SoundFonts, reason))
    std::abort();
  if (SongContent(*reopened.Song) != SongContent(song) || reopened.SoundFonts != soundFonts ||
      FileBytes(first) != FileBytes(second))
    std::abort();
}
