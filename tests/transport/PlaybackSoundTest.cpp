#include "Onsets.h"
#include "PlaybackSoundRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Face = 10;  // rings for seconds while its key is down

class PlaybackSoundTest : public ::testing::Test, public PlaybackSoundRig {};

}

TEST_F(PlaybackSoundTest, EveryColumnStartsOnItsIdealTimeWithinTwoMilliseconds)
{
  Song().BeatsPerMinute = 600;
  StandAloneNotes(60);
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(14), 1000));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(31), 420));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(46), 777));
  Notes.Forward = &Output;
  const double start = Now;
  Play(Notes);
  ASSERT_TRUE(RunToEnd());
  Record(500);

  const auto due = Notes.OnTimes();
  const auto heard = Onsets::Aligned(Left, SampleRate);
  ASSERT_EQ(due.size(), 30u);
  ASSERT_EQ(heard.size(), due.size()) << testing::PrintToString(heard);
  EXPECT_LT(Onsets::LargestGridError(due, heard), 2.0);
  // The grid sits where the notes were due, within a block or two.
  EXPECT_NEAR(heard[0] - (due[0] - start), 0, 5);
}

TEST_F(PlaybackSoundTest, WithALargeOutputBufferAndStallsEveryColumnIsHeardOnItsTimeAsThePictureShowsIt)
{
  // The output holds 150 ms: the synthesizer renders that far ahead of what is heard.
  constexpr double Buffer = 150;
  SequencerNoteOutput output(MidiOutput.Sequencer(), [] { return Buffer; });
  Record(Buffer);
  Song().BeatsPerMinute = 600;
  StandAloneNotes(40);
  Notes.Forward = &output;
  const double start = Now;
  Play(Notes);
  // The main thread stalls for a quarter of a second every half second.
  for (int frame = 0; Playback->IsRunning() && frame < 1000; ++frame)
    NextFrame(frame % 25 == 24 ? 250 : TBPlayback::FrameMs);
  ASSERT_FALSE(Playback->IsRunning());
  Record(500);

  const auto due = Notes.OnTimes();
  // A sample rendered at t ms is heard Buffer later, when the picture's clock reads start + t.
  const auto heard = Onsets::Aligned(Left, SampleRate);
  ASSERT_EQ(due.size(), 20u);
  ASSERT_EQ(heard.size(), due.size()) << testing::PrintToString(heard);
  EXPECT_LT(Onsets::LargestGridError(due, heard), 2.0);
  EXPECT_NEAR(heard[0] - (due[0] - start), 0, 5);
}

TEST_F(PlaybackSoundTest, AMuteMarkAfterANoteOfTheSameKeySilencesItInThatColumn)
{
  // Position 1 sharp and position 2 are both key 48. The column is due 367 ms into the run;
  // from 600 ms on a released note has died away and a held one still sounds.
  double loudness[2] = {};
  for (const bool muteFirst : {false, true}) {
    Song().CreateNewSong();
    if (muteFirst) {
      ASSERT_TRUE(AddNote(0, -1 - Car, 2));
    }
    ASSERT_TRUE(AddNote(0, Car, 1, 1));
    if (!muteFirst) {
      ASSERT_TRUE(AddNote(0, -1 - Car, 2));
    }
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
  EXPECT_GT(sounding, 5e-4);
  Playback->StopThread();
  NextFrame();
  ASSERT_FALSE(Playback->IsRunning());
  Record(500);
  const std::size_t tail = Left.size() - static_cast<std::size_t>(SampleRate / 10);
  EXPECT_LT(RecordedRms(tail), sounding / 50);
}
