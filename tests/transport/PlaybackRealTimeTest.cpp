#include "PlaybackFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace {

double SteadyMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Records each note-on's due time and when it was handed over, on the same steady clock the
// playback uses.
class TimedNotes : public NoteOutput {
public:
  void Anchor(double) override {}
  void NoteOn(double dueMs, int, int, int) override
  {
    Due.push_back(dueMs);
    Handed.push_back(SteadyMs());
  }
  void NoteOff(double, int, int) override {}
  void TakeBack(double) override {}

  std::vector<double> Due;
  std::vector<double> Handed;
};

}

// The program's own frame timer and clock: a correctness check that the schedule does not
// drift, not a speed test.
class PlaybackRealTimeTest : public PlaybackFixture {};

TEST_F(PlaybackRealTimeTest, AtOneThousandBeatsAMinuteOneHundredFiftyColumnsKeepTheirGrid)
{
  Song().BeatsPerMinute = 1000;
  LengthenTo(150);
  FillColumns();
  TimedNotes notes;
  PlaybackTies ties{Slot,
                    View,
                    Sprites,
                    ToolBar,
                    [](int) { return false; },
                    [this](bool playing) { PlayingStates.push_back(playing); }};
  TBPlayback playback(ties, notes);
  playback.Run();
  QElapsedTimer bound;
  bound.start();
  while (playback.IsRunning() && bound.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  ASSERT_FALSE(playback.IsRunning());
  ASSERT_EQ(notes.Due.size(), 150u);

  std::vector<double> lateness;
  for (std::size_t i = 0; i < notes.Due.size(); ++i) {
    EXPECT_NEAR(notes.Due[i] - notes.Due[0], 60.0 * static_cast<double>(i), 1e-6) << i;
    lateness.push_back(notes.Handed[i] - notes.Due[i]);
  }
  // Never early; most notes handed over within a frame and the timer's lateness; and no
  // drift: the last columns come no later after their due times than the first ones. A busy
  // machine may delay a frame now and then, so the bounds look at the typical note.
  EXPECT_GE(*std::min_element(lateness.begin(), lateness.end()), 0);
  std::vector<double> sorted = lateness;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_LT(sorted[sorted.size() / 2], TBPlayback::FrameMs + 15);
  const auto average = [](auto from, auto to) {
    return std::accumulate(from, to, 0.0) / static_cast<double>(to - from);
  };
  EXPECT_LT(average(lateness.end() - 20, lateness.end()), average(lateness.begin(), lateness.begin() + 20) + 10);
}
