/*
 * Tests SongFileReader on text written into the fixture's temp folder. The tests cover tempo and
 * measure with their defaults and limits, columns, marks and notes, the SoundFont choice and
 * channel programs, and the refusal of malformed files with one error and a line number. They also
 * cover a round trip through SongFileWriter and paths that cannot be read as files. Open keeps
 * both the whole Result and its song so the tests can inspect either. Describe flattens columns
 * into strings that can be compared in one check.
 */
#include "model/SongFileFixture.h"
#include "support/UnreadableFile.h"

#include <sys/stat.h>

namespace {

QByteArray Doc(const QByteArray& body, const QByteArray& root = "tempo=\"120\" soundfont=\"Strings\" measure=\"3\"")
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuavornSong " + root + ">\n" + body + "\n</QuavornSong>\n";
}

// "v<volume> b<mark>" and each note as instrument:position with its sign.
QString Describe(const Chord& chord)
{
  // For example, volume 8, no mark, and instrument 0 sharp at position 0 give "v8 b0 0:0+".
  QString text = QStringLiteral("v%1 b%2").arg(chord.Volume).arg(chord.Bookmark);
  for (std::int32_t i = 0; i < chord.NumberOfNotes(); ++i) {
    text += QStringLiteral(" %1:%2").arg(chord.Instrument(i)).arg(chord.NotePosition(i));
    if (chord.SharpFlat(i) != 0)
      text += chord.SharpFlat(i) > 0 ? u'+' : u'-';
  }
  return text;
}

QStringList Describe(const TumboSong& song)
{
  QStringList columns;
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get())
    columns.append(QString::number(chord->ChordNumber) + u' ' + Describe(*chord));
  return columns;
}

}

class SongFileReaderTest : public SongFileFixture {
protected:
  // Reads the text as a song file; true when the whole file was read.
  bool Open(const QByteArray& text)
  {
    read = Read(text);
    song = read.Song;
    // Success needs both no failure and a song.
    return read.Failed == SongFileReader::Failure::None && song;
  }

  SongFileReader::Result read;
  std::shared_ptr<TumboSong> song;
};

TEST_F(SongFileReaderTest, ReadsTempoAndMeasureWithTheirDefaultsAndLimits)
{
  struct Case {
    QByteArray root;
    std::int32_t tempo;
    std::int32_t measure;
  };
  // From these cases: a tempo of 0, a non-number or no tempo gives 300. Text after leading digits
  // is ignored, so " 45.9bpm" gives 45. A tempo above 9999 is held at 9999. A measure outside 1 to
  // 6 gives 4.
  const Case cases[] = {
      {"tempo=\"120\" measure=\"6\"", 120, 6},      {"tempo=\"0\" measure=\"7\"", 300, 4},
      {"tempo=\"abc\" measure=\"0\"", 300, 4},      {"", 300, 4},
      {"tempo=\" 45.9bpm\" measure=\"-3\"", 45, 4}, {"tempo=\"99999999999\" measure=\"1\"", 9999, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(Doc("<chord/>", c.root))) << c.root.constData();
    EXPECT_EQ(song->BeatsPerMinute, c.tempo) << c.root.constData();
    EXPECT_EQ(song->MeasureLength, c.measure) << c.root.constData();
  }
}

