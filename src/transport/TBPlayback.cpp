#include "transport/TBPlayback.h"

#include "transport/QtFrameTimer.h"
#include "view/ColumnPainter.h"
#include "view/PictureResources.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int ColumnWidth = TBGraphics::ColumnWidth;
constexpr int StripColumns = 17;
constexpr int ViewWidth = TBGraphics::ViewWidth;
constexpr int ViewHeight = TBGraphics::ViewHeight;
// Rows of a column: the staff from the measure background above 327, then the two black rows
// and the volume strip, whose blank part from 329 down also erases the character.
constexpr int BottomRowsTop = TBGraphics::BlackRow;
constexpr int BlankTop = TBGraphics::VolumeStripTop;
constexpr int CharacterTop = 8;
// The character is drawn this far right of the column it stands on; it stands still over the
// column at 480 in the middle of the view while the staff scrolls.
constexpr int CharacterLead = 35;
constexpr int StillColumn = 480;
constexpr int CharacterStill = StillColumn + CharacterLead;
constexpr std::int32_t HighestJumpingTempo = 500;

double SteadyMilliseconds()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

SeqSprite CharacterSprite(const PictureAccessor& picture)
{
  return SeqSprite(*picture.Require(), 0, 0, true);
}

int Int(double value)
{
  return static_cast<int>(value);
}

}

TBPlayback::TBPlayback(const PlaybackTies& ties, NoteOutput& notes)
    : TBPlayback(
          ties, notes, [this] { return SteadyMilliseconds() - SoundDelayMs; }, nullptr)
{
}

TBPlayback::TBPlayback(const PlaybackTies& ties, NoteOutput& notes, Clock clock, FrameTimer& frames)
    : TBPlayback(ties, notes, std::move(clock), &frames)
{
}

TBPlayback::TBPlayback(const PlaybackTies& ties, NoteOutput& notes, Clock clock, FrameTimer* frames)
    : Ties(ties)
    , Notes(notes)
    , SoundDelayMs(notes.MeasureDelayMs())
    , Milliseconds(std::move(clock))
    , OwnFrames(frames ? nullptr : std::make_unique<QtFrameTimer>([this] { Frame(); }))
    , Frames(frames ? *frames : *OwnFrames)
    , Song(ties.Song.Song())
    , sTRunning1(CharacterSprite(spTumboRunning))
    , sTRunning2(CharacterSprite(spTumboStanding))
    , sTjumping(CharacterSprite(spTumboJumping))
    , YetAnotherBuffer(0, 0)
    , StripShift(0, 0)
    , BottomRows(0, 0)
    , ErasePatch(0, 0)
    , Schedule(notes, ties.HoldInstrument, [this] { return LoopEnabled(); })
{
  Construct();
}

TBPlayback::~TBPlayback()
{
  if (!Running)
    return;
  Frames.Cancel();
  Schedule.TakeBack(Milliseconds());
}

void TBPlayback::Construct()
{
  Ties.SetSongIsPlaying(true);
  MeasureBackground = Ties.MainDisplay.GetMeasureBackground();
  ViolinKey = Ties.MainDisplay.GetViolinKey();
  K = ViolinKey->Width();

  // The strip needs 17 columns from its first; a shorter song gets empty ones at its end.
  while (NumberOfChords() < StripColumns)
    Song->AppendChord();
  CurChord = Song->CurChords[0];
  while (NumberOfChords() < CurChord->ChordNumber + StripColumns)
    CurChord = CurChord->PrevChord.lock();
  CurPlayingChord = CurChord;

  const int width = K + StripColumns * ColumnWidth;
  YetAnotherBuffer = Picture(width, ViewHeight);
  YetAnotherBuffer.DrawPicture(*ViolinKey, 0, 0);
  StripShift = Picture(width - K - ColumnWidth, ViewHeight);
  BottomRows = Picture(ColumnWidth, ViewHeight - BottomRowsTop);
  BottomRows.DrawPicture(YetAnotherBuffer, 0, 0, ColumnWidth, ViewHeight - BottomRowsTop, 0, BottomRowsTop);
  ErasePatch = Picture(K, ViewHeight - BlankTop);
  ErasePatch.DrawPicture(YetAnotherBuffer, 0, 0, K, ViewHeight - BlankTop, 0, BlankTop);
  for (int i = 0; i < StripColumns; ++i) {
    AddNextChord();
    if (i < StripColumns - 1)
      CurChord = CurChord->NextChord;
  }

  TumboChord = 0;
  TumboOffset = -K;
  TumboPosition = RunningIn;
  SetChordStepTime(Song->BeatsPerMinute);
}

