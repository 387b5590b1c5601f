#include "SynthTestSupport.h"

#include "synth/FluidSynthInterface.h"

#include <QFile>

#include <gtest/gtest.h>

#include <climits>

namespace {

// A facade rendering offline over a SoundFonts folder of its own, which holds the default
// SoundFont once the facade is made.
class FluidSynthInterfaceTest : public ::testing::Test {
protected:
  // Loudness of a note held 0.1 s, then of the tail 0.5 s after its release.
  std::pair<double, double> NoteAndTail(int channel, int position, int accidental, int volume)
  {
    const int key = MidiOutput.PlayNote(channel, position, accidental, volume);
    const double note = Rms(MidiOutput.Render(4410));
    MidiOutput.StopNote(channel, key);
    MidiOutput.Render(22050);
    return {note, Rms(MidiOutput.Render(4410))};
  }

  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
};

}

TEST(FluidSynthInterfaceMapping, StaffPositionsBecomeKeys)
{
  const int keys[17] = {45, 47, 48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72};
  for (int position = 0; position <= 16; ++position) {
    for (int accidental = -1; accidental <= 1; ++accidental) {
      SCOPED_TRACE(testing::Message() << "position " << position << ", accidental " << accidental);
      EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(position, accidental), keys[position] + accidental);
    }
  }
  EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(0, -1), 44);
  EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(16, 1), 73);
  EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(4, 1), FluidSynthInterface::CalculateMidiNotePos(5, 0));

  const struct {
    int position, accidental, key;
  } outside[] = {{INT_MAX, INT_MAX, 127}, {INT_MIN, INT_MIN, 0}, {INT_MAX, INT_MIN, 127}, {-30, 0, 0}, {17, 0, 75}};
  for (const auto& c : outside) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << ", accidental " << c.accidental);
    EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(c.position, c.accidental), c.key);
  }
}

TEST(FluidSynthInterfaceMapping, ColumnVolumesBecomeVelocities)
{
  const struct {
    int volume, velocity;
  } cases[] = {{1, 5},      {2, 6},    {3, 7},         {4, 10},       {5, 13},   {6, 16},   {7, 21},
               {8, 26},     {9, 31},   {10, 38},       {11, 45},      {12, 52},  {13, 61},  {14, 70},
               {15, 79},    {16, 90},  {0, 4},         {17, 101},     {18, 112}, {19, 125}, {20, 127},
               {1000, 127}, {-16, 90}, {INT_MAX, 127}, {INT_MIN, 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(FluidSynthInterface::CalculateVelocity(c.volume), c.velocity);
  }
}

TEST_F(FluidSynthInterfaceTest, EveryInstrumentSoundsAndFallsSilentAfterItsNoteOff)
{
  ASSERT_EQ(MidiOutput.GetSoundFontName(0, false), "TumboOriginal");
  MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0));
  for (int channel = 0; channel < 19; ++channel) {
    SCOPED_TRACE(channel);
    const auto [note, tail] = NoteAndTail(channel, 7, 0, 16);
    EXPECT_GT(note, 0.002);
    EXPECT_LT(tail, note / 20);
  }
}

TEST_F(FluidSynthInterfaceTest, EveryVolumeSoundsLouderColumnsLouder)
{
  MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0));
  double previous = 0.0;
  for (int volume : {1, 8, 16, 20, 1000}) {
    SCOPED_TRACE(volume);
    const double note = NoteAndTail(0, 7, 0, volume).first;
    EXPECT_GT(note, volume == 1000 ? previous * 0.99 : previous) << "a loud column is not silent";
    previous = note;
  }
}

TEST_F(FluidSynthInterfaceTest, StopNoteByPositionReleasesTheKeyPlayNoteSounded)
{
  MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0));
  EXPECT_EQ(MidiOutput.PlayNote(2, 16, 1, 8), 73);
  const double note = Rms(MidiOutput.Render(4410));
  MidiOutput.StopNote(2, 16, 1);
  MidiOutput.Render(22050);
  EXPECT_LT(Rms(MidiOutput.Render(4410)), note / 20);
}

