/*
 * Wraps a library note sequencer registered with one synthesizer, plus one event that each note
 * call refills and sends. The constructor makes the sequencer, the synthesizer destination and the
 * event in that order, and releases what it made when a later step fails. Without the library or a
 * synthesizer it holds nothing, and every call gives a neutral result.
 */
#include "synth/FluidSequencer.h"

FluidSequencer::FluidSequencer(fluid_synth_t* synth)
{
  if (!FluidsynthPresent() || !synth)
    return;
  const auto refused = [] { return FluidSynthException("The synthesizer's note sequencer could not be set up."); };
  MySequencer = QUAVORN_FLUID(new_fluid_sequencer2)(0);
  if (!MySequencer)
    throw refused();
  SynthDestination = QUAVORN_FLUID(fluid_sequencer_register_fluidsynth)(MySequencer, synth);
  Event = QUAVORN_FLUID(new_fluid_event)();
  if (SynthDestination == FLUID_FAILED || !Event) {
    // The destructor does not run for a constructor that throws.
    Release();
    throw refused();
  }
}

FluidSequencer::~FluidSequencer()
{
  Release();
}

void FluidSequencer::Release()
{
  // Held handles prove the library was there.
  if (Event)
    QUAVORN_FLUID(delete_fluid_event)(Event);
  if (MySequencer) {
    // The client is unregistered only when registration succeeded.
    if (SynthDestination != FLUID_FAILED)
      QUAVORN_FLUID(fluid_sequencer_unregister_client)(MySequencer, SynthDestination);
    QUAVORN_FLUID(delete_fluid_sequencer)(MySequencer);
  }
}

unsigned int FluidSequencer::Tick() const
{
  // 0 without a sequencer.
  return MySequencer ? QUAVORN_FLUID(fluid_sequencer_get_tick)(MySequencer) : 0;
}

bool FluidSequencer::NoteOnAt(unsigned int tick, int channel, int key, int velocity)
{
  if (!MySequencer)
    return false;
  // The one event is overwritten on each call; key and velocity are narrowed to short.
  QUAVORN_FLUID(fluid_event_noteon)(Event, channel, static_cast<short>(key), static_cast<short>(velocity));
  return SendAt(tick);
}

bool FluidSequencer::NoteOffAt(unsigned int tick, int channel, int key)
{
  if (!MySequencer)
    return false;
  QUAVORN_FLUID(fluid_event_noteoff)(Event, channel, static_cast<short>(key));
  return SendAt(tick);
}

void FluidSequencer::RemoveQueued()
{
  // Each -1 matches any source and any event type, so all queued events for the synthesizer go.
  if (MySequencer)
    QUAVORN_FLUID(fluid_sequencer_remove_events)(MySequencer, -1, SynthDestination, -1);
}

bool FluidSequencer::SendAt(unsigned int tick)
{
  // -1 sends the event from no source client.
  QUAVORN_FLUID(fluid_event_set_source)(Event, -1);
  QUAVORN_FLUID(fluid_event_set_dest)(Event, SynthDestination);
  // The final 1 makes the tick absolute; true only when the library answers FLUID_OK.
  return QUAVORN_FLUID(fluid_sequencer_send_at)(MySequencer, Event, tick, 1) == FLUID_OK;
}
