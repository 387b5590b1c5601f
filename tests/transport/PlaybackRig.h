#pragma once

#include "common/SongConstants.h"
#include "model/SongSlot.h"
#include "transport/FrameTimer.h"
#include "transport/NoteOutput.h"
#include "transport/TBPlayback.h"
#include "transport/TBToolBar.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"

#include <array>
#include <memory>
#include <vector>

// Every note the playback hands over, with the time it is due; also handed on to Forward.
class RecordingNotes : public NoteOutput {
public:
  struct Note {
    bool On;
    double At;
    int Channel;
    int Key;
    int Velocity;
  };

  void Anchor(double nowMs) override;
  void NoteOn(double dueMs, int channel, int key, int velocity) override;
  void NoteOff(double dueMs, int channel, int key) override;
  // The output's own, when it hands on.
  double MeasureDelayMs() override { return Forward ? Forward->MeasureDelayMs() : 0.0; }
  double HorizonMs() const override { return Forward ? Forward->HorizonMs() : Horizon; }
  // Drops the notes recorded as due after nowMs, as an output drops what it has queued.
  void TakeBack(double nowMs) override;
  // The due times of the note-ons, in the order handed over.
  std::vector<double> OnTimes() const;
  std::vector<Note> Offs() const;

  std::vector<double> AnchoredAt;
  std::vector<Note> Notes;
  // What each TakeBack dropped, in order.
  std::vector<std::vector<Note>> TakenBack;
  double Horizon = 0.0;
  NoteOutput* Forward = nullptr;
};

// Frames by the test's hand: the playback asks, the test runs them.
class ManualFrames : public FrameTimer {
public:
  void Request(double delayMs) override
  {
    Pending = true;
    Delay = delayMs;
  }
  void Cancel() override { Pending = false; }

  bool Pending = false;
  double Delay = 0;
};

// The real score view, tool bar and sprites from the program's own pictures, a song of 29
// empty columns at 300 bpm, a clock and frames in the caller's hand.
class PlaybackRig {
public:
  static constexpr int Instruments = SongConstants::Instruments;

  PlaybackRig();
  virtual ~PlaybackRig() = default;
  // Whatever must keep pace with the clock (a synthesizer rendered offline) moves on by ms.
  virtual void ClockMoves(double) {}

  TumboSong& Song() { return *Slot.Song(); }
  ChordRef ChordAt(int number);
  // Sets the song's length by appending columns (it never shrinks).
  void LengthenTo(int columns);
  // False when the column refused the note.
  bool AddNote(int chord, int instrument, int position, int accidental = 0);
  // One note of instrument 0 in every column.
  void FillColumns();

  // Makes the playback and runs it: the first frame shows the character over the clef.
  TBPlayback& Play();
  TBPlayback& Play(NoteOutput& output);
  // The clock moves on by ms, then the frame the playback asked for runs.
  void NextFrame(double ms = TBPlayback::FrameMs);
  // Frames every 20 ms for ms, or until the run ends.
  void RunFor(double ms);
  // False when the run did not end within a bound.
  bool RunToEnd();

  SongSlot Slot;
  SpriteBank Sprites;
  TBGraphics View;
  TBToolBar ToolBar;
  std::array<bool, Instruments> Hold{};
  std::vector<bool> PlayingStates;
  double Now = 5000;
  ManualFrames Frames;
  RecordingNotes Notes;
  std::unique_ptr<TBPlayback> Playback;
};