TEST_F(FluidSynthInterfaceTest, SelectSoundFontSetsTheInstrumentChannelsOnly)
{
  const int id = MidiOutput.GetSoundFontID(0);
  unsigned before[32][3];
  for (int channel = 0; channel < 32; ++channel)
    MidiOutput.GetProgram(channel, before[channel][0], before[channel][1], before[channel][2]);
  MidiOutput.SetProgram(25, id, 0, 7);
  MidiOutput.SetCustomizedSoundFont(true);

  MidiOutput.SelectSoundFont(id);
  EXPECT_FALSE(MidiOutput.IsCustomizedSoundFont());
  for (int channel = 0; channel < 32; ++channel) {
    SCOPED_TRACE(channel);
    unsigned soundFont = 0, bank = 0, preset = 0;
    MidiOutput.GetProgram(channel, soundFont, bank, preset);
    if (channel < 19) {
      EXPECT_EQ(soundFont, static_cast<unsigned>(id));
      EXPECT_EQ(bank, 0u);
      EXPECT_EQ(preset, static_cast<unsigned>(channel));
    } else if (channel == 25) {
      EXPECT_EQ(preset, 7u);
    } else {
      EXPECT_EQ(preset, before[channel][2]);
      EXPECT_EQ(bank, before[channel][1]);
    }
  }
  EXPECT_EQ(MidiOutput.GetChannelSFont(18), "TumboOriginal");
  EXPECT_EQ(MidiOutput.GetChannelPresetName(18), "Ghost");
  EXPECT_EQ(MidiOutput.GetChannelPresetName(0), "Tumbo");
}

TEST_F(FluidSynthInterfaceTest, LoadedSoundFontValueFollowsSelectionAndCustomFlag)
{
  const int id = MidiOutput.GetSoundFontID(0);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), id == 0 ? "TumboOriginal" : "Error") << "before any selection";
  MidiOutput.SelectSoundFont(id);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "TumboOriginal");

  MidiOutput.SetProgram(4, id, 0, 9);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "TumboOriginal") << "SetProgram leaves the flag";
  MidiOutput.SetCustomizedSoundFont(true);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "|custom|");

  MidiOutput.SelectSoundFont(id + 100);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "Error") << "an ID no SoundFont has is kept";
}

TEST(FluidSynthInterfaceNames, DisplayNameDropsTheSoundFontEnding)
{
  const struct {
    const char* file;
    const char* shown;
  } cases[] = {{"Piano.sf2", "Piano"},
               {"Piano.SF2", "Piano"},
               {"Piano.Sf2", "Piano"},
               {".sf2", ""},
               {"Piano.sf2.bak", "Piano.sf2.bak"},
               {"Piano", "Piano"},
               {"sf2", "sf2"},
               {"a\\b.sf2", "a\\b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(FluidSynthInterface::DisplayName(QString::fromUtf8(c.file)), QString::fromUtf8(c.shown));
  }
}

TEST_F(FluidSynthInterfaceTest, AddSoundFontTellsWhereTheNewSoundFontIsOrWhyItFailed)
{
  TempFolder chosen;
  const QString piano = chosen.File("Piano.sf2");
  ASSERT_TRUE(QFile::copy(TestSoundFont("Tiny.sf2"), piano));

  const AddedSoundFont added = MidiOutput.AddSoundFont(piano);
  EXPECT_TRUE(added.Succeeded());
  EXPECT_EQ(added.Error, "");
  EXPECT_EQ(added.Index, MidiOutput.GetSoundFontUBound()) << "appended to the list";
  EXPECT_EQ(added.ID, MidiOutput.GetSoundFontID(added.Index));
  EXPECT_EQ(added.Name, "Piano");

  const int before = MidiOutput.GetSoundFontUBound();
  const AddedSoundFont refused = MidiOutput.AddSoundFont(TestSoundFont("NotASoundFont.sf2"));
  EXPECT_FALSE(refused.Succeeded());
  EXPECT_EQ(refused.Error, "The file you have selected isn't a valid SoundFont v2 file.");
  EXPECT_EQ(refused.Explanation, "A SoundFont file should have the .sf2 extention.");
  EXPECT_EQ(refused.Index, -1);
  EXPECT_EQ(refused.ID, -1);
  EXPECT_EQ(MidiOutput.GetSoundFontUBound(), before);
}
