// Floor of the start-up benchmark: FluidSynth alone making the synthesizer and its audio
// driver and loading the SoundFont named on the command line. It says "ready" on stdout and
// quits when stdin closes.
#include "StartUpFloorSynth.h"

#include <cstdio>

int main(int argc, char* argv[])
{
  const StartUpFloorSynth synth(argc > 1 ? argv[1] : nullptr);
  std::puts(synth.HasDriver() ? "ready" : "no driver");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
