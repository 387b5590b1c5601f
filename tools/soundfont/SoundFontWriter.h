#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds an SF2 file (RIFF "sfbk", 16-bit mono samples) in memory. Zones hold raw generators;
// the writer only adds what the format requires: terminal records and the zero padding that
// every sample must be followed by.
class SoundFontWriter {
public:
  // Generator numbers of the SF2 format, only those we use.
  enum Oper : std::uint16_t {
    ModLfoToPitch = 5,
    VibLfoToPitch = 6,
    ModEnvToPitch = 7,
    InitialFilterFc = 8,
    InitialFilterQ = 9,
    ModLfoToFilterFc = 10,
    ModEnvToFilterFc = 11,
    ModLfoToVolume = 13,
    ReverbEffectsSend = 16,
    DelayModLfo = 21,
    FreqModLfo = 22,
    DelayVibLfo = 23,
    FreqVibLfo = 24,
    DelayModEnv = 25,
    AttackModEnv = 26,
    HoldModEnv = 27,
    DecayModEnv = 28,
    SustainModEnv = 29,
    ReleaseModEnv = 30,
    DelayVolEnv = 33,
    AttackVolEnv = 34,
    HoldVolEnv = 35,
    DecayVolEnv = 36,
    SustainVolEnv = 37,
    ReleaseVolEnv = 38,
    KeynumToVolEnvDecay = 40,
    InstrumentId = 41,
    KeyRange = 43,
    InitialAttenuation = 48,
    SampleId = 53,
    SampleModes = 54,
  };

  struct Generator {
    std::uint16_t Oper;
    std::uint16_t Amount;
    static Generator Value(std::uint16_t oper, int amount);
    static Generator Range(std::uint16_t oper, int low, int high);
  };

  // Source enumerators of the format: controller index, direction, polarity and curve type.
  enum Source : std::uint16_t {
    // Key velocity, falling on the concave curve: the source of the default velocity modulator.
    VelocityNegativeConcave = 0x0502,
    VelocityNegativeLinear = 0x0102,
    // Key velocity as a switch: 0 below 64, 1 from 64 up.
    VelocitySwitch = 0x0C02,
  };

  struct Modulator {
    std::uint16_t Source;
    std::uint16_t Destination;
    std::int16_t Amount;
    std::uint16_t AmountSource = 0;
    std::uint16_t Transform = 0;
  };

  // A zone's generators in file order: KeyRange first, SampleId or InstrumentId last. A zone
  // without either is the global zone and must come first. A modulator with the source and
  // destination of a default one replaces it.
  struct Zone {
    Zone() = default;
    Zone(std::initializer_list<Generator> generators)
        : Generators(generators)
    {
    }
    std::vector<Generator> Generators;
    std::vector<Modulator> Modulators;
  };

  struct Sample {
    std::string Name;
    std::vector<std::int16_t> Frames;
    std::uint32_t LoopStart = 0;
    std::uint32_t LoopEnd = 0;
    std::uint32_t SampleRate = 32000;
    std::uint8_t RootKey = 60;
    std::int8_t PitchCorrection = 0;
  };

  struct Instrument {
    std::string Name;
    std::vector<Zone> Zones;
  };

  struct Preset {
    std::string Name;
    std::uint16_t Bank = 0;
    std::uint16_t Program = 0;
    std::vector<Zone> Zones;
  };

  explicit SoundFontWriter(std::string fontName);

  // Each returns the index that zones refer to.
  int AddSample(Sample sample);
  int AddInstrument(Instrument instrument);
  void AddPreset(Preset preset);

  std::vector<std::uint8_t> Bytes() const;

private:
  std::string name;
  std::vector<Sample> samples;
  std::vector<Instrument> instruments;
  std::vector<Preset> presets;
};
