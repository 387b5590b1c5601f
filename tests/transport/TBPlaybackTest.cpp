#include "PlaybackFixture.h"

#include "synth/FluidSynthInterface.h"
#include "view/PictureResources.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int K = 110;  // the clef margin of the program's own picture

// The note-ons' times as steps between them.
std::vector<double> Intervals(const std::vector<double>& times)
{
  std::vector<double> steps;
  for (std::size_t i = 1; i < times.size(); ++i)
    steps.push_back(times[i] - times[i - 1]);
  return steps;
}

}

class TBPlaybackTest : public PlaybackFixture {
protected:
  // Every note handed over as "on|off channel key @ms", times from the first note-on.
  QStringList NoteLog() const
  {
    QStringList log;
    const double origin = Notes.OnTimes().empty() ? 0 : Notes.OnTimes().front();
    for (const auto& note : Notes.Notes)
      log << QStringLiteral("%1 %2 %3 @%4")
                 .arg(note.On ? "on" : "off")
                 .arg(note.Channel)
                 .arg(note.Key)
                 .arg(qRound(note.At - origin));
    return log;
  }

  void UseShortSong(int columns)
  {
    auto song = std::make_shared<TumboSong>();
    song->FirstChord = std::make_shared<Chord>(0);
    song->LastChord = song->FirstChord;
    song->SetCurrentFirstChord(0);
    while (song->NumberOfChords() < columns)
      song->AppendChord();
    Slot.Replace(song);
  }
};

TEST_F(TBPlaybackTest, StartsAtTheFirstVisibleColumnOrSeventeenBeforeTheEnd)
{
  const struct {
    int columns, firstVisible, start;
  } cases[] = {{29, 0, 0}, {29, 12, 12}, {29, 13, 12}, {29, 15, 12}, {40, 20, 20}, {14, 0, 0}, {16, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns from " << c.firstVisible);
    if (c.columns < 29)
      UseShortSong(c.columns);
    else
      LengthenTo(c.columns);
    Song().SetCurrentFirstChord(c.firstVisible);
    Play();
    EXPECT_EQ(Playback->NextChordToSound()->ChordNumber, c.start);
    EXPECT_EQ(Playback->StripChord()->ChordNumber, c.start + 16);
    // A short song is played with empty columns after it.
    EXPECT_EQ(Song().NumberOfChords(), std::max(c.columns, 17));
    EXPECT_EQ(Song().CurChords[0]->ChordNumber, c.firstVisible);
    Playback->StopNow();
    Slot.Replace(std::make_shared<TumboSong>());
    Song().CreateNewSong();
  }
}

TEST_F(TBPlaybackTest, ASongShorterThanTheStripPlaysToItsEnd)
{
  UseShortSong(14);
  FillColumns();
  Play();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Notes.OnTimes().size(), 14u);
  EXPECT_EQ(Song().NumberOfChords(), 17);
  EXPECT_EQ(PlayingStates, (std::vector<bool>{true, false}));
}

TEST_F(TBPlaybackTest, TheStartColumnSoundsWhenTheCharacterLandsOnIt)
{
  FillColumns();
  Play();
  EXPECT_EQ(PlayingStates, std::vector<bool>{true});
  EXPECT_EQ(Playback->CharacterScreenX(), 35);
  EXPECT_EQ(Frames.Delay, TBPlayback::FrameMs);
  // 110 / 60 steps of 200 ms after the start: 366.7 ms; the frame at 380 ms hands it over.
  RunFor(360);
  EXPECT_TRUE(Notes.Notes.empty());
  NextFrame();
  ASSERT_EQ(Notes.OnTimes().size(), 1u);
  EXPECT_DOUBLE_EQ(Notes.OnTimes()[0], 5000 + K * 200.0 / 60);
  // 13.3 ms into the first step: 4 of its 60 pixels.
  EXPECT_NEAR(Playback->CharacterScreenX(), K + 35 + 4, 1);
}

TEST_F(TBPlaybackTest, FramesComeTwentyMillisecondsApartAndCatchUpAfterAStall)
{
  FillColumns();
  Play();
  RunFor(1000);
  const std::size_t before = Notes.OnTimes().size();
  // A frame that comes early only waits for the rest of its 20 ms.
  NextFrame(5);
  EXPECT_EQ(Notes.OnTimes().size(), before);
  EXPECT_DOUBLE_EQ(Frames.Delay, 15);
  NextFrame(1000 - 5);
  // Five steps came due during the stall; each sounds at its own time.
  EXPECT_EQ(Notes.OnTimes().size(), before + 5);
  RunFor(1000);
  for (const double step : Intervals(Notes.OnTimes()))
    EXPECT_NEAR(step, 200, 1e-6);
}

