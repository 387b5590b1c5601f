// Stands in for a synthesizer library that is found and works except that it makes no note
// sequencer, so that the synthesizer's build fails after the library was found. Every other
// function is the real library's, which this one depends on.
#include <fluidsynth.h>

extern "C" fluid_sequencer_t* new_fluid_sequencer2(int)
{
  return nullptr;
}
