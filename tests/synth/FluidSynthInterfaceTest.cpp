/*
 * Tests the facade that turns staff positions, accidentals and column volumes into MIDI keys and
 * velocities, keeps the list of SoundFonts and channel programs, and renders offline. The pure
 * mappings are checked on static functions with no synthesizer. The fixture builds a facade over a
 * temporary data home and judges sound by the RMS of rendered frames. The last test adds a
 * generated large SoundFont while another thread renders at sound-card pace. It checks that no
 * render call, note onset or event-loop timer waits for the load.
 */
#include "SynthTestSupport.h"

#include "synth/FluidSequencer.h"
#include "synth/FluidSynth.h"
#include "synth/FluidSynthInterface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace {

// A facade rendering offline over a SoundFonts folder of its own, which holds the default
// SoundFont once the facade is made.
class FluidSynthInterfaceTest : public ::testing::Test {
protected:
  // Loudness of a note held 0.1 s, then of the tail 0.5 s after its release.
  std::pair<double, double> NoteAndTail(int channel, int position, int accidental, int volume)
  {
    // PlayNote returns the key it sounded; StopNote by key needs it back.
    const int key = MidiOutput.PlayNote(channel, position, accidental, volume);
    const double note = Rms(MidiOutput.Render(4410));
    MidiOutput.StopNote(channel, key);
    // Half a second of the release is rendered and discarded, so the tail measured next lies well
    // past the note-off.
    MidiOutput.Render(22050);
    return {note, Rms(MidiOutput.Render(4410))};
  }

  // Declared before MidiOutput, so the data home exists when the facade is built.
  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
};

}

TEST(FluidSynthInterfaceMapping, StaffPositionsBecomeKeys)
{
  // The MIDI key of each natural position from 0 to 16; an accidental adds -1, 0 or +1.
  const int keys[17] = {45, 47, 48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72};
  for (int position = 0; position <= 16; ++position) {
    for (int accidental = -1; accidental <= 1; ++accidental) {
      SCOPED_TRACE(testing::Message() << "position " << position << ", accidental " << accidental);
      EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(position, accidental), keys[position] + accidental);
    }
  }
  EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(0, -1), 44);
  EXPECT_EQ(FluidSynthInterface::CalculateMidiNotePos(16, 1), 73);
  // Position 4 sharp is 52 + 1 = 53, the same key as natural position 5.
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
    // Position 7 natural is key 57; volume 16 plays it at velocity 90.
    const auto [note, tail] = NoteAndTail(channel, 7, 0, 16);
    EXPECT_GT(note, 0.002);
    // The tail must fall below a twentieth of the note's loudness.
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
    // Volumes 20 and 1000 both map to velocity 127, so the last step only has to stay within 1% of
    // the one before.
    EXPECT_GT(note, volume == 1000 ? previous * 0.99 : previous) << "a loud column is not silent";
    previous = note;
  }
}

TEST_F(FluidSynthInterfaceTest, StopNoteByPositionReleasesTheKeyPlayNoteSounded)
{
  MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0));
  // Position 16 sharp is key 73, the top of the staff range.
  EXPECT_EQ(MidiOutput.PlayNote(2, 16, 1, 8), 73);
  const double note = Rms(MidiOutput.Render(4410));
  // Stopping by position must reach the same key, so the tail falls below a twentieth of the note.
  MidiOutput.StopNote(2, 16, 1);
  MidiOutput.Render(22050);
  EXPECT_LT(Rms(MidiOutput.Render(4410)), note / 20);
}

