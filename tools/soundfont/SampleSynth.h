#pragma once

#include "SoundFontWriter.h"
#include "Timbre.h"

#include <cstdint>
#include <vector>

// Renders a timbre at one root key into a looped 16-bit sample. The loop length is chosen so that
// it holds a whole number of cycles of every steady partial, which makes the loop seamless; the
// pitch error this leaves stays below half a cent for loops of at least 0.06 s.
class SampleSynth {
public:
  static constexpr std::uint32_t SampleRate = 32000;

  // A sample's root key and the highest key it plays.
  struct Root {
    int Key;
    int HighestKey;
  };

  explicit SampleSynth(const Timbre& timbre);

  // One sample per root; their loops are equally loud, so every zone plays equally loud.
  std::vector<SoundFontWriter::Sample> Render(const std::vector<Root>& roots) const;

private:
  struct Signal {
    SoundFontWriter::Sample Header;
    std::vector<double> Values;
  };

  Signal RenderUnscaled(const Root& root) const;
  double FormantGain(double hz) const;

  const Timbre& timbre;
};
