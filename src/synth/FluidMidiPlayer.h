#pragma once

#include "synth/FluidLibraryAccess.h"

#include <QString>

#include <fluidsynth.h>

// The library's MIDI file player for one synthesizer. A player it holds is stopped and
// deleted before anything else, so it never outlives the synthesizer it plays.
class FluidMidiPlayer : public FluidLibraryAccess {
public:
  explicit FluidMidiPlayer(fluid_synth_t* synth);
  ~FluidMidiPlayer();
  FluidMidiPlayer(const FluidMidiPlayer&) = delete;
  FluidMidiPlayer& operator=(const FluidMidiPlayer&) = delete;

  // Replaces any held player by a new, empty one.
  void Reset();
  // Stops and deletes the held player, if any.
  void Stop();
  // Queues a MIDI file, making a player first when none is held; other files are not queued.
  void AddFile(const QString& file);
  bool IsMidiFile(const QString& file) const;
  void Play();

protected:
  fluid_synth_t* MySynth;
  fluid_player_t* MyPlayer = nullptr;
};
