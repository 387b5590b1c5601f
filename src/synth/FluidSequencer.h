#pragma once

#include "synth/FluidLibraryAccess.h"

#include <fluidsynth.h>

// The library's event sequencer bound to one synthesizer. Its ticks are milliseconds of audio
// the synthesizer has rendered, so a note handed in ahead of time starts at its tick within one
// audio block, however late the program got round to sending it.
class FluidSequencer : public FluidLibraryAccess {
public:
  // Made before the synthesizer's audio driver and deleted after it: the binding adds a timer
  // to the synthesizer, which the audio thread walks. FluidSynthException when the library
  // cannot make the sequencer or bind it.
  explicit FluidSequencer(fluid_synth_t* synth);
  ~FluidSequencer();
  FluidSequencer(const FluidSequencer&) = delete;
  FluidSequencer& operator=(const FluidSequencer&) = delete;

  // The sample clock now, in ticks.
  unsigned int Tick() const;
  // At equal ticks the library plays note-ons after every other event. False when the library
  // refused the event.
  bool NoteOnAt(unsigned int tick, int channel, int key, int velocity);
  bool NoteOffAt(unsigned int tick, int channel, int key);
  // Drops every event queued for the synthesizer and not yet played.
  void RemoveQueued();

private:
  void Release();
  bool SendAt(unsigned int tick);

  fluid_sequencer_t* MySequencer = nullptr;
  fluid_seq_id_t SynthDestination = -1;
  // One event reused for every send: the queue copies it.
  fluid_event_t* Event = nullptr;
};