TEST_F(SongFileReaderTest, ReadsColumnsMarksAndNotes)
{
  struct Case {
    QByteArray body;
    const char* column;
  };
  // The element name picks the instrument, and an "x" in front gives its mute mark, as xdog gives
  // -7 with dog at 6. A bookmark reads as -1 and is kept over a later speedmark. A speedmark's
  // tempo becomes the mark, with 0, negative or missing meaning no mark and anything above 9999
  // held at 9999. A volume of 0 reads as 8, while other values are kept even outside 1 to 16. The
  // seventh note G of the dog case is not kept.
  const Case cases[] = {
      {"<chord volume=\"0\"/>", "v8 b0"},
      {"<chord volume=\"20\"/>", "v20 b0"},
      {"<chord volume=\"-3\"/>", "v-3 b0"},
      {"<chord><bookmark /><speedmark tempo=\"90\"/></chord>", "v8 b-1"},
      {"<chord><speedmark tempo=\"150\" /></chord>", "v8 b150"},
      {"<chord><speedmark tempo=\"0\" /></chord>", "v8 b0"},
      {"<chord><speedmark tempo=\"-1\" /></chord>", "v8 b0"},
      {"<chord><speedmark /></chord>", "v8 b0"},
      {"<chord><speedmark tempo=\"20000\" /></chord>", "v8 b9999"},
      {"<chord><tumbo>+Ac</tumbo><xfennic>B</xfennic></chord>", "v8 b0 0:0+ 0:10 -2:1"},
      {"<chord><tumbo>I a J i Q</tumbo></chord>", "v8 b0 0:8 0:9 0:16"},
      {"<chord><cat> -B  C+ </cat></chord>", "v8 b0 7:1- 7:2"},
      {"<chord><cat>&#43;A<![CDATA[-B]]><!-- a comment -->C</cat></chord>", "v8 b0 7:0+ 7:1- 7:2"},
      {"<chord><cat>+<![CDATA[A]]></cat></chord>", "v8 b0 7:0+"},
      {"<chord><dog>ABCDEFG</dog></chord>", "v8 b0 6:0 6:1 6:2 6:3 6:4 6:5"},
      {"<chord><dog>A</dog><xdog>A-B</xdog><ghost>A</ghost></chord>", "v8 b0 6:0 -7:1- 18:0"},
      {"<chord volume=\"9\" extra=\"1\">\n  <pig foo=\"x\">\n A \n</pig>\n</chord>", "v9 b0 8:0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(Doc(c.body))) << c.body.constData();
    EXPECT_EQ(Describe(*song->FirstChord), QString::fromLatin1(c.column)) << c.body.constData();
    // A column with a nonzero mark must be listed in Bookmarks under its number, 0.
    const std::vector<std::int32_t> marks =
        song->FirstChord->Bookmark != 0 ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{};
    EXPECT_EQ(song->Bookmarks, marks) << c.body.constData();
  }
}

TEST_F(SongFileReaderTest, ShowsASongFromItsFirstColumnWithAtLeastFourteenColumns)
{
  // The file has three columns, but the song must be padded with default columns to 14, and the
  // shown slots must run from the first column to the last.
  ASSERT_TRUE(Open(Doc("<chord><star>A</star></chord>\n<chord/>\n<chord volume=\"3\"><bookmark/></chord>")));

  EXPECT_EQ(song->NumberOfChords(), 14);
  EXPECT_EQ(song->CurChords[0], song->FirstChord);
  EXPECT_EQ(song->CurChords[13], song->LastChord);
  const QStringList columns = Describe(*song);
  EXPECT_EQ(columns.mid(0, 4), (QStringList{"0 v8 b0 3:0", "1 v8 b0", "2 v3 b-1", "3 v8 b0"}));
  EXPECT_EQ(song->Bookmarks, std::vector<std::int32_t>{2});
}

TEST_F(SongFileReaderTest, ReadsTheSongsSoundFontChoiceAsWritten)
{
  // The name is kept exactly as written: case, surrounding spaces, unknown names and the empty
  // name. Only the entity reference is decoded.
  const QByteArray cases[] = {"Strings", "|custom|", "Missing", "strings", "", " Q&amp;A "};
  for (const QByteArray& soundFont : cases) {
    ASSERT_TRUE(Open(Doc("<chord/>", "soundfont=\"" + soundFont + "\""))) << soundFont.constData();
    const QString expected = soundFont == " Q&amp;A " ? QStringLiteral(" Q&A ") : QString::fromUtf8(soundFont);
    EXPECT_EQ(read.SoundFonts, (SongSoundFonts{expected, {}})) << soundFont.constData();
  }
}

TEST_F(SongFileReaderTest, ReadsChannelProgramsInFileOrder)
{
  // Channels are kept in file order, repeats included. In the third channel, bank "x" reads as 0
  // and preset "2x" as its leading 2, and an empty channel element gives all defaults.
  ASSERT_TRUE(Open(Doc("<channelconfig>\n"
                       "<channel number=\"3\" sfont=\"Strings\" bank=\"1\" preset=\"40\" />\n"
                       "<channel number=\"4\" sfont=\"Gone\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"3\" sfont=\"Gone\" bank=\"x\" preset=\"2x\" />\n"
                       "<channel />\n"
                       "</channelconfig>\n<chord/>",
                       "soundfont=\"|custom|\"")));
  const std::vector<SongSoundFonts::ChannelProgram> expected = {
      {3, QStringLiteral("Strings"), 1, 40}, {4, QStringLiteral("Gone"), 1, 1}, {3, QStringLiteral("Gone"), 0, 2}, {}};
  EXPECT_EQ(read.SoundFonts, (SongSoundFonts{QStringLiteral("|custom|"), expected}));
}

TEST_F(SongFileReaderTest, RefusesABadFileWithOneErrorAndChangesNothing)
{
  struct Case {
    QByteArray text;
    int line;
  };
  const Case cases[] = {
      {"<Song><chord/></Song>", 1},
      {Doc("<chord>\n<banana/>\n</chord>"), 4},
      {Doc("<chord><chord/></chord>"), 3},
      {Doc("<channelconfig><chord/></channelconfig>"), 3},
      {Doc("<channel number=\"1\" sfont=\"Strings\"/><chord/>"), 3},
      {Doc("<chord>A</chord>"), 3},
      {Doc("A<chord/>"), 0},
      {Doc("<chord/>\n<chord><tumbo>RSTUV</tumbo></chord>"), 4},
      {Doc("<chord><tumbo>+-A</tumbo></chord>"), 3},
      {Doc("<chord><tumbo>A</tumbo>"), 0},
      {"", 0},
      {"hello", 0},
      {QByteArray("<QuavornSong>") + QByteArray(1, '\0') + "\x01\xff</QuavornSong>", 0},
      {Doc("<chord><tumbo><cat>A</cat></tumbo></chord>"), 3},
      {Doc("<chord><tumbo><bookmark/></tumbo></chord>"), 3},
      {Doc("<chord><x/></chord>"), 3},
      {Doc("<chord><Tumbo>A</Tumbo></chord>"), 3},
      // Names are compared whole: a prefix makes another name.
      {Doc("<chord><m:tumbo xmlns:m=\"urn:m\">A</m:tumbo></chord>"), 3},
      {"<q:QuavornSong xmlns:q=\"urn:q\"><chord/></q:QuavornSong>", 1},
      {Doc("<QuavornSong/><chord/>"), 3},
      {Doc("<chord><tumbo>&undeclared;</tumbo></chord>"), 3},
      // Song files have no document type definition: its entities could expand without bound.
      {"<!DOCTYPE QuavornSong [<!ENTITY s \"    \">]>\n" + Doc("<chord><tumbo>&s;A</tumbo></chord>"), 1},
      {"<!DOCTYPE QuavornSong [<!ENTITY x SYSTEM \"/etc/hostname\">]>\n" + Doc("<chord><tumbo>&x;</tumbo></chord>"), 1},
      // Bytes that are not UTF-8 are reported where they are.
      {Doc("<chord/>\n<chord><tumbo>A\xff</tumbo></chord>"), 4},
      // A song needs at least one column.
      {Doc(""), 0},
      {"<QuavornSong tempo=\"120\" soundfont=\"Strings\" />", 0},
      // The SoundFont choice and channel programs of a file that fails later are not applied,
      // nor are their missing SoundFonts reported.
      {Doc("<channelconfig><channel number=\"0\" sfont=\"Strings\" bank=\"1\" preset=\"2\"/>"
           "<channel number=\"1\" sfont=\"Gone\"/></channelconfig>\n<chord/>\n<chord><zebra/></chord>",
           "soundfont=\"|custom|\""),
       5},
      {Doc("<chord/>\n<chord><zebra/></chord>", "soundfont=\"Strings\" tempo=\"60\" measure=\"2\""), 4},
  };
  // Every refusal must be NotValid with a line that is not negative, whatever the reason.
  for (const Case& c : cases) {
    EXPECT_FALSE(Open(c.text)) << c.text.constData();

    EXPECT_EQ(read.Failed, SongFileReader::Failure::NotValid) << c.text.constData();
    EXPECT_GE(read.Line, 0) << c.text.constData();
    if (c.line != 0) {
      EXPECT_EQ(read.Line, c.line) << c.text.constData();
    }
    EXPECT_EQ(song, nullptr);
    // Nothing of a refused file is handed on, its SoundFont choice neither.
    EXPECT_EQ(read.SoundFonts, SongSoundFonts());
  }
}

TEST_F(SongFileReaderTest, ReadsBackWhatItWrote)
{
  const QString awkwardName = QStringLiteral("Q&A <\"1\"> 'x'");
  const SongSoundFonts soundFonts{
      QStringLiteral("|custom|"),
      {{0, awkwardName, 3, 12}, {5, QStringLiteral("Strings"), 0, 9}, {18, QString(), 0, 0}}};
  // The song covers edges: volumes 1, 16 and 20, instruments 0 and 18, mute marks -4 and -19,
  // positions 0 and 16, both signs, marks -1, 72 and 9999, and measure 6. The SoundFont choice
  // adds a name with XML special characters and a channel with an empty name.
  auto saved = std::make_shared<TumboSong>();
  saved->CreateNewSong();
  saved->BeatsPerMinute = 144;
  saved->MeasureLength = 6;
  Chord& first = *saved->FirstChord;
  first.Volume = 1;
  first.AddNote(0, 0, 1);
  first.AddNote(0, 16, -1);
  first.AddNote(-4, 3, 0);
  first.AddNote(18, 8, 0);
  saved->EditBookmark(first, -1);
  Chord& second = *first.NextChord;
  second.Volume = 16;
  second.AddNote(-19, 7, -1);
  saved->EditBookmark(second, 72);
  Chord& far = *saved->LastChord;
  far.Volume = 20;
  far.AddNote(9, 11, 1);
  far.AddNote(9, 12, 0);
  saved->EditBookmark(far, 9999);
  const QByteArray file = Written(*saved, soundFonts);

  ASSERT_TRUE(Open(file));

  EXPECT_EQ(read.SoundFonts, soundFonts);
  EXPECT_EQ(song->BeatsPerMinute, 144);
  EXPECT_EQ(song->MeasureLength, 6);
  EXPECT_EQ(Describe(*song), Describe(*saved));
  EXPECT_EQ(song->Bookmarks, saved->Bookmarks);
  // Saving the song read back gives the same file.
  EXPECT_EQ(Written(*song, read.SoundFonts), file);
}

TEST_F(SongFileReaderTest, AFileThatCannotBeReadGivesTheSystemsReason)
{
  const QString path = WriteText(QStringLiteral("Locked.qvn"), Doc("<chord/>"));
  {
    // The read happens inside the block, while locked exists.
    const UnreadableFile locked(path);
    read = SongFileReader().Read(path);
  }
  EXPECT_EQ(read.Failed, SongFileReader::Failure::Unreadable);
  EXPECT_EQ(read.Reason, QStringLiteral("Permission denied"));
  EXPECT_EQ(read.Song, nullptr);
}

TEST_F(SongFileReaderTest, APipeOrADeviceIsNotReadAsASong)
{
  const QString pipe = folder.File(QStringLiteral("pipe.qvn"));
  // Neither a FIFO nor /dev/zero ends in a song: opening a FIFO for reading waits for a writer,
  // and /dev/zero never ends. Each path, the link included, must be refused as not a regular file.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString link = folder.File(QStringLiteral("zero.qvn"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
  for (const QString& path : {pipe, link, QStringLiteral("/dev/null")}) {
    read = SongFileReader().Read(path);
    EXPECT_EQ(read.Failed, SongFileReader::Failure::Unreadable) << path.toStdString();
    EXPECT_EQ(read.Reason, QStringLiteral("Not a regular file")) << path.toStdString();
    EXPECT_EQ(read.Song, nullptr);
  }
}
