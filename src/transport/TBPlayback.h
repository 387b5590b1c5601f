#pragma once

#include "common/SongConstants.h"
#include "model/SongSlot.h"
#include "platform/Picture.h"
#include "transport/FrameTimer.h"
#include "transport/NoteOutput.h"
#include "transport/PlaybackSchedule.h"
#include "transport/TBToolBar.h"
#include "view/SeqSprite.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What a playback works with; every part outlives it.
struct PlaybackTies {
  SongSlot& Song;
  TBGraphics& MainDisplay;
  const SpriteBank& Sprites;
  TBToolBar& BottomToolBar;
  // The window's hold flag of an instrument, read as each note sounds.
  std::function<bool(int)> HoldInstrument;
  // The window's playing state: true from the constructor on, false when the run ends.
  std::function<void(bool)> SetSongIsPlaying;
};

// One run of the song: sounds its columns at the song's tempo and its speed marks while the
// running character crosses a scrolling copy of the staff drawn over the score view.
// It lives on the main thread: each frame is one call from the event loop, at least 20 ms after
// the one before. What sounds when is the schedule's: it hands each column's notes to the
// output, stamped with the column's own due time, up to the output's horizon ahead, so their
// timing does not depend on when the frame came. The picture follows what is heard: its clock
// keeps behind by what the output holds.
class TBPlayback {
public:
  enum TumboPositions : std::int32_t { RunningIn = 0, StaffScrolling = 1, RunningOut = 2 };

  static constexpr double FrameMs = 20.0;

  using Clock = std::function<double()>;

  // Sets the playing state and builds the strip from the start column on. A song shorter than
  // the strip is first lengthened with empty columns, as moving the window would.
  // Frames come from a precise timer and the clock is the system's steady clock, less what the
  // output holds.
  TBPlayback(const PlaybackTies& ties, NoteOutput& notes);
  // With the clock and the frames in the caller's hand.
  TBPlayback(const PlaybackTies& ties, NoteOutput& notes, Clock clock, FrameTimer& frames);
  ~TBPlayback();
  TBPlayback(const TBPlayback&) = delete;
  TBPlayback& operator=(const TBPlayback&) = delete;

  // Starts the run: the character appears on the clef, and the frames follow.
  void Run();
  // Asks the run to end before its next frame.
  void StopThread() { StopFlag = true; }
  // Ends the run now, leaving the editor's window where it is: for whatever is about to drop
  // or replace the song.
  void StopNow();
  // One frame; the frame timer calls it.
  void Frame();
  bool IsRunning() const { return Running; }

  // Sets the step from a tempo in beats per minute.
  void SetChordStepTime(std::int32_t tempo) { ChordStepTime = 60000.0 / static_cast<double>(tempo); }

  // The state that the picture follows, for tests.
  TumboPositions Position() const { return TumboPosition; }
  double CharacterOffset() const { return TumboOffset; }
  std::int32_t CharacterChord() const { return TumboChord; }
  double StaffOffset() const { return Offset; }
  std::int32_t SlidColumns() const { return OffsetChordLengths; }
  bool ClefVisible() const { return ViolinKeyVisible; }
  const ChordRef& StripChord() const { return CurChord; }
  const ChordRef& NextChordToSound() const { return CurPlayingChord; }
  double StepMs() const { return ChordStepTime; }
  const Picture& Strip() const { return YetAnotherBuffer; }
  // Where the character stands on the score view at the last frame, its left edge.
  int CharacterScreenX() const { return LastCharacterScreenX; }

private:
  // Without frames of the caller's, a precise timer of its own.
  TBPlayback(const PlaybackTies& ties, NoteOutput& notes, Clock clock, FrameTimer* frames);
  void Construct();
  std::int32_t NumberOfChords() const { return Song->NumberOfChords(); }
  bool LoopEnabled() const { return Ties.BottomToolBar.LoopEnabled(); }

  void ShowFrame();
  void CatchUp();
  void UpdateState(double now);
  void StripStep();
  // The picture moves on to the column that sounds now: the schedule handed its notes over.
  void PlayCurChord();
  static int ChannelOf(std::int32_t instrument) { return PlaybackSchedule::ChannelOf(instrument); }
  void EndRun(bool byItself);

  void AddNextChord();
  void PrintFrame();
  static std::int32_t JumpingParabola(double x);
  bool JumpsOnto(const ChordRef& chord) const;

  PlaybackTies Ties;
  NoteOutput& Notes;
  // What the output holds, measured once as the run is made.
  double SoundDelayMs = 0.0;
  Clock Milliseconds;
  std::unique_ptr<FrameTimer> OwnFrames;
  FrameTimer& Frames;
  // Held for the run: the columns the strip and the sound walk stay alive with it.
  std::shared_ptr<TumboSong> Song;

  SeqSprite sTRunning1;
  SeqSprite sTRunning2;
  SeqSprite sTjumping;
  ChordRef CurChord;
  double Offset = 0.0;
  std::shared_ptr<const Picture> MeasureBackground;
  std::shared_ptr<const Picture> ViolinKey;
  int K = 0;
  Picture YetAnotherBuffer;
  // Made once: the strip's columns while they move left, the rows below each column's staff,
  // and the blank corner that erases the character.
  Picture StripShift;
  Picture BottomRows;
  Picture ErasePatch;
  double TumboOffset = 0.0;
  std::int32_t TumboChord = 0;
  TumboPositions TumboPosition = RunningIn;
  double ChordStepTime = 0.0;
  bool StopFlag = false;
  ChordRef CurPlayingChord;
  bool ViolinKeyVisible = true;
  std::int32_t OffsetChordLengths = 0;
  PlaybackSchedule Schedule;

  double lastFrameTime = 0.0;
  double chordStartTime = 0.0;
  std::int32_t startChordNumber = 0;
  bool reachedEnd = false;
  // Without Loop: the last column has sounded, and the run ends when its beat is over.
  bool SoundedLast = false;
  double EndTime = 0.0;
  bool Running = false;
  int LastCharacterScreenX = 0;
};
