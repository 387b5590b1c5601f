/*
 * Tests the TBC text reader against tables of valid texts, tempo texts, broken texts and
 * unreadable paths. Each text is written to a temporary file and read into a song that has already
 * been edited. A success must therefore replace its columns, mark, window, tempo and measure
 * entirely, and a failure must leave every one of them untouched. NotesOf and VolumesOf flatten
 * the column chain into plain structs whose equality and printing let gtest compare and show whole
 * lists.
 */
#include "model/TbcImport.h"

#include "support/TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>
#include <vector>

namespace {

// One note read back from a column. In the cases below, accidental is 1 for '#', -1 for ';' and 0
// for none.
struct Note {
  int column;
  int instrument;
  int position;
  int accidental;
  bool operator==(const Note&) const = default;
};

// Printing lets gtest show a mismatched note field by field instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Note& note)
{
  return out << "{column " << note.column << ", instrument " << note.instrument << ", position " << note.position
             << ", accidental " << note.accidental << "}";
}

// A column whose volume is not the usual 8.
struct Volume {
  int column;
  int volume;
  bool operator==(const Volume&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Volume& volume)
{
  return out << "{column " << volume.column << ", volume " << volume.volume << "}";
}

// Walks from FirstChord through NextChord, so notes come out in column order and, within a column,
// in that column's own note order.
std::vector<Note> NotesOf(const TumboSong& song)
{
  std::vector<Note> notes;
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get()) {
    for (int k = 0; k < chord->NumberOfNotes(); ++k)
      notes.push_back({chord->ChordNumber, chord->Instrument(k), chord->NotePosition(k), chord->SharpFlat(k)});
  }
  return notes;
}

std::vector<Volume> VolumesOf(const TumboSong& song)
{
  std::vector<Volume> volumes;
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get()) {
    // Only volumes other than 8 are listed, so a case that expects no volume entries expects every
    // column at 8. The letter 'i' reads as 8 and 'e' as 4.
    if (chord->Volume != 8)
      volumes.push_back({chord->ChordNumber, chord->Volume});
  }
  return volumes;
}

// Columns numbered from 0 and linked both ways, the window at column 0, no marks.
void ExpectFreshlyImported(const TumboSong& song)
{
  int number = 0;
  const Chord* previous = nullptr;
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get(), ++number) {
    ASSERT_EQ(chord->ChordNumber, number);
    // PrevChord is a weak link, so lock() turns it into a pointer for the comparison; the first
    // column must have no previous column.
    ASSERT_EQ(chord->PrevChord.lock().get(), previous);
    previous = chord;
  }
  // The walk must end on the column that LastChord names.
  EXPECT_EQ(previous, song.LastChord.get());
  for (int k = 0; k < TumboSong::VisibleChords; ++k) {
    ASSERT_NE(song.CurChords[k], nullptr);
    EXPECT_EQ(song.CurChords[k]->ChordNumber, k);
  }
  EXPECT_TRUE(song.Bookmarks.empty());
}

// A song that has been worked on, so that an import must replace all of it.
TumboSong WorkedOnSong()
{
  TumboSong song;
  song.CreateNewSong();
  // Jumping the window to column 50 grows the song to 50 + 14 = 64 columns, which is the count the
  // refusal test expects to survive.
  song.SetCurrentFirstChord(50);
  // A mark of -1 on the window's third column is the one bookmark that must survive a refused
  // import.
  song.EditBookmark(*song.CurChords[2], -1);
  song.CurChords[2]->AddNote(3, 7, 0);
  song.BeatsPerMinute = 123;
  song.MeasureLength = 6;
  return song;
}

bool Import(const QByteArray& text, TumboSong& song)
{
  TempFolder folder;
  const QString path = folder.File("song.tbc");
  QFile file(path);
  // A short write or a failed flush is reported as a test failure and returns false, so no case
  // runs on a partly written file.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
    ADD_FAILURE() << "cannot write " << path.toStdString();
    return false;
  }
  file.close();
  // Each import uses a new TbcImport object.
  return TbcImport().ReadTBCFile(path, song);
}

// A four-four text that starts with this many empty beats.
QByteArray AfterEmptyBeats(int count, const char* rest)
{
  // For example, AfterEmptyBeats(3, "ak") gives "4/4*:::ak", so the next note lands on column 3.
  return "4/4*" + QByteArray(count, ':') + rest;
}

}