TEST_F(TBPlaybackTest, AnInstrumentsNextNoteEndsItsKeysUnlessHeldAndMuteMarksEndTheirPitch)
{
  Hold[1] = true;
  ASSERT_TRUE(AddNote(0, 0, 7));      // key 57
  ASSERT_TRUE(AddNote(0, 1, 7));      // held
  ASSERT_TRUE(AddNote(1, 0, 9));      // key 60 cuts 57
  ASSERT_TRUE(AddNote(1, 1, 9));      // held: 57 of instrument 1 rings on
  ASSERT_TRUE(AddNote(2, -1, 9));     // the mute mark of instrument 0 releases 60
  ASSERT_TRUE(AddNote(2, -3, 4, 1));  // instrument 2's mute mark at position 4 sharp: key 53
  ASSERT_TRUE(AddNote(3, 0, 4));      // 60 is still listed: released again
  ASSERT_TRUE(AddNote(4, -2, 7));     // releases instrument 1's held 57
  Play();
  RunFor(1300);
  const QStringList expected = {
      "on 0 57 @0",    "on 1 57 @0",    "off 0 57 @200", "on 0 60 @200", "on 1 60 @200",
      "off 0 60 @400", "off 2 53 @400", "off 0 60 @600", "on 0 52 @600", "off 1 57 @800",
  };
  EXPECT_EQ(NoteLog(), expected);
  EXPECT_EQ(Notes.Notes[0].Velocity, FluidSynthInterface::CalculateVelocity(8));
}

TEST_F(TBPlaybackTest, ASpeedMarkSoundsOnTimeAndSetsTheStepsAfterIt)
{
  const struct {
    int markedColumn, tempo;
    std::vector<double> intervals;  // from column 0 on
  } cases[] = {
      {3, 600, {200, 200, 200, 100, 100, 100}},
      {3, 100, {200, 200, 200, 600, 600}},
      {0, 60, {1000, 1000, 1000}},
      {1, 6000, {200, 10, 10, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mark " << c.tempo << " on column " << c.markedColumn);
    Song().CreateNewSong();
    FillColumns();
    ASSERT_TRUE(Song().EditBookmark(*ChordAt(c.markedColumn), c.tempo));
    Notes.Notes.clear();
    Play();
    while (Playback->IsRunning() && Notes.OnTimes().size() <= c.intervals.size()) {
      NextFrame();
      // The staff and the character never run backwards.
      EXPECT_GE(Playback->StaffOffset(), 0);
      if (Playback->Position() != TBPlayback::RunningIn || !Notes.Notes.empty()) {
        EXPECT_GE(Playback->CharacterOffset(), 0);
      }
    }
    const auto steps = Intervals(Notes.OnTimes());
    ASSERT_GE(steps.size(), c.intervals.size());
    for (std::size_t i = 0; i < c.intervals.size(); ++i)
      EXPECT_NEAR(steps[i], c.intervals[i], 1e-9) << "step " << i;
    Playback->StopNow();
  }
}

TEST_F(TBPlaybackTest, ASlowerMarkInTheRunInNeverStopsTheSong)
{
  FillColumns();
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(0), 200));
  ASSERT_TRUE(Song().EditBookmark(*ChordAt(2), 60));
  Play();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Notes.OnTimes().size(), 29u);
}

TEST_F(TBPlaybackTest, WithLoopTheSongTempoReturnsBeforeColumnZero)
{
  const struct {
    int columnZeroTempo;
    double afterZero;
  } cases[] = {{0, 200}, {150, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columnZeroTempo);
    Song().CreateNewSong();
    FillColumns();
    ASSERT_TRUE(Song().EditBookmark(*ChordAt(27), 600));
    if (c.columnZeroTempo > 0) {
      ASSERT_TRUE(Song().EditBookmark(*ChordAt(0), c.columnZeroTempo));
    }
    ToolBar.SetLoopEnabled(true);
    Notes.Notes.clear();
    Play();
    while (Notes.OnTimes().size() < 31)
      NextFrame();
    const auto steps = Intervals(Notes.OnTimes());
    // Column 27's tempo leads to 28 and on to 0; from 0 the song's own tempo, or 0's mark.
    EXPECT_NEAR(steps[27], 100, 1e-6);
    EXPECT_NEAR(steps[28], 100, 1e-6);
    EXPECT_NEAR(steps[29], c.afterZero, 1e-6);
    EXPECT_TRUE(Playback->IsRunning());
    Playback->StopNow();
  }
}

