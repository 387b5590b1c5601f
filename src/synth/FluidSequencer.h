#pragma once

#include "synth/FluidLibraryAccess.h"

#include <fluidsynth.h>

// The library's event sequencer bound to one synthesizer. Its ticks are milliseconds of audio
// the synthesizer has rendered, so a note handed in ahead of time starts at its tick within one
// audio block, however late the program got round to sending it.
class FluidSequencer : public FluidLibraryAccess {
public:
  // Made before the synthesizer's audio driver and deleted after it: the binding adds a timer
  // to the synthesizer, which the audio thread walks.
  explicit FluidSequencer(fluid_synth_t* synth);
  ~FluidSequencer();
  FluidSequencer(const FluidSequencer&) = delete;
  FluidSequencer& operator=(const FluidSequencer&) = delete;

  // The sample clock now, in ticks.
  unsigned int Tick() const;
  // At equal ticks the library plays note-ons after every other event.
  void NoteOnAt(unsigned int tick, int channel, int key, int velocity);
  void NoteOffAt(unsigned int tick, int channel, int key);

private:
  void SendAt(unsigned int tick);

  fluid_sequencer_t* MySequencer = nullptr;
  fluid_seq_id_t SynthDestination = -1;
  // One event reused for every send: the queue copies it.
  fluid_event_t* Event = nullptr;
};
