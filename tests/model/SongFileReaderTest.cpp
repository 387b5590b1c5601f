#include "model/SongFileFixture.h"
#include "support/UnreadableFile.h"

namespace {

QByteArray Doc(const QByteArray& body, const QByteArray& root = "tempo=\"120\" soundfont=\"Strings\" measure=\"3\"")
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuavornSong " + root + ">\n" + body + "\n</QuavornSong>\n";
}

// "v<volume> b<mark>" and each note as instrument:position with its sign.
QString Describe(const Chord& chord)
{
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

class SongFileReader : public SongFileFixture {
protected:
  // Opens the text as a song file; true when no error sheet was shown.
  bool Open(const QByteArray& text)
  {
    io.OpenFile(WriteText(QStringLiteral("song.qvn"), text), window);
    return window.sheets.errors.empty();
  }
};

TEST_F(SongFileReader, ReadsTempoAndMeasureWithTheirDefaultsAndLimits)
{
  struct Case {
    QByteArray root;
    std::int32_t tempo;
    std::int32_t measure;
  };
  const Case cases[] = {
      {"tempo=\"120\" measure=\"6\"", 120, 6},
      {"tempo=\"0\" measure=\"7\"", 300, 4},
      {"tempo=\"abc\" measure=\"0\"", 300, 4},
      {"", 300, 4},
      {"tempo=\" 45.9bpm\" measure=\"-3\"", 45, 4},
      {"tempo=\"99999999999\" measure=\"1\"", 9999, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(Doc("<chord/>", c.root))) << c.root.constData();
    EXPECT_EQ(song->BeatsPerMinute, c.tempo) << c.root.constData();
    EXPECT_EQ(song->MeasureLength, c.measure) << c.root.constData();
  }
}

TEST_F(SongFileReader, ReadsColumnsMarksAndNotes)
{
  struct Case {
    QByteArray body;
    const char* column;
  };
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
    const std::vector<std::int32_t> marks = song->FirstChord->Bookmark != 0 ? std::vector<std::int32_t>{0}
                                                                            : std::vector<std::int32_t>{};
    EXPECT_EQ(song->Bookmarks, marks) << c.body.constData();
  }
}

TEST_F(SongFileReader, ShowsASongFromItsFirstColumnWithAtLeastFourteenColumns)
{
  const QString path = WriteText(QStringLiteral("Three.qvn"),
                                 Doc("<chord><star>A</star></chord>\n<chord/>\n<chord volume=\"3\"><bookmark/></chord>"));
  const auto oldSong = song;
  window.changed = true;

  io.OpenFile(path, window);

  ASSERT_NE(song, oldSong);
  EXPECT_EQ(song->NumberOfChords(), 14);
  EXPECT_EQ(song->CurChords[0], song->FirstChord);
  EXPECT_EQ(song->CurChords[13], song->LastChord);
  const QStringList columns = Describe(*song);
  EXPECT_EQ(columns.mid(0, 4), (QStringList{"0 v8 b0 3:0", "1 v8 b0", "2 v3 b-1", "3 v8 b0"}));
  EXPECT_EQ(song->Bookmarks, std::vector<std::int32_t>{2});
  EXPECT_EQ(io.SFile, path);
  EXPECT_FALSE(window.changed);
  EXPECT_EQ(window.title, QStringLiteral("Quavorn - Three"));
  EXPECT_TRUE(window.display.enabled);
  EXPECT_EQ(window.display.enableChanges, 2);
  EXPECT_EQ(window.display.measureTypes, 1);
  EXPECT_EQ(window.refreshes, 1);
}

TEST_F(SongFileReader, AppliesTheSongsSoundFontChoice)
{
  struct Case {
    QByteArray soundFont;
    std::int32_t checkedItem;
    bool customChecked;
    bool customized;
    std::uint32_t channelSoundFont;
  };
  const Case cases[] = {
      {"Strings", 1, false, false, 2},
      {"|custom|", -1, true, true, 1},
      // A SoundFont that is not loaded: nothing selected, no item checked.
      {"Missing", -1, false, false, 1},
      {"strings", -1, false, false, 1},
  };
  for (const Case& c : cases) {
    synth.SelectSoundFont(1);
    marks.checkedSoundFont = 0;
    ASSERT_TRUE(Open(Doc("<chord/>", "soundfont=\"" + c.soundFont + "\""))) << c.soundFont.constData();
    EXPECT_EQ(marks.checkedSoundFont, c.checkedItem) << c.soundFont.constData();
    EXPECT_EQ(marks.customChecked, c.customChecked) << c.soundFont.constData();
    EXPECT_EQ(synth.customized, c.customized) << c.soundFont.constData();
    EXPECT_EQ(synth.programs[18], (Program{c.channelSoundFont, 0, 18})) << c.soundFont.constData();
  }
}