TEST_F(TBPlaybackTest, WithoutLoopTheLastColumnSoundsAndItsBeatEndsTheRun)
{
  FillColumns();
  Hold[3] = true;
  ASSERT_TRUE(AddNote(20, 3, 12));
  Play();
  // A stall at the end sounds what is due, and nothing past the last column.
  RunFor(5200);
  NextFrame(3000);
  EXPECT_FALSE(Playback->IsRunning());
  const auto times = Notes.OnTimes();
  ASSERT_EQ(times.size(), 30u);
  const double last = times.front() + 28 * 200;
  EXPECT_NEAR(times.back(), last, 1e-6);
  // Every key still sounding, the held one too, ends with the last column's beat.
  const auto offs = Notes.Offs();
  ASSERT_GE(offs.size(), 2u);
  const auto describe = [&](const RecordingNotes::Note& note) {
    return QStringLiteral("%1 %2 @%3").arg(note.Channel).arg(note.Key).arg(qRound(note.At - last));
  };
  EXPECT_EQ(describe(offs[offs.size() - 2]), "0 57 @200");
  EXPECT_EQ(describe(offs.back()), "3 65 @200");
  EXPECT_EQ(PlayingStates, (std::vector<bool>{true, false}));
  EXPECT_EQ(Song().CurChords[0]->ChordNumber, 0);
}

TEST_F(TBPlaybackTest, TheRunEndsAtTheFirstFrameAfterTheLastBeat)
{
  FillColumns();
  Play();
  ASSERT_TRUE(RunToEnd());
  const double end = Notes.OnTimes().back() + 200;
  EXPECT_GE(Now, end);
  EXPECT_LT(Now - TBPlayback::FrameMs, end);
}

TEST_F(TBPlaybackTest, StopEndsTheRunAtTheNextFrameAndReleasesEveryKey)
{
  Hold[2] = true;
  FillColumns();
  ASSERT_TRUE(AddNote(3, 2, 10));
  Song().SetCurrentFirstChord(4);
  Play();
  RunFor(2000);
  const std::size_t heard = Notes.Notes.size();
  Playback->StopThread();
  EXPECT_TRUE(Playback->IsRunning());
  NextFrame();
  EXPECT_FALSE(Playback->IsRunning());
  const std::vector<RecordingNotes::Note> released(Notes.Notes.begin() + static_cast<std::ptrdiff_t>(heard),
                                                   Notes.Notes.end());
  QStringList log;
  for (const auto& note : released)
    log << QStringLiteral("%1 %2 %3 @%4").arg(note.On ? "on" : "off").arg(note.Channel).arg(note.Key).arg(note.At);
  EXPECT_EQ(log, (QStringList{"off 0 57 @7020"}));
  // Column 3 lies before the start: instrument 2 never sounded.
  EXPECT_EQ(PlayingStates, (std::vector<bool>{true, false}));
  EXPECT_GT(Song().CurChords[0]->ChordNumber, 0);
}

TEST_F(TBPlaybackTest, HeldKeysEndWithTheRunToo)
{
  Hold[2] = true;
  ASSERT_TRUE(AddNote(0, 2, 10));
  ASSERT_TRUE(AddNote(1, 2, 11));
  Play();
  RunFor(1000);
  Playback->StopNow();
  QStringList offs;
  for (const auto& note : Notes.Offs())
    offs << QStringLiteral("%1 %2").arg(note.Channel).arg(note.Key);
  EXPECT_EQ(offs, (QStringList{"2 62", "2 64"}));
  EXPECT_EQ(Notes.Offs().front().At, Now);
}

TEST_F(TBPlaybackTest, StopDuringTheRunInSoundsNothing)
{
  FillColumns();
  Play();
  RunFor(200);
  Playback->StopThread();
  NextFrame();
  EXPECT_FALSE(Playback->IsRunning());
  EXPECT_TRUE(Notes.Notes.empty());
}

