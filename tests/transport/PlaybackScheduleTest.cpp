#include "PlaybackFixture.h"

#include <algorithm>

namespace {

constexpr int K = 110;        // the clef margin of the program's own picture
constexpr double Step = 200;  // 300 bpm
constexpr double FirstDue = 5000 + K * Step / 60;

}

// What the playback hands to its output, on the rig's clock: how far ahead, from which anchor,
// and what it takes back when the run ends early.
class PlaybackScheduleTest : public PlaybackFixture {
protected:
  bool NothingDueAfter(double ms) const
  {
    return std::none_of(Notes.Notes.begin(), Notes.Notes.end(), [&](const auto& note) { return note.At > ms; });
  }
};

TEST_F(PlaybackScheduleTest, NotesGoOutAHorizonAheadOnTheSameDueTimes)
{
  FillColumns();
  std::vector<double> dueTimes[2];
  for (const double horizon : {0.0, 450.0}) {
    Notes = RecordingNotes();
    Notes.Horizon = horizon;
    Play();
    // Handed over at Play: every column due within the horizon, and nothing else.
    const auto handed = Notes.OnTimes();
    const auto expected =
        static_cast<std::size_t>(horizon >= FirstDue - 5000 ? 1 + (5000 + horizon - FirstDue) / Step : 0);
    EXPECT_EQ(handed.size(), expected) << horizon;
    RunFor(1000);
    for (const double due : Notes.OnTimes())
      EXPECT_LE(due, Now + horizon) << horizon;
    EXPECT_GT(Notes.OnTimes().back(), Now + horizon - Step) << horizon;
    ASSERT_TRUE(RunToEnd());
    dueTimes[horizon > 0] = Notes.OnTimes();
    EXPECT_EQ(Notes.AnchoredAt, std::vector<double>{5000}) << horizon;
    Now = 5000;
  }
  EXPECT_EQ(dueTimes[0], dueTimes[1]);
  EXPECT_EQ(dueTimes[1].front(), FirstDue);
}

TEST_F(PlaybackScheduleTest, TheCharacterLandsAsTheColumnIsDueWhateverWasHandedAhead)
{
  FillColumns();
  Notes.Horizon = 450;
  Play();
  while (Playback->Position() == TBPlayback::RunningIn && Playback->CharacterOffset() < 0)
    NextFrame();
  // The landing frame is the first at or after the first column's time.
  EXPECT_GE(Now, FirstDue);
  EXPECT_LT(Now - TBPlayback::FrameMs, FirstDue);
  EXPECT_EQ(Playback->NextChordToSound()->ChordNumber, 1);
}

TEST_F(PlaybackScheduleTest, StopTakesBackWhatIsQueuedAndReleasesEveryKey)
{
  Hold[2] = true;
  FillColumns();
  ASSERT_TRUE(AddNote(5, 2, 10));
  // A new key every column: the release of each is queued with the next column.
  for (int column = 0; column < Song().NumberOfChords(); ++column)
    ASSERT_TRUE(AddNote(column, 1, column % 17));
  Notes.Horizon = 450;
  Play();
  RunFor(1200);
  Playback->StopThread();
  NextFrame();
  ASSERT_FALSE(Playback->IsRunning());
  ASSERT_EQ(Notes.TakenBack.size(), 1u);
  EXPECT_FALSE(Notes.TakenBack[0].empty());
  for (const auto& note : Notes.TakenBack[0])
    EXPECT_GT(note.At, Now);
  EXPECT_TRUE(NothingDueAfter(Now));
  // The keys handed over, the held one among them, end now.
  QStringList released;
  for (const auto& note : Notes.Offs())
    if (note.At == Now)
      released << QStringLiteral("%1 %2").arg(note.Channel).arg(note.Key);
  EXPECT_TRUE(released.contains("0 57"));
  EXPECT_TRUE(released.contains("2 62"));
  // Every key started ends by now.
  for (std::size_t i = 0; i < Notes.Notes.size(); ++i) {
    const auto& on = Notes.Notes[i];
    if (!on.On)
      continue;
    EXPECT_TRUE(std::any_of(Notes.Notes.begin() + static_cast<std::ptrdiff_t>(i), Notes.Notes.end(),
                            [&](const auto& off) { return !off.On && off.Channel == on.Channel && off.Key == on.Key; }))
        << on.Channel << " " << on.Key << " started at " << on.At;
  }
}

TEST_F(PlaybackScheduleTest, AReplacedSongTakesBackWhatIsQueued)
{
  FillColumns();
  Notes.Horizon = 450;
  // As the window does: whatever replaces the song ends the run first.
  const SongSlot::ListenerHandle stopFirst = Slot.AddReplaceListener([this] {
    if (Playback)
      Playback->StopNow();
  });
  Play();
  RunFor(1000);
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  Slot.Replace(song);
  EXPECT_FALSE(Playback->IsRunning());
  ASSERT_EQ(Notes.TakenBack.size(), 1u);
  EXPECT_FALSE(Notes.TakenBack[0].empty());
  EXPECT_TRUE(NothingDueAfter(Now));
}

TEST_F(PlaybackScheduleTest, AtTheSongsEndNothingIsTakenBack)
{
  FillColumns();
  Notes.Horizon = 450;
  Play();
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Notes.TakenBack.empty());
  EXPECT_EQ(Notes.OnTimes().size(), 29u);
}
