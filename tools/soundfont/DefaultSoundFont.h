#pragma once

#include <cstdint>
#include <vector>

// Our default SoundFont: one preset per instrument, bank 0, program = instrument number, each
// synthesized from its own timbre.
class DefaultSoundFont {
public:
  static std::vector<std::uint8_t> Bytes();
};
