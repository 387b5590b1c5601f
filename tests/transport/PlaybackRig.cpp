/*
 * RecordingNotes logs each output call and then hands it on to Forward when one is set.
 * PlaybackRig builds the playback on its own clock, Now, and on ManualFrames, so time moves only
 * when a test calls NextFrame. Play must come before NextFrame, RunFor or RunToEnd, since those
 * dereference Playback.
 */
#include "PlaybackRig.h"

void RecordingNotes::Anchor(double nowMs)
{
  AnchoredAt.push_back(nowMs);
  if (Forward)
    Forward->Anchor(nowMs);
}

void RecordingNotes::NoteOn(double dueMs, int channel, int key, int velocity)
{
  Notes.push_back({true, dueMs, channel, key, velocity});
  if (Forward)
    Forward->NoteOn(dueMs, channel, key, velocity);
}

void RecordingNotes::NoteOff(double dueMs, int channel, int key)
{
  Notes.push_back({false, dueMs, channel, key, 0});
  if (Forward)
    Forward->NoteOff(dueMs, channel, key);
}

void RecordingNotes::TakeBack(double nowMs)
{
  // Notes due at or before nowMs stay; only later ones are dropped. TakenBack gains one entry per
  // call, even when nothing was dropped.
  std::vector<Note> dropped;
  std::erase_if(Notes, [&](const Note& note) {
    if (note.At <= nowMs)
      return false;
    dropped.push_back(note);
    return true;
  });
  TakenBack.push_back(dropped);
  if (Forward)
    Forward->TakeBack(nowMs);
}

std::vector<double> RecordingNotes::OnTimes() const
{
  std::vector<double> times;
  for (const Note& note : Notes)
    if (note.On)
      times.push_back(note.At);
  return times;
}

std::vector<RecordingNotes::Note> RecordingNotes::Offs() const
{
  std::vector<Note> offs;
  for (const Note& note : Notes)
    if (!note.On)
      offs.push_back(note);
  return offs;
}

PlaybackRig::PlaybackRig()
    : Sprites(SpriteBank::FromPictureFiles())
    , View(Slot, Sprites)
    , ToolBar(Slot)
{
  View.SetMeasureType();
}

ChordRef PlaybackRig::ChordAt(int number)
{
  ChordRef chord = Song().FirstChord;
  // Walks the list from FirstChord and yields null when no column has that number. AddNote
  // dereferences the result unchecked, so its column must exist.
  while (chord && chord->ChordNumber != number)
    chord = chord->NextChord;
  return chord;
}

void PlaybackRig::LengthenTo(int columns)
{
  while (Song().NumberOfChords() < columns)
    Song().AppendChord();
}

bool PlaybackRig::AddNote(int chord, int instrument, int position, int accidental)
{
  return ChordAt(chord)->AddNote(instrument, position, accidental);
}

void PlaybackRig::FillColumns()
{
  // Each column gets instrument 0 at position 7 with no accidental; a column that refuses the note
  // is not reported.
  for (ChordRef chord = Song().FirstChord; chord; chord = chord->NextChord)
    chord->AddNote(0, 7, 0);
}

TBPlayback& PlaybackRig::Play()
{
  return Play(Notes);
}

TBPlayback& PlaybackRig::Play(NoteOutput& output)
{
  PlaybackTies ties{Slot,
                    View,
                    Sprites,
                    ToolBar,
                    [this](int instrument) { return Hold[static_cast<std::size_t>(instrument)]; },
                    [this](bool playing) { PlayingStates.push_back(playing); }};
  // The playback reads the time through this lambda, so it sees only what NextFrame sets.
  // Assigning Playback destroys any earlier run.
  Playback = std::make_unique<TBPlayback>(
      ties, output, [this] { return Now; }, Frames);
  Playback->Run();
  return *Playback;
}

void PlaybackRig::NextFrame(double ms)
{
  // ClockMoves comes first so an offline synthesizer renders the span that passes up to this
  // frame. Pending is cleared before Frame so that a request made inside Frame sets it again.
  ClockMoves(ms);
  Now += ms;
  Frames.Pending = false;
  Playback->Frame();
}

void PlaybackRig::RunFor(double ms)
{
  // Runs ceil(ms / FrameMs) frames: 1000 ms gives 50 frames and 360 ms gives 18. It stops sooner
  // if the run ends.
  for (double run = 0; run < ms && Playback->IsRunning(); run += TBPlayback::FrameMs)
    NextFrame();
}

bool PlaybackRig::RunToEnd()
{
  // A bound keeps a run that never ends from hanging the caller.
  for (int frame = 0; frame < 200000 && Playback->IsRunning(); ++frame)
    NextFrame();
  return !Playback->IsRunning();
}
