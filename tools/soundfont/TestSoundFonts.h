#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small SoundFonts for the tests, and broken files that must be refused.
class TestSoundFonts {
public:
  // One sine preset, bank 0 program 0.
  static std::vector<std::uint8_t> Tiny();
  // "Bank Zero Sine" in bank 0 and "Bank One Square" in bank 1, both program 0.
  static std::vector<std::uint8_t> TwoBanks();
  // Tiny cut off part-way through its sample data.
  static std::vector<std::uint8_t> Truncated();
  // Tiny with about that many megabytes of sample data more, as a large General MIDI
  // SoundFont has, which the library reads in full when it loads the file.
  static std::vector<std::uint8_t> Large(int megabytes);
  static std::string NotASoundFont();
};
