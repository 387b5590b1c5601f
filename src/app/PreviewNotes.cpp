/*
 * Keeps each preview note with a release time on Clock, and one single-shot Timer set for the
 * earliest note. Play appends a note and re-arms the timer, ReleaseDue stops the notes that are
 * due and re-arms, and ReleaseAll stops everything at once.
 */
#include "app/PreviewNotes.h"

#include "synth/FluidSynthInterface.h"

#include <algorithm>

PreviewNotes::PreviewNotes(FluidSynthInterface& midiOutput)
    : MidiOutput(midiOutput)
{
  Clock.start();
  Timer.setSingleShot(true);
  connect(&Timer, &QTimer::timeout, this, &PreviewNotes::ReleaseDue);
}

int PreviewNotes::Play(int channel, int position, int accidental, int volume)
{
  const int key = MidiOutput.PlayNote(channel, position, accidental, volume);
  // Drops an earlier entry for the same channel and key, so the list stays in press order and the
  // old release cannot cut the new press short.
  std::erase_if(Pending, [&](const Note& note) { return note.channel == channel && note.key == key; });
  Pending.push_back({channel, key, Clock.elapsed() + HoldMilliseconds});
  ArmTimer();
  return key;
}

void PreviewNotes::ReleaseAll()
{
  for (const Note& note : Pending)
    MidiOutput.StopNote(note.channel, note.key);
  Pending.clear();
  Timer.stop();
}

void PreviewNotes::ReleaseDue()
{
  const qint64 now = Clock.elapsed();
  std::erase_if(Pending, [&](const Note& note) {
    if (note.releaseAt > now)
      return false;
    MidiOutput.StopNote(note.channel, note.key);
    return true;
  });
  // Notes not yet due stay in the list, and the timer is set for the first of them.
  ArmTimer();
}

void PreviewNotes::ArmTimer()
{
  if (Pending.empty()) {
    Timer.stop();
    return;
  }
  // Pending is in press order, so its first note is due first.
  Timer.start(static_cast<int>(std::max<qint64>(Pending.front().releaseAt - Clock.elapsed(), 0)));
}