TEST_F(FluidSynthInterfaceTest, SelectSoundFontSetsTheInstrumentChannelsOnly)
{
  const int id = MidiOutput.GetSoundFontID(0);
  // Snapshot of every channel, to show that channels past the instruments keep their programs.
  unsigned before[32][3];
  for (int channel = 0; channel < 32; ++channel)
    MidiOutput.GetProgram(channel, before[channel][0], before[channel][1], before[channel][2]);
  // Channel 25 lies outside the 19 instrument channels, so selection must leave its preset 7
  // alone.
  MidiOutput.SetProgram(25, id, 0, 7);
  MidiOutput.SetCustomizedSoundFont(true);

  MidiOutput.SelectSoundFont(id);
  EXPECT_FALSE(MidiOutput.IsCustomizedSoundFont());
  for (int channel = 0; channel < 32; ++channel) {
    SCOPED_TRACE(channel);
    unsigned soundFont = 0, bank = 0, preset = 0;
    MidiOutput.GetProgram(channel, soundFont, bank, preset);
    // Channels 0 to 18 get preset number equal to the channel, in bank 0 of the chosen SoundFont.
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
  // Channel 18 names the last instrument and channel 0 the first, so presets follow the instrument
  // order.
  EXPECT_EQ(MidiOutput.GetChannelSFont(18), "TumboOriginal");
  EXPECT_EQ(MidiOutput.GetChannelPresetName(18), "Ghost");
  EXPECT_EQ(MidiOutput.GetChannelPresetName(0), "Tumbo");
}

TEST_F(FluidSynthInterfaceTest, LoadedSoundFontValueFollowsSelectionAndCustomFlag)
{
  const int id = MidiOutput.GetSoundFontID(0);
  // Before any selection the expected text depends on the ID: "TumboOriginal" only when the
  // default SoundFont's ID is 0, "Error" otherwise.
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), id == 0 ? "TumboOriginal" : "Error") << "before any selection";
  MidiOutput.SelectSoundFont(id);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "TumboOriginal");

  MidiOutput.SetProgram(4, id, 0, 9);
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "TumboOriginal") << "SetProgram leaves the flag";
  MidiOutput.SetCustomizedSoundFont(true);
  // The custom flag, not the channel programs, makes the value "|custom|".
  EXPECT_EQ(MidiOutput.GetLoadedSoundFont(), "|custom|");

  // Selecting an ID no loaded SoundFont has gives "Error", which clears the custom text.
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
  // The ".sf2" ending is dropped in any letter case and only at the very end. A bare "sf2" with no
  // dot stays, and a backslash is an ordinary character.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(FluidSynthInterface::DisplayName(QString::fromUtf8(c.file)), QString::fromUtf8(c.shown));
  }
}

TEST_F(FluidSynthInterfaceTest, AddSoundFontTellsWhereTheNewSoundFontIsOrWhyItFailed)
{
  TempFolder chosen;
  const QString piano = chosen.File("Piano.sf2");
  // A copy of Tiny under another file name, so the expected name "Piano" can only come from the
  // file name.
  ASSERT_TRUE(QFile::copy(TestSoundFont("Tiny.sf2"), piano));

  const AddedSoundFont added = MidiOutput.AddSoundFont(piano);
  EXPECT_TRUE(added.Succeeded());
  EXPECT_EQ(added.Error, "");
  // The upper bound is the last index, so a new entry lands there.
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
  // A refused file leaves the list length as it was and reports -1 for both index and ID.
  EXPECT_EQ(MidiOutput.GetSoundFontUBound(), before);
}

