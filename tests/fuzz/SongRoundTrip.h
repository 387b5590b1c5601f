#pragma once

#include "model/SongFileFakes.h"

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

// Saves the song as the program does, opens the file into a new song and saves that: the two
// songs and the two files must be the same. Aborts otherwise.
inline void RequireSavesAndReopensIdentically(SongSlot& slot, FakeSynthesizer& synth, const QString& folder)
{
  const QString first = folder + QStringLiteral("/saved.qvn");
  const QString second = folder + QStringLiteral("/again.qvn");
  FakeMenuMarks marks;
  FakeWindow window;
  FileInputOutput writer(slot, synth, marks);
  window.fileIO = &writer;
  writer.SetFile(first);
  writer.Save(window);

  SongSlot reopened;
  FileInputOutput reader(reopened, synth, marks);
  window.fileIO = &reader;
  reader.OpenFile(first, window);
  reader.SetFile(second);
  reader.Save(window);
  // A channel whose SoundFont is not loaded is saved without one, and reported again on opening.
  if (!window.sheets.errors.empty() || SongContent(*reopened.Song()) != SongContent(*slot.Song()) ||
      FileBytes(first) != FileBytes(second))
    std::abort();
}