TEST_F(TBPlaybackTest, TheCharacterMovesOnSmoothlyThroughEveryHandOver)
{
  LengthenTo(60);
  FillColumns();
  Play();
  std::vector<TBPlayback::TumboPositions> states{Playback->Position()};
  int previous = Playback->CharacterScreenX();
  int largest = 0;
  while (Playback->IsRunning()) {
    NextFrame();
    if (!Playback->IsRunning())
      break;
    const int x = Playback->CharacterScreenX();
    EXPECT_GE(x, previous);
    largest = std::max(largest, x - previous);
    previous = x;
    if (Playback->Position() != states.back())
      states.push_back(Playback->Position());
    if (Playback->Position() == TBPlayback::StaffScrolling) {
      EXPECT_EQ(x, 515);
    }
  }
  // 20 ms of a 200 ms step is 6 pixels; truncation adds at most one.
  EXPECT_LE(largest, 7);
  EXPECT_EQ(states, (std::vector<TBPlayback::TumboPositions>{TBPlayback::RunningIn, TBPlayback::StaffScrolling,
                                                             TBPlayback::RunningOut}));
  // The character runs out past the last column, beyond the right edge.
  EXPECT_GT(previous, 960 - 60);
}

TEST_F(TBPlaybackTest, TheEditorsWindowTrailsTheStripAndReturnsToTheStart)
{
  LengthenTo(60);
  Play();
  int newest = Playback->StripChord()->ChordNumber;
  while (Playback->IsRunning()) {
    NextFrame();
    if (!Playback->IsRunning())
      break;
    const int strip = Playback->StripChord()->ChordNumber;
    if (strip != newest && strip < 59) {
      // From the eleventh added column on, the window keeps ten columns behind the strip.
      EXPECT_EQ(Song().CurChords[0]->ChordNumber, std::max(0, strip - 26)) << "strip at " << strip;
    }
    newest = strip;
  }
  EXPECT_EQ(Song().CurChords[0]->ChordNumber, 0);
}

TEST_F(TBPlaybackTest, AfterStopTheEditorsWindowStaysWhereTheRunLeftIt)
{
  LengthenTo(60);
  Play();
  RunFor(9000);
  const int first = Song().CurChords[0]->ChordNumber;
  ASSERT_GT(first, 0);
  Playback->StopNow();
  EXPECT_EQ(Song().CurChords[0]->ChordNumber, first);
}

TEST_F(TBPlaybackTest, WithLoopTheStripWrapsToColumnZeroAndSoDoesTheWindow)
{
  ToolBar.SetLoopEnabled(true);
  FillColumns();
  Play();
  while (Playback->StripChord()->ChordNumber != 0)
    NextFrame();
  EXPECT_EQ(Song().CurChords[0]->ChordNumber, 0);
  RunFor(10000);
  EXPECT_TRUE(Playback->IsRunning());
  EXPECT_GT(Notes.OnTimes().size(), 40u);
}

TEST_F(TBPlaybackTest, TheStripShowsEachColumnsNotesAndVolumeAndFramesLeaveNoTrace)
{
  ASSERT_TRUE(AddNote(16, 4, 5, 1));
  ChordAt(16)->Volume = 16;
  ASSERT_TRUE(AddNote(15, -3, 8));
  Play();
  const Picture& strip = Playback->Strip();
  const int w = strip.Width();
  ASSERT_EQ(w, K + 1020);
  const auto bar = spVolumeBar();
  for (int row = 0; row < 48; ++row)
    EXPECT_EQ(strip.Pixel(w - 18, 329 + row), bar->Pixel(0, row)) << row;
  // Column 15 has a mute mark, no sign, and the default volume's bar.
  EXPECT_EQ(strip.Pixel(w - 60 - 18, 376), bar->Pixel(0, 23));
  EXPECT_EQ(strip.Pixel(w - 60 - 18, 377 - 24), bar->Pixel(0, 0));
  EXPECT_EQ(strip.Pixel(w - 60 - 18, 377 - 25), 0xFFFFFFu);
  // An empty column has no bar.
  EXPECT_EQ(strip.Pixel(w - 120 - 18, 376), 0xFFFFFFu);

  const Picture before = strip;
  NextFrame();
  NextFrame();
  for (int y = 0; y < strip.Height(); ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(strip.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}