void TBPlayback::Run()
{
  startChordNumber = CurChord->ChordNumber;
  reachedEnd = CurChord->ChordNumber == NumberOfChords() - 1;
  StopFlag = false;
  ViolinKeyVisible = true;
  OffsetChordLengths = 0;
  Offset = 0.0;
  lastFrameTime = Milliseconds();
  chordStartTime = lastFrameTime;
  Notes.Anchor(chordStartTime);
  // The start column sounds as the character lands on it, K / 60 steps from now.
  Schedule.Start(Song, CurPlayingChord, chordStartTime + K * ChordStepTime / ColumnWidth, ChordStepTime);
  Schedule.HandOverUntil(lastFrameTime + Notes.HorizonMs());
  Running = true;
  ShowFrame();
}

void TBPlayback::StopNow()
{
  StopFlag = true;
  if (Running)
    EndRun(false);
}

void TBPlayback::ShowFrame()
{
  PrintFrame();
  if (SoundedLast && lastFrameTime >= EndTime) {
    EndRun(true);
    return;
  }
  Frames.Request(lastFrameTime + FrameMs - Milliseconds());
}

void TBPlayback::Frame()
{
  if (!Running)
    return;
  const double now = Milliseconds();
  if (now - lastFrameTime < FrameMs) {
    Frames.Request(lastFrameTime + FrameMs - now);
    return;
  }
  lastFrameTime = now;
  Schedule.HandOverUntil(lastFrameTime + Notes.HorizonMs());
  if (TumboOffset >= 0)
    CatchUp();
  UpdateState(Milliseconds());
  if (StopFlag) {
    EndRun(false);
    return;
  }
  ShowFrame();
}

void TBPlayback::CatchUp()
{
  // Every column that has come due moves the picture on, each at its own time; never past the
  // song's end without Loop.
  while (Schedule.NextDueMs() <= lastFrameTime) {
    const bool scrolling = TumboPosition == StaffScrolling;
    PlayCurChord();
    if (scrolling)
      StripStep();
    else
      ++TumboChord;
  }
}

void TBPlayback::PlayCurChord()
{
  const PlaybackSchedule::Column column = Schedule.Take();
  chordStartTime = column.DueMs;
  ChordStepTime = column.StepMs;
  CurPlayingChord = column.Next;
  if (!CurPlayingChord) {
    SoundedLast = true;
    EndTime = column.DueMs + column.StepMs;
  }
}

void TBPlayback::UpdateState(double now)
{
  const double elapsed = now - chordStartTime;
  const double step = ChordStepTime;
  const int width = YetAnotherBuffer.Width();
  switch (TumboPosition) {
  case RunningIn:
    if (TumboOffset >= 0) {
      TumboOffset = elapsed / step * ColumnWidth;
      if (StillColumn - K <= ColumnWidth * TumboChord + TumboOffset) {
        TumboPosition = StaffScrolling;
        Offset = TumboOffset;
        OffsetChordLengths = 0;
      }
    } else {
      TumboOffset = -K + elapsed / step * ColumnWidth;
      if (TumboOffset >= 0) {
        // The first column sounds as the character lands on it; the character goes on from
        // that moment, not from this frame's.
        PlayCurChord();
        TumboOffset = (now - chordStartTime) / ChordStepTime * ColumnWidth;
      }
    }
    break;
  case StaffScrolling:
    Offset = elapsed * ColumnWidth / step;
    if (Offset > ColumnWidth)
      Offset = ColumnWidth - 1;
    // The staff stops only at the song's end: the strip must hold the last column and no more
    // will come.
    if (!ViolinKeyVisible && reachedEnd && !LoopEnabled() &&
        width - (K + Offset + ColumnWidth * OffsetChordLengths) <= ViewWidth) {
      TumboPosition = RunningOut;
      TumboOffset = Offset;
      TumboChord = 0;
      Offset = width - ViewWidth - ColumnWidth * OffsetChordLengths - 50;
      OffsetChordLengths = 0;
    } else if (ViolinKeyVisible && K < ColumnWidth * OffsetChordLengths) {
      ViolinKeyVisible = false;
      OffsetChordLengths = 0;
    }
    break;
  case RunningOut: TumboOffset = elapsed / step * ColumnWidth; break;
  }
}

void TBPlayback::StripStep()
{
  const std::int32_t n = NumberOfChords();
  const bool go = !reachedEnd || LoopEnabled();
  if (go && ViolinKeyVisible) {
    // The view slides over the unchanged strip until the clef has left it.
    ++OffsetChordLengths;
    if (K < ColumnWidth * OffsetChordLengths) {
      ViolinKeyVisible = false;
      OffsetChordLengths = 0;
    }
  } else if (go) {
    if (CurChord->ChordNumber == n - 1) {
      CurChord = Song->FirstChord;
      Song->SetCurrentFirstChord(0);
    } else {
      CurChord = CurChord->NextChord;
      reachedEnd = CurChord->ChordNumber == n - 1;
      // The editor's window trails the strip by ten columns.
      if (CurChord->ChordNumber > startChordNumber + 10 &&
          Song->CurChords[TumboSong::VisibleChords - 1]->ChordNumber < n - 1)
        Song->MoveCurrentFirstChord(1);
    }
    AddNextChord();
  } else {
    ++OffsetChordLengths;
    if (Song->CurChords[TumboSong::VisibleChords - 1]->ChordNumber < n - 1)
      Song->MoveCurrentFirstChord(1);
  }
}

