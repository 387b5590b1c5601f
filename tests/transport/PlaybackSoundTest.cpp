/*
 * The tests play songs through the offline synthesizer and judge the recording. Onsets found by
 * Onsets are compared with the due times that RecordingNotes logged in front of the
 * SequencerNoteOutput. RMS levels of chosen stretches of Left tell sound from silence.
 * PlaybackStopTest crosses four stop moments with four key patterns and checks each time that the
 * song has died away a second after the run ends.
 */
#include "Onsets.h"
#include "PlaybackSoundRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

namespace {

constexpr int Face = 10;  // rings for seconds while its key is down

class PlaybackSoundTest : public ::testing::Test, public PlaybackSoundRig {};

}

TEST_F(PlaybackSoundTest, EveryColumnStartsOnItsIdealTimeWithinTwoMilliseconds)
{
  Song().BeatsPerMinute = 600;
  // Sixty columns alternate a note and its mute mark, which gives the 30 note-ons the assertion
  // expects.
  StandAloneNotes(60);
  // Speed marks on three columns change the step length midway, so the grid fit must hold across
  // tempo changes.
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(14), 1000));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(31), 420));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(46), 777));
  // Notes both logs the due times and forwards them, so they reach the synthesizer.
  Notes.Forward = &Output;
  // Left starts as the clock leaves start, so sample time t ms corresponds to clock start + t; the
  // final check relies on this.
  const double start = Now;
  Play(Notes);
  ASSERT_TRUE(RunToEnd());
  // Renders 500 ms more so the sound after the run ends reaches the recording.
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
  // Rendering Buffer ms before Play keeps the synthesizer that far ahead of the rig's clock for
  // the whole run.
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
  // Forty alternating columns give 20 note-ons.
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
  // With muteFirst off, the mute mark follows the note in the column; with it on, the mark comes
  // first.
  for (const bool muteFirst : {false, true}) {
    Song().CreateNewSong();
    if (muteFirst) {
      ASSERT_TRUE(AddNote(0, -1 - Car, 2));
    }
    ASSERT_TRUE(AddNote(0, Car, 1, 1));
    if (!muteFirst) {
      ASSERT_TRUE(AddNote(0, -1 - Car, 2));
    }
    // Clearing Left makes sample 0 the start of this pass's run.
    Left.clear();
    Play(Output);
    RunFor(1000);
    Playback->StopNow();
    // 44100 × 0.6 = 26460 samples, that is, from 600 ms into the run.
    loudness[muteFirst] = RecordedRms(static_cast<std::size_t>(SampleRate * 0.6));
  }
  EXPECT_GT(loudness[true], 5e-4);
  // The mark after the note must leave at most a twentieth of the level the other order keeps.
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
  // 44100 / 10 = 4410 samples, the last 100 ms before the stop.
  const double sounding = RecordedRms(stop - static_cast<std::size_t>(SampleRate / 10));
  EXPECT_GT(sounding, 5e-4);
  // StopThread takes effect only at the next frame, which NextFrame runs.
  Playback->StopThread();
  NextFrame();
  ASSERT_FALSE(Playback->IsRunning());
  Record(500);
  const std::size_t tail = Left.size() - static_cast<std::size_t>(SampleRate / 10);
  // The last 100 ms of the 500 ms after the stop must be at least 50 times quieter.
  EXPECT_LT(RecordedRms(tail), sounding / 50);
}

namespace {

enum class StopMoment { MidSong, SongReplacedMidSong, LastColumn, JustAfterLoopTurn };
enum class KeyPattern { OneKey, NewKeyEachColumn, HeldNewKeyEachColumn, SixNoteChords };

// The arrays are indexed by the enum value, so their order must follow the enum declarations.
std::string CaseName(const testing::TestParamInfo<std::tuple<StopMoment, KeyPattern>>& info)
{
  static const char* const moments[] = {"MidSong", "SongReplacedMidSong", "LastColumn", "JustAfterLoopTurn"};
  static const char* const patterns[] = {"OneKey", "NewKeyEachColumn", "HeldNewKeyEachColumn", "SixNoteChords"};
  return std::string(moments[static_cast<int>(std::get<0>(info.param))]) + "_" +
         patterns[static_cast<int>(std::get<1>(info.param))];
}

}

