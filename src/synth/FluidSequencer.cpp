#include "synth/FluidSequencer.h"

FluidSequencer::FluidSequencer(fluid_synth_t* synth)
{
  if (!FluidsynthPresent() || !synth)
    return;
  MySequencer = QUAVORN_FLUID(new_fluid_sequencer2)(0);
  SynthDestination = QUAVORN_FLUID(fluid_sequencer_register_fluidsynth)(MySequencer, synth);
  Event = QUAVORN_FLUID(new_fluid_event)();
}

FluidSequencer::~FluidSequencer()
{
  // Held handles prove the library was there.
  if (Event)
    QUAVORN_FLUID(delete_fluid_event)(Event);
  if (MySequencer) {
    QUAVORN_FLUID(fluid_sequencer_unregister_client)(MySequencer, SynthDestination);
    QUAVORN_FLUID(delete_fluid_sequencer)(MySequencer);
  }
}

unsigned int FluidSequencer::Tick() const
{
  return MySequencer ? QUAVORN_FLUID(fluid_sequencer_get_tick)(MySequencer) : 0;
}

void FluidSequencer::NoteOnAt(unsigned int tick, int channel, int key, int velocity)
{
  if (!MySequencer)
    return;
  QUAVORN_FLUID(fluid_event_noteon)(Event, channel, static_cast<short>(key), static_cast<short>(velocity));
  SendAt(tick);
}

void FluidSequencer::NoteOffAt(unsigned int tick, int channel, int key)
{
  if (!MySequencer)
    return;
  QUAVORN_FLUID(fluid_event_noteoff)(Event, channel, static_cast<short>(key));
  SendAt(tick);
}

void FluidSequencer::SendAt(unsigned int tick)
{
  QUAVORN_FLUID(fluid_event_set_source)(Event, -1);
  QUAVORN_FLUID(fluid_event_set_dest)(Event, SynthDestination);
  QUAVORN_FLUID(fluid_sequencer_send_at)(MySequencer, Event, tick, 1);
}