TEST_F(SongFileReader, SetsChannelProgramsAndReportsEachMissingSoundFontOnce)
{
  const Program untouched = synth.programs[4];
  ASSERT_TRUE(Open(Doc("<channelconfig>\n"
                       "<channel number=\"3\" sfont=\"Strings\" bank=\"1\" preset=\"40\" />\n"
                       "<channel number=\"4\" sfont=\"Gone\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"5\" sfont=\"Gone\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"6\" sfont=\"Lost\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"7\" sfont=\"Gone\" bank=\"-4\" preset=\"x\" />\n"
                       "<channel number=\"8\" sfont=\"TumboOriginal\" bank=\"-4\" preset=\"x\" />\n"
                       "</channelconfig>\n<chord/>",
                       "soundfont=\"|custom|\"")));
  EXPECT_EQ(window.sheets.messages, QStringList{"Soundfonts Gone and Lost could not be found."});
  EXPECT_EQ(synth.programs[3], (Program{2, 1, 40}));
  EXPECT_EQ(synth.programs[4], untouched);
  EXPECT_EQ(synth.programs[8], (Program{1, 0, 0}));
  EXPECT_TRUE(synth.customized);
}

TEST_F(SongFileReader, RefusesABadFileWithOneErrorAndChangesNothing)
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
      {"<!DOCTYPE QuavornSong [<!ENTITY x SYSTEM \"/etc/hostname\">]>\n" + Doc("<chord><tumbo>&x;</tumbo></chord>"),
       1},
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
  const QString previousFile = folder.File(QStringLiteral("Previous.qvn"));
  for (const Case& c : cases) {
    io.SetFile(previousFile);
    window.changed = true;
    window.sheets.errors.clear();
    const auto oldSong = song;
    const FakeSynthesizer oldSynth = synth;
    const FakeMenuMarks oldMarks = marks;

    EXPECT_FALSE(Open(c.text)) << c.text.constData();

    ASSERT_EQ(window.sheets.errors.size(), 1u) << c.text.constData();
    const RecordedSheet& error = window.sheets.errors.front();
    EXPECT_EQ(error.title, QStringLiteral("Open"));
    EXPECT_EQ(error.message, QStringLiteral("This is not a valid Quavorn Song file."));
    EXPECT_TRUE(error.explanation.startsWith(QStringLiteral("An error occured at line "))) << error.explanation.toStdString();
    if (c.line != 0) {
      EXPECT_TRUE(error.explanation.startsWith(QStringLiteral("An error occured at line %1, column ").arg(c.line)))
          << error.explanation.toStdString();
    }
    EXPECT_EQ(song, oldSong);
    EXPECT_EQ(song->NumberOfChords(), 29);
    EXPECT_EQ(synth.programs, oldSynth.programs) << c.text.constData();
    EXPECT_EQ(synth.customized, oldSynth.customized);
    EXPECT_EQ(synth.curSoundFont, oldSynth.curSoundFont);
    EXPECT_EQ(marks.checkedSoundFont, oldMarks.checkedSoundFont);
    EXPECT_EQ(marks.customChecked, oldMarks.customChecked);
    EXPECT_TRUE(window.sheets.messages.isEmpty());
    EXPECT_EQ(io.SFile, previousFile);
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(window.title, QStringLiteral("Quavorn - Previous"));
    EXPECT_TRUE(window.display.enabled);
  }
}

