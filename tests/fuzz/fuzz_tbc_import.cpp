/*
 * Fuzzes the TBC text importer by reading each input into a freshly created song whose tempo has
 * been set to 1. A successful import must meet every rule CheckImported enforces, then save and
 * reopen as the same song. A refused import must leave the song exactly as created: the same first
 * column, tempo 1 and 29 columns. Any broken rule aborts, and the fuzzer records the abort as a
 * crash.
 */
#include "SongRoundTrip.h"
#include "model/TbcImport.h"

#include <QByteArrayView>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Unlike assert, this still checks when NDEBUG is defined.
void Require(bool condition)
{
  if (!condition)
    std::abort();
}

// What any imported song holds, whatever the text was.
void CheckImported(const TumboSong& song)
{
  Require(song.MeasureLength == 3 || song.MeasureLength == 4);
  Require(song.BeatsPerMinute >= 10 && song.BeatsPerMinute <= 9999);
  Require(song.Bookmarks.empty());
  std::int32_t number = 0;
  const Chord* previous = nullptr;
  // Walks the list from FirstChord, checking that columns are numbered from 0 and that each
  // PrevChord link points at the column just visited.
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get(), ++number) {
    Require(chord->ChordNumber == number);
    Require(chord->PrevChord.lock().get() == previous);
    Require(chord->Volume >= 1 && chord->Volume <= 16);
    Require(chord->Bookmark == 0);
    for (std::int32_t k = 0; k < chord->NumberOfNotes(); ++k) {
      // Mute marks are -1 to -19; no note stays on the low A.
      Require(chord->Instrument(k) >= -19 && chord->Instrument(k) <= 18);
      Require(chord->NotePosition(k) >= 1 && chord->NotePosition(k) <= 16);
      Require(chord->SharpFlat(k) >= -1 && chord->SharpFlat(k) <= 1);
    }
    previous = chord;
  }
  // After the walk, previous holds the last column reached, so this ties LastChord to the real
  // tail of the list.
  Require(previous == song.LastChord.get());
  Require(number >= 31 && number <= 384);
  // Every shown slot holds the column of its own index, so the song is shown from its first
  // column.
  for (int k = 0; k < TumboSong::VisibleChords; ++k)
    Require(song.CurChords[k] && song.CurChords[k]->ChordNumber == k);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  TumboSong song;
  song.CreateNewSong();
  // Tempo 1 is below the 10 that any import must produce, so a refused import that still reads 1
  // shows the tempo was left alone.
  song.BeatsPerMinute = 1;
  const ChordRef first = song.FirstChord;
  const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (TbcImport().ReadTBCText(text, song)) {
    CheckImported(song);
    // An imported song saves and reopens as the same song.
    static QTemporaryDir folder;
    RequireSavesAndReopensIdentically(song, {QStringLiteral("TumboOriginal"), {}}, folder.path());
  } else {
    Require(song.FirstChord == first && song.BeatsPerMinute == 1 && song.NumberOfChords() == 29);
  }
  return 0;
}