void TBPlayback::EndRun(bool byItself)
{
  Running = false;
  Frames.Cancel();
  // At the song's end the schedule has released every key with the last beat; after Stop,
  // whatever is queued is taken back and the keys end now.
  if (byItself)
    Song->SetCurrentFirstChord(0);
  else
    Schedule.TakeBack(Milliseconds());
  Ties.SetSongIsPlaying(false);
  Ties.BottomToolBar.Refresh();
  Ties.MainDisplay.RefreshAll();
}

void TBPlayback::AddNextChord()
{
  Picture& strip = YetAnotherBuffer;
  const int width = strip.Width();
  const int newColumn = width - ColumnWidth;
  const Chord& c = *CurChord;
  StripShift.DrawPicture(strip, 0, 0, StripShift.Width(), ViewHeight, K + ColumnWidth, 0);
  strip.DrawPicture(StripShift, K, 0);
  const std::int32_t beats = std::max(Song->MeasureLength, 1);
  strip.DrawPicture(*MeasureBackground, newColumn, 0, ColumnWidth, ViewHeight, ColumnWidth * (c.ChordNumber % beats),
                    0);
  strip.DrawPicture(BottomRows, newColumn, BottomRowsTop);

  // The new column's anchor is the strip's last pixel column; a mute mark shows no sign here.
  const ColumnPainter painter(Ties.Sprites);
  painter.PaintNotes(strip, width - 1, c, ColumnPainter::MuteMarkSigns::Hidden);
  painter.PaintVolumeBar(strip, width - 1, c);
}

bool TBPlayback::JumpsOnto(const ChordRef& chord) const
{
  return Song->BeatsPerMinute <= HighestJumpingTempo && chord && chord->NumberOfNotes() > 0;
}

std::int32_t TBPlayback::JumpingParabola(double x)
{
  return Int((x * x - 60 * x) / -90 + 3);
}

void TBPlayback::PrintFrame()
{
  // The two running frames take turns every 12 ticks of a sixtieth of a second.
  const auto ticks = static_cast<std::int64_t>(std::floor(Milliseconds() * 60 / 1000));
  const SeqSprite* s = ticks % 24 < 12 ? &sTRunning1 : &sTRunning2;
  bool jumps = false;
  double a = 0;
  int x = 0;
  switch (TumboPosition) {
  case RunningIn:
    if (JumpsOnto(CurPlayingChord) && TumboOffset > -ColumnWidth) {
      jumps = true;
      a = TumboOffset >= 0 ? TumboOffset : -TumboOffset;
    }
    x = Int(TumboOffset + ColumnWidth * TumboChord + K + CharacterLead);
    break;
  case StaffScrolling:
    if (CurPlayingChord) {
      jumps = JumpsOnto(CurPlayingChord);
      a = Offset >= 0 ? Int(Offset) % 60 : 60 - Int(-Offset) % 60;
    } else {
      jumps = JumpsOnto(Song->FirstChord);
      a = Int(Offset) % 60;
    }
    x = ViolinKeyVisible ? Int(CharacterStill + Offset + ColumnWidth * OffsetChordLengths - 10)
                         : Int(CharacterStill + Offset + K + ColumnWidth * OffsetChordLengths);
    break;
  case RunningOut:
    jumps = JumpsOnto(CurPlayingChord);
    a = TumboOffset;
    x = Int(StillColumn + TumboOffset + ColumnWidth * TumboChord + CharacterLead + Offset + K);
    break;
  }
  int y = CharacterTop;
  if (jumps) {
    s = &sTjumping;
    y = CharacterTop - JumpingParabola(a);
  }
  s->PaintSprite(YetAnotherBuffer, x, y, true);

  int sx = 0;
  if (!ViolinKeyVisible)
    sx = Int(K + Offset + ColumnWidth * OffsetChordLengths);
  else if (TumboPosition == RunningIn)
    sx = Int(ColumnWidth * OffsetChordLengths + Offset);
  else
    sx = Int(ColumnWidth * OffsetChordLengths + Offset - 10);
  Ties.MainDisplay.DrawOnScreen(YetAnotherBuffer, 0, 0, ViewWidth, ViewHeight, sx, 0);
  LastCharacterScreenX = x - sx;

  YetAnotherBuffer.DrawPicture(ErasePatch, x, y, 2 * s->Width(), 2 * s->Height(), 0, 0);
}