// Face's keys ring while they are down: whatever key the run left down is heard long after.
class PlaybackStopTest : public ::testing::TestWithParam<std::tuple<StopMoment, KeyPattern>>, public PlaybackSoundRig {
protected:
  void WriteKeys(KeyPattern pattern)
  {
    Hold[Face] = pattern == KeyPattern::HeldNewKeyEachColumn;
    const int notes = pattern == KeyPattern::SixNoteChords ? 6 : 1;
    for (int column = 0; column < Song().NumberOfChords(); ++column)
      for (int i = 0; i < notes; ++i)
        ASSERT_TRUE(AddNote(column, Face, pattern == KeyPattern::OneKey ? 9 : (column + 2 * i) % 17));
  }

  // False when it did not come within a bound.
  bool RunUntil(const std::function<bool()>& reached)
  {
    // At most 2000 frames, 40 s of clock at 20 ms each.
    for (int frame = 0; frame < 2000 && Playback->IsRunning() && !reached(); ++frame)
      NextFrame();
    // Reports success only while the run is still going, so a run that has already ended does not
    // count as reaching the point.
    return Playback->IsRunning() && reached();
  }

  bool NextToSoundIs(int number) const
  {
    // NextChordToSound is null once nothing is left to sound, so it is checked before being
    // dereferenced.
    return Playback->NextChordToSound() && Playback->NextChordToSound()->ChordNumber == number;
  }

  void StopAt(StopMoment moment)
  {
    ToolBar.SetLoopEnabled(moment == StopMoment::JustAfterLoopTurn);
    // Before the slot replaces the song, the listener stops the run.
    const SongSlot::ListenerHandle stopFirst = Slot.AddReplaceListener([this] { Playback->StopNow(); });
    Play(Output);
    const int last = Song().NumberOfChords() - 1;
    switch (moment) {
    case StopMoment::MidSong:
    case StopMoment::SongReplacedMidSong: RunFor(2000); break;
    case StopMoment::LastColumn: ASSERT_TRUE(RunUntil([&] { return !Playback->NextChordToSound(); })); break;
    case StopMoment::JustAfterLoopTurn:
      // The first wait reaches the last column and the second waits until column 1 is next, so
      // column 0 has already sounded after the turn.
      ASSERT_TRUE(RunUntil([&] { return NextToSoundIs(last); }));
      ASSERT_TRUE(RunUntil([&] { return NextToSoundIs(1); }));
      break;
    }
    // The replace path stops through the listener. The other paths ask for a stop that the next
    // frame carries out.
    if (moment == StopMoment::SongReplacedMidSong) {
      auto song = std::make_shared<TumboSong>();
      song->CreateNewSong();
      Slot.Replace(song);
    } else {
      Playback->StopThread();
      NextFrame();
    }
    ASSERT_FALSE(Playback->IsRunning());
  }
};

TEST_P(PlaybackStopTest, EveryKeyTheRunStartedIsReleasedSoASecondLaterTheSongIsSilent)
{
  const auto [moment, pattern] = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteKeys(pattern));
  ASSERT_NO_FATAL_FAILURE(StopAt(moment));
  const std::size_t stop = Left.size();
  // 44100 / 5 = 8820 samples, the last 200 ms of playing.
  const double playing = RecordedRms(stop - static_cast<std::size_t>(SampleRate / 5));
  // One second passes unmeasured, then the next 500 ms are measured.
  Record(1000);
  const std::size_t second = Left.size();
  Record(500);
  const double after = RecordedRms(second);
  ASSERT_GT(playing, 5e-4);
  // A thousandfold drop is 60 dB; the message reports the drop actually measured.
  EXPECT_LT(after, playing / 1000) << "a second after Stop, " << 20 * std::log10(playing / after)
                                   << " dB under the playing level";
}

// Four moments by four patterns give 16 cases, named for example MidSong_OneKey.
INSTANTIATE_TEST_SUITE_P(MomentsAndKeys, PlaybackStopTest,
                         testing::Combine(testing::Values(StopMoment::MidSong, StopMoment::SongReplacedMidSong,
                                                          StopMoment::LastColumn, StopMoment::JustAfterLoopTurn),
                                          testing::Values(KeyPattern::OneKey, KeyPattern::NewKeyEachColumn,
                                                          KeyPattern::HeldNewKeyEachColumn, KeyPattern::SixNoteChords)),
                         CaseName);