TEST_F(SongFileReader, ReadsBackWhatItWrote)
{
  const QString awkwardName = QStringLiteral("Q&A <\"1\"> 'x'");
  synth.soundFonts.push_back({7, awkwardName});
  synth.customized = true;
  synth.SetProgram(0, 7, 3, 12);
  synth.SetProgram(5, 2, 0, 9);
  song->BeatsPerMinute = 144;
  song->MeasureLength = 6;
  Chord& first = *song->FirstChord;
  first.Volume = 1;
  first.AddNote(0, 0, 1);
  first.AddNote(0, 16, -1);
  first.AddNote(-4, 3, 0);
  first.AddNote(18, 8, 0);
  song->EditBookmark(first, -1);
  Chord& second = *first.NextChord;
  second.Volume = 16;
  second.AddNote(-19, 7, -1);
  song->EditBookmark(second, 72);
  Chord& far = *song->LastChord;
  far.Volume = 20;
  far.AddNote(9, 11, 1);
  far.AddNote(9, 12, 0);
  song->EditBookmark(far, 9999);
  const QString path = folder.File(QStringLiteral("Round.qvn"));
  io.SetFile(path);
  io.Save(window);
  const QStringList written = Describe(*song);
  const FakeSynthesizer savedSynth = synth;
  const std::vector<std::int32_t> savedMarks = song->Bookmarks;

  slot.Replace(std::make_shared<TumboSong>());
  song->CreateNewSong();
  synth.SelectSoundFont(2);
  ASSERT_TRUE(Open(ReadText(path)));

  EXPECT_EQ(Describe(*song), written);
  EXPECT_EQ(song->Bookmarks, savedMarks);
  EXPECT_EQ(song->BeatsPerMinute, 144);
  EXPECT_EQ(song->MeasureLength, 6);
  EXPECT_EQ(synth.programs, savedSynth.programs);
  EXPECT_TRUE(synth.customized);
  EXPECT_TRUE(marks.customChecked);
  EXPECT_TRUE(window.sheets.messages.isEmpty());
  // Saving the song read back gives the same file.
  const QString again = folder.File(QStringLiteral("Again.qvn"));
  io.SetFile(again);
  io.Save(window);
  EXPECT_EQ(ReadText(again), ReadText(path));
}

TEST_F(SongFileReader, NamesTheMissingSoundFontsInOneShortMessage)
{
  const QString longName = QString(50, u'n') + QStringLiteral("end");
  const struct {
    int count;
    QString name;
    QString message;
  } cases[] = {
      {1, QStringLiteral("Gone"), QStringLiteral("Soundfont Gone1 could not be found.")},
      {3, QStringLiteral("Gone"), QStringLiteral("Soundfonts Gone1, Gone2 and Gone3 could not be found.")},
      {1000, QStringLiteral("Gone"), QStringLiteral("Soundfonts Gone1, Gone2, Gone3 and 997 more could not be found.")},
      {1, longName, QStringLiteral("Soundfont ") + QString(39, u'n') + QStringLiteral("… could not be found.")},
  };
  for (const auto& c : cases) {
    QByteArray channels;
    for (int i = 1; i <= c.count; ++i)
      channels += "<channel number=\"1\" sfont=\"" + c.name.toUtf8() + QByteArray::number(i) + "\"/>\n";
    window.sheets.messages.clear();
    ASSERT_TRUE(Open(Doc("<channelconfig>" + channels + "</channelconfig><chord/>", "soundfont=\"|custom|\"")));
    EXPECT_EQ(window.sheets.messages, QStringList{c.message});
  }
}

TEST_F(SongFileReader, AFileThatCannotBeReadIsReportedWithTheSystemsReason)
{
  const QString path = WriteText(QStringLiteral("Locked.qvn"), Doc("<chord/>"));
  const QString previousFile = folder.File(QStringLiteral("Previous.qvn"));
  io.SetFile(previousFile);
  const auto oldSong = song;
  {
    const UnreadableFile locked(path);
    io.OpenFile(path, window);
  }
  ASSERT_EQ(window.sheets.errors.size(), 1u);
  EXPECT_EQ(window.sheets.errors.front().title, QStringLiteral("Open"));
  EXPECT_EQ(window.sheets.errors.front().message, QStringLiteral("The song file could not be read."));
  EXPECT_EQ(window.sheets.errors.front().explanation,
            QStringLiteral("Quavorn could not read \"%1\": Permission denied.").arg(path));
  EXPECT_EQ(song, oldSong);
  EXPECT_EQ(io.SFile, previousFile);
  EXPECT_TRUE(window.display.enabled);
}
