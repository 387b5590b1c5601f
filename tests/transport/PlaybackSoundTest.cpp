#include "Onsets.h"
#include "PlaybackFixture.h"

#include "synth/FluidSynthInterface.h"
#include "synth/SynthTestSupport.h"
#include "transport/SequencerNoteOutput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SampleRate = 44100;
constexpr int Car = 13;  // a short release
constexpr int Face = 10; // sustains while its key is down

// Hands every note both to the synthesizer and to a record of what was due when.
class TeeNotes : public NoteOutput {
public:
  TeeNotes(NoteOutput& first, NoteOutput& second) : First(first), Second(second) {}
  void Anchor(double nowMs) override
  {
    First.Anchor(nowMs);
    Second.Anchor(nowMs);
  }
  void NoteOn(double dueMs, int channel, int key, int velocity) override
  {
    First.NoteOn(dueMs, channel, key, velocity);
    Second.NoteOn(dueMs, channel, key, velocity);
  }
  void NoteOff(double dueMs, int channel, int key) override
  {
    First.NoteOff(dueMs, channel, key);
    Second.NoteOff(dueMs, channel, key);
  }

private:
  NoteOutput& First;
  NoteOutput& Second;
};

}

// The real synthesizer rendered offline in step with the playback's clock: 20 ms of sound for
// every 20 ms of frames.
class PlaybackSoundTest : public PlaybackFixture {
protected:
  PlaybackSoundTest() { MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0)); }

  void ClockMoves(double ms) override { Record(ms); }
  void Record(double ms)
  {
    const auto samples = MidiOutput.Render(static_cast<int>(std::lround(ms * SampleRate / 1000)));
    for (std::size_t i = 0; i < samples.size(); i += 2)
      Left.push_back(samples[i]);
  }
  double RecordedRms(std::size_t from = 0) const
  {
    double sum = 0;
    for (std::size_t i = from; i < Left.size(); ++i)
      sum += double{Left[i]} * Left[i];
    return Left.size() > from ? std::sqrt(sum / static_cast<double>(Left.size() - from)) : 0;
  }

  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
  SequencerNoteOutput Output{MidiOutput.Sequencer()};
  std::vector<float> Left;
};

TEST_F(PlaybackSoundTest, EveryColumnStartsOnItsIdealTimeWithinTwoMilliseconds)
{
  // A note, then its mute mark, so each note stands alone; speed marks change the pace.
  Song().BeatsPerMinute = 600;
  LengthenTo(60);
  for (int column = 0; column < 60; ++column)
    ASSERT_TRUE(AddNote(column, column % 2 == 0 ? Car : -1 - Car, 9));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(14), 1000));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(31), 420));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(46), 777));
  TeeNotes tee(Output, Notes);
  const double start = Now;
  Play(tee);
  ASSERT_TRUE(RunToEnd());
  Record(500);

  const auto due = Notes.OnTimes();
  const auto heard = Onsets::Aligned(Left, SampleRate);
  ASSERT_EQ(due.size(), 30u);
  ASSERT_EQ(heard.size(), due.size()) << testing::PrintToString(heard);
  EXPECT_LT(Onsets::LargestGridError(due, heard), 2.0);
  // The grid sits the look-ahead and a block or two after the notes were due.
  EXPECT_NEAR(heard[0] - (due[0] - start), SequencerNoteOutput::LookAheadMs, 5);
}

TEST_F(PlaybackSoundTest, AMuteMarkAfterANoteOfTheSameKeySilencesItInThatColumn)
{
  // Position 1 sharp and position 2 are both key 48. The column is due 367 ms into the run;
  // from 600 ms on a released note has died away and a held one still sounds.
  double loudness[2] = {};
  for (const bool muteFirst : {false, true}) {
    Song().CreateNewSong();
    if (muteFirst)
      ASSERT_TRUE(AddNote(0, -1 - Car, 2));
    ASSERT_TRUE(AddNote(0, Car, 1, 1));
    if (!muteFirst)
      ASSERT_TRUE(AddNote(0, -1 - Car, 2));
    Left.clear();
    Play(Output);
    RunFor(1000);
    Playback->StopNow();
    loudness[muteFirst] = RecordedRms(static_cast<std::size_t>(SampleRate * 0.6));
  }
  EXPECT_GT(loudness[true], 5e-4);
  EXPECT_LT(loudness[false], loudness[true] / 20);
}

TEST_F(PlaybackSoundTest, StopSilencesHeldSustainingNotes)
{
  Hold[Face] = true;
  ASSERT_TRUE(AddNote(0, Face, 9));
  ASSERT_TRUE(AddNote(1, Face, 11));
  Play(Output);
  RunFor(1000);
  const std::size_t stop = Left.size();
  const double sounding = RecordedRms(stop - static_cast<std::size_t>(SampleRate / 10));
  EXPECT_GT(sounding, 0.002);
  Playback->StopThread();
  NextFrame();
  ASSERT_FALSE(Playback->IsRunning());
  Record(500);
  const std::size_t tail = Left.size() - static_cast<std::size_t>(SampleRate / 10);
  EXPECT_LT(RecordedRms(tail), sounding / 50);
}
