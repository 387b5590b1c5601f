/*
 * Tests SongFileWriter through the fixture's Written and compares exact bytes. It checks a small
 * song against a stored reference file, the default new song, the channel block that is written
 * when the choice is "|custom|", and the escaping of a SoundFont name so that the file still reads
 * back.
 */
#include "model/SongFileFixture.h"

namespace {

// A song of exactly `columns` columns, none shown yet.
std::shared_ptr<TumboSong> SongOf(int columns)
{
  // Builds exactly the given number of columns, with no shown slots set, unlike CreateNewSong.
  auto song = std::make_shared<TumboSong>();
  song->FirstChord = std::make_shared<Chord>(0);
  song->LastChord = song->FirstChord;
  for (int i = 1; i < columns; ++i)
    song->AppendChord();
  return song;
}

}

using SongFileWriterTest = SongFileFixture;

TEST_F(SongFileWriterTest, WritesTheWorkedExampleByteForByte)
{
  // The first column gets a sharp note, a mute mark and a plain note in that order, plus mark -1;
  // the second gets volume 12 and mark 150.
  const auto song = SongOf(2);
  Chord& first = *song->FirstChord;
  first.AddNote(0, 0, 1);
  first.AddNote(-2, 1, 0);
  first.AddNote(0, 10, 0);
  song->EditBookmark(first, -1);
  Chord& second = *first.NextChord;
  second.Volume = 12;
  song->EditBookmark(second, 150);

  EXPECT_EQ(Written(*song), ReadText(QStringLiteral(QUAVORN_TEST_DATA "/songs/WorkedExample.qvn")));
}

TEST_F(SongFileWriterTest, WritesANewSongAsItsColumnsOnly)
{
  TumboSong song;
  song.CreateNewSong();

  // No channelconfig block is expected, because the choice is not "|custom|". Each of the 29
  // default columns is an empty chord element with volume 8.
  QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n\n"
                        "<QuavornSong tempo=\"300\" soundfont=\"TumboOriginal\" measure=\"4\">\n";
  for (int i = 0; i < 29; ++i)
    expected += "  <chord volume=\"8\">\n  </chord>\n";
  expected += "</QuavornSong>\n";
  EXPECT_EQ(Written(song), expected);
}

TEST_F(SongFileWriterTest, WritesTheChannelBlockWhileCustomised)
{
  SongSoundFonts custom{QStringLiteral("|custom|"), {}};
  // Channels 0 to 18, the same range that FakeSynthesizer::SelectSoundFont fills.
  for (std::int32_t channel = 0; channel < 19; ++channel)
    custom.Channels.push_back({channel, QStringLiteral("TumboOriginal"), 0, static_cast<std::uint32_t>(channel)});
  custom.Channels[3] = {3, QStringLiteral("Strings"), 1, 40};
  custom.Channels[4] = {4, QString(), 0, 5};
  TumboSong song;
  song.CreateNewSong();

  const QStringList lines = QString::fromUtf8(Written(song, custom)).split(u'\n');
  ASSERT_GT(lines.size(), 25);
  EXPECT_EQ(lines[2], QStringLiteral("<QuavornSong tempo=\"300\" soundfont=\"|custom|\" measure=\"4\">"));
  EXPECT_EQ(lines[3], QStringLiteral("  <channelconfig>"));
  EXPECT_EQ(lines[4], QStringLiteral("    <channel number=\"0\" sfont=\"TumboOriginal\" bank=\"0\" preset=\"0\" />"));
  EXPECT_EQ(lines[7], QStringLiteral("    <channel number=\"3\" sfont=\"Strings\" bank=\"1\" preset=\"40\" />"));
  // A channel whose SoundFont is not loaded has no name to write.
  EXPECT_EQ(lines[8], QStringLiteral("    <channel number=\"4\" sfont=\"\" bank=\"0\" preset=\"5\" />"));
  EXPECT_EQ(lines[22],
            QStringLiteral("    <channel number=\"18\" sfont=\"TumboOriginal\" bank=\"0\" preset=\"18\" />"));
  EXPECT_EQ(lines[23], QStringLiteral("  </channelconfig>"));
  EXPECT_EQ(lines[24], QString());
  EXPECT_EQ(lines[25], QStringLiteral("  <chord volume=\"8\">"));
}

TEST_F(SongFileWriterTest, EscapesSoundFontNamesSoThatTheFileStaysReadable)
{
  // An unpaired surrogate cannot be encoded in UTF-8; the test expects it and the control
  // character 0x1 to each become U+FFFD. Tab and newline must become character references, because
  // an XML reader turns a raw tab or newline in an attribute into a space.
  const QChar loneSurrogate(0xD800);
  TumboSong song;
  song.CreateNewSong();
  const SongSoundFonts soundFonts{
      QStringLiteral("Q&A <\"x\"> 'y'\tz\nw") + loneSurrogate + QChar(0x1) + QStringLiteral("é♪"), {}};

  const QString text = QString::fromUtf8(Written(song, soundFonts));
  EXPECT_TRUE(text.contains(
      QStringLiteral("soundfont=\"Q&amp;A &lt;&quot;x&quot;&gt; &apos;y&apos;&#9;z&#10;w\uFFFD\uFFFDé♪\"")))
      << text.toStdString();
}