TEST(TbcImport, ReadsValidTexts)
{
  struct Case {
    const char* name;
    QByteArray text;
    int measure;
    int tempo;
    int columns;
    std::vector<Note> notes;
    std::vector<Volume> volumes;
  };
  // A beat is six slots, each closed by '+', followed by a volume letter; ':' separates beats and
  // the text after '%' is the tempo. A slot is an instrument letter, a position letter and an
  // optional accidental. The song gets at least 31 columns, and one per beat up to 384. Position
  // letters count down from 16: 'c' is 14, 'k' is 6 and 'm' is 4.
  const Case cases[] = {
      {"one note, four-four", "4/4*ak++++++i%120", 4, 120, 31, {{0, 0, 6, 0}}, {}},
      {"three-four", "3/4*ak++++++i%120", 3, 120, 31, {{0, 0, 6, 0}}, {}},
      {"empty beats leave their columns empty", "4/4*:::ak++++++i%120", 4, 120, 31, {{3, 0, 6, 0}}, {}},
      {"sharp, flat and none",
       "4/4*ak#+bl;+cm++++e%90",
       4,
       90,
       31,
       {{0, 0, 6, 1}, {0, 1, 5, -1}, {0, 2, 4, 0}},
       {{0, 4}}},
      {"six empty slots", "4/4*++++++e%60", 4, 60, 31, {}, {{0, 4}}},
      {"volume letters held to 1..16",
       "4/4*++++++a:++++++q:++++++z:++++++b:++++++A%60",
       4,
       60,
       31,
       {},
       {{0, 1}, {1, 16}, {2, 16}, {3, 1}, {4, 1}}},
      {"instrument letters held to 0..18",
       "4/4*zk+Ak+\xe9"
       "c++++i%60",
       4,
       60,
       31,
       {{0, 18, 6, 0}, {0, 0, 6, 0}, {0, 18, 14, 0}},
       {}},
      {"position letter A is the top", "4/4*bA++++++i%60", 4, 60, 31, {{0, 1, 16, 0}}, {}},
      {"a line break inside a beat is a letter", "4/4*\nk++++++i%60\n", 4, 60, 31, {{0, 0, 6, 0}}, {}},
      {"a low A becomes the mute mark of the note before",
       "4/4*ak#++++++i:aq++++++i%60",
       4,
       60,
       31,
       {{0, 0, 6, 1}, {1, -1, 6, 1}},
       {}},
      {"position letter z is the low A", "4/4*ak++++++i:az++++++i%60", 4, 60, 31, {{0, 0, 6, 0}, {1, -1, 6, 0}}, {}},
      {"7 after the position letter is the low A",
       "4/4*ak++++++i:ak7++++++i%60",
       4,
       60,
       31,
       {{0, 0, 6, 0}, {1, -1, 6, 0}},
       {}},
      {"a low A with nothing before disappears", "4/4*ak7++++++i%60", 4, 60, 31, {}, {}},
      {"7 anywhere else changes nothing", "4/4*7a7k++++++i7%60", 4, 60, 31, {{0, 0, 6, 0}}, {}},
      {"a repeated note is dropped", "4/4*ak+ak+ak#++++i%60", 4, 60, 31, {{0, 0, 6, 0}}, {}},
      {"last beat 40 makes 41 columns", AfterEmptyBeats(40, "ak++++++i%60"), 4, 60, 41, {{40, 0, 6, 0}}, {}},
      {"384 empty beats make an empty song", AfterEmptyBeats(384, "ak++++++i:%250"), 4, 250, 31, {}, {}},
      {"text after beat 383 is skipped to the next %",
       AfterEmptyBeats(383, "ak++++++i:bk++++++c:%77"),
       4,
       77,
       384,
       {{383, 0, 6, 0}},
       {}},
      {"a % may end beat 383", AfterEmptyBeats(383, "ak++++++i%42"), 4, 42, 384, {{383, 0, 6, 0}}, {}},
  };
  // Each case starts from WorkedOnSong, so ExpectFreshlyImported proves that the old 64 columns,
  // the mark and the moved window are gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TumboSong song = WorkedOnSong();
    ASSERT_TRUE(Import(c.text, song));
    ExpectFreshlyImported(song);
    EXPECT_EQ(song.MeasureLength, c.measure);
    EXPECT_EQ(song.BeatsPerMinute, c.tempo);
    EXPECT_EQ(song.NumberOfChords(), c.columns);
    EXPECT_EQ(NotesOf(song), c.notes);
    EXPECT_EQ(VolumesOf(song), c.volumes);
  }
}