// A large SoundFont added while notes are due holds none of them back: the synthesizer renders
// on its own thread at its pace all the while, every note starts at its sample time, and the
// event loop, which the playback's timer runs on, goes on too.
TEST(FluidSynthInterfaceAdding, ALargeSoundFontHoldsNoNoteBack)
{
  TemporaryDataHome dataHome;
  QDir().mkpath(dataHome.SoundFontsFolder());
  // The data home's only SoundFont is Tiny, so it is entry 0 and becomes the selection.
  ASSERT_TRUE(QFile::copy(TestSoundFont("Tiny.sf2"), dataHome.SoundFontsFolder() + "/Tiny.sf2"));
  TempFolder chosen;
  const QString large = chosen.File("Large.sf2");
  ASSERT_EQ(QProcess::execute(QStringLiteral(QUAVORN_SOUNDFONT_GENERATOR), {"--large", "64", large}), 0);
  // How long the library takes to load it, the time a note due meanwhile would wait.
  QElapsedTimer loading;
  loading.start();
  // Timed on a throwaway synthesizer that dies at the end of the statement; this is the wait a
  // blocking add would cause.
  ASSERT_GE(FluidSynth(AudioOutput::Offline).LoadSoundFont(large, false), 0);
  const double loadMs = static_cast<double>(loading.elapsed());
  FluidSynthInterface midiOutput(AudioOutput::Offline);
  ASSERT_EQ(midiOutput.GetSoundFontName(0, false), "Tiny");
  midiOutput.SelectSoundFont(midiOutput.GetSoundFontID(0));

  // A short note every 100 ms of sound, from 200 ms on; the sine's tail falls well below half
  // its peak before the next one. Between them, every 5 ms, a silent note on a channel whose
  // preset Tiny lacks: some note is always due.
  constexpr int Notes = 20, IntervalMs = 100, FirstMs = 200, SampleRate = 44100, BlockFrames = 441;
  FluidSequencer& sequencer = *midiOutput.Sequencer();
  const unsigned int start = sequencer.Tick();
  for (int note = 0; note < Notes; ++note) {
    const unsigned int tick = start + FirstMs + note * IntervalMs;
    sequencer.NoteOnAt(tick, 0, 60, 100);
    // Each note lasts 20 ms, with a 100 ms gap before the next.
    sequencer.NoteOffAt(tick + 20, 0, 60);
    for (unsigned int silent = 5; silent < IntervalMs; silent += 5)
      sequencer.NoteOnAt(tick + silent, 1, 60, 100);
  }
  // Frames to render: (200 + 20 × 100) ms × 44.1 = 97020 frames, to the end of the last note's
  // interval.
  const std::size_t wanted = static_cast<std::size_t>(FirstMs + Notes * IntervalMs) * SampleRate / 1000;
  std::vector<float> sound;
  // Shared with the render thread, which tags the render calls that overlap the add.
  std::atomic<bool> adding{false};
  std::atomic<double> longestMs{0};
  // Rendered at the pace a sound card takes it, block by block.
  std::thread output([&] {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begun = Clock::now();
    // The rendered buffer is interleaved stereo, so its size halves into frames.
    for (std::size_t blocks = 1; sound.size() / 2 < wanted; ++blocks) {
      // A call that began or ended while adding counts.
      const bool began = adding;
      const Clock::time_point before = Clock::now();
      const std::vector<float> block = midiOutput.Render(BlockFrames);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      if (began || adding)
        longestMs = std::max(longestMs.load(), ms);
      sound.insert(sound.end(), block.begin(), block.end());
      // 441 frames is 10 ms, and each wake-up is scheduled from the start, so slow calls do not
      // make later blocks drift.
      std::this_thread::sleep_until(begun + blocks * std::chrono::microseconds(1000000 * BlockFrames / SampleRate));
    }
  });
  // Lets rendering run for 300 ms before the add starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // The timer only ticks if the event loop keeps running during the add; at least 3 ticks are
  // expected.
  timer.start(5);
  QElapsedTimer took;
  took.start();
  adding = true;
  const AddedSoundFont added = midiOutput.AddSoundFont(large);
  adding = false;
  const double addMs = static_cast<double>(took.elapsed());
  timer.stop();
  // The thread stops only once the wanted frames are rendered, so joining waits out the whole
  // passage.
  output.join();

  EXPECT_TRUE(added.Succeeded()) << added.Error.toStdString();
  EXPECT_EQ(midiOutput.GetLoadedSoundFont(), "Tiny") << "the new SoundFont is not selected";
  EXPECT_EQ(midiOutput.GetChannelSFont(0), "Tiny") << "nor does any channel change its program";
  // No render call during the add may take even half of a plain load.
  EXPECT_LT(longestMs, loadMs / 2) << "loading takes " << loadMs << " ms, adding took " << addMs << " ms";
  EXPECT_GE(ticks, 3) << "the event loop ran while adding took " << addMs << " ms";
  float peak = 0;
  for (const float sample : sound)
    peak = std::max(peak, std::fabs(sample));
  for (int note = 0; note < Notes; ++note) {
    SCOPED_TRACE(note);
    const std::size_t due = static_cast<std::size_t>(FirstMs + note * IntervalMs) * SampleRate / 1000;
    // Searching starts 10 ms (441 frames) before the due frame, doubled for interleaving. For note
    // 0, due at 8820, that is sample 16758.
    auto loud = std::find_if(sound.begin() + static_cast<std::ptrdiff_t>(2 * (due - SampleRate / 100)), sound.end(),
                             [&](float sample) { return std::fabs(sample) >= peak / 2; });
    const double startsMs = static_cast<double>((loud - sound.begin()) / 2) * 1000 / SampleRate;
    // The note goes out in the first 64-frame block at or after its tick, and sounds from the next.
    EXPECT_GE(startsMs, FirstMs + note * IntervalMs);
    // The 4 ms slack covers the two 64-frame blocks of about 1.45 ms each that an onset may wait.
    EXPECT_LE(startsMs, FirstMs + note * IntervalMs + 4);
  }
}