TEST(TbcImport, TempoIsTheLeadingNumberHeldTo10To9999)
{
  struct Case {
    const char* text;
    int tempo;
  };
  const Case cases[] = {
      {"120", 120}, {"5", 10},   {"3000", 3000}, {"9999", 9999}, {"10000", 9999}, {"", 10},
      {"abc", 10},  {"-40", 10}, {" 75", 75},    {"12.9", 12},   {"96\r\n", 96},  {"99999999999999999999", 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TumboSong song;
    // The header and a single empty-slot beat are fixed, so only the text after '%' varies. That
    // text reads as a leading integer held to 10..9999.
    ASSERT_TRUE(Import(QByteArray("4/4*++++++i%") + c.text, song));
    EXPECT_EQ(song.BeatsPerMinute, c.tempo);
  }
}

TEST(TbcImport, RefusesBrokenTextsAndLeavesTheSongAsItWas)
{
  struct Case {
    const char* name;
    QByteArray text;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"short header", "4/4"},
      {"header without star", "4/4 ak++++++i%120"},
      {"other measure", "2/4*ak++++++i%120"},
      {"text ends where a beat begins", "4/4*"},
      {"text ends after a beat", "4/4*ak++++++i:"},
      {"text ends after empty beats", "4/4*:::"},
      {"text ends inside a beat", "4/4*ak++++++i"},
      {"% opens a beat", "4/4*ak++++++i:%120"},
      {"% before the volume letter", "4/4*ak+++%120"},
      {"five slots", "4/4*ak+++++i:%120"},
      {"seven slots", "4/4*ak+++++++i:%120"},
      {"+ after the instrument letter", "4/4*a+++++++i%120"},
      {"+ after the volume letter", "4/4*ak++++++i+%120"},
      {"accidental after the instrument letter", "4/4*a#k++++++i%120"},
      {"accidental at the start of a slot", "4/4*;ak++++++i%120"},
      {"second accidental", "4/4*ak#;++++++i%120"},
      {"letter after the position letter", "4/4*akb++++++i%120"},
      {"letter after an accidental", "4/4*ak#b++++++i%120"},
      {"letter after the volume letter", "4/4*ak++++++ij%120"},
      {"384 beats and no %", AfterEmptyBeats(384, "120")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TumboSong song = WorkedOnSong();
    // Holding these ChordRefs keeps the old columns alive, so equality afterwards shows the song
    // still points at the very same objects, not new ones that happen to reuse an address.
    const ChordRef first = song.FirstChord;
    const ChordRef window = song.CurChords[0];
    EXPECT_FALSE(Import(c.text, song));
    EXPECT_EQ(song.FirstChord, first);
    EXPECT_EQ(song.CurChords[0], window);
    // 64 is the column count WorkedOnSong leaves after its window jump to 50.
    EXPECT_EQ(song.NumberOfChords(), 64);
    EXPECT_EQ(song.BeatsPerMinute, 123);
    EXPECT_EQ(song.MeasureLength, 6);
    EXPECT_EQ(song.Bookmarks.size(), 1u);
  }
}

TEST(TbcImport, RefusesWhatIsNotAReadableFileOfATbcSongsSize)
{
  TempFolder folder;
  ASSERT_TRUE(QDir(folder.Path()).mkdir("folder.tbc"));
  // mkfifo returns 0 on success; mode 0600 gives only the owner read and write.
  ASSERT_EQ(mkfifo(QFile::encodeName(folder.File("pipe.tbc")).constData(), 0600), 0);
  // A valid song followed by more skipped text than any TBC song holds.
  QByteArray huge = "4/4*" + QByteArray(384, ':');
  huge += QByteArray(1 << 20, 'x') + "%120";
  {
    // The inner scope closes the file when the QFile is destroyed, so it is complete on disk
    // before any read.
    QFile file(folder.File("huge.tbc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge);
  }
  // None of these paths is a regular file of a TBC song's size. They are an absent file, a
  // directory, an endless device, a FIFO and a file whose text parses but is larger than any song.
  // Each must be refused with the song unchanged.
  for (const QString& path : {folder.File("missing.tbc"), folder.File("folder.tbc"), QStringLiteral("/dev/zero"),
                              folder.File("pipe.tbc"), folder.File("huge.tbc")}) {
    SCOPED_TRACE(path.toStdString());
    TumboSong song = WorkedOnSong();
    const ChordRef first = song.FirstChord;
    EXPECT_FALSE(TbcImport().ReadTBCFile(path, song));
    EXPECT_EQ(song.FirstChord, first);
    EXPECT_EQ(song.BeatsPerMinute, 123);
  }
}
