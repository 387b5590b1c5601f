#include "SignalAnalysis.h"
#include "SynthTestSupport.h"

#include "synth/FluidSynthInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

// Our default SoundFont as the program plays it: through the facade, so with the library's
// default chorus and reverb on and the facade's gain, rendered offline. The editor's preview and
// the playback leave notes sounding, so the notes measured here are never released early either.

namespace {

constexpr int sampleRate = 44100;  // the library's default, which the facade keeps
constexpr int instruments = 19;
constexpr int loudestVolume = 16;  // velocity 90
constexpr int lowestStaffKey = 44;
constexpr int highestStaffKey = 73;
const std::vector<int> lowMiddleHigh = {45, 60, 72};

const char* const instrumentNames[instruments] = {"Tumbo", "Fennic", "Dorli", "Star",  "Flower", "Pocketo", "Dog",
                                                  "Cat",   "Pig",    "Swan",  "Face",  "Plane",  "Boat",    "Car",
                                                  "Heart", "Coin",   "Plant", "Maskel", "Ghost"};

std::size_t Frames(double seconds)
{
  return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

// Interleaved stereo, as the facade renders it.
struct Stereo {
  std::vector<float> Samples;

  std::size_t Length() const { return Samples.size() / 2; }

  // Mean power of both channels over frames [from, to), in dB of full scale.
  double Level(std::size_t from, std::size_t to) const
  {
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
      sum += double(Samples[i]) * Samples[i];
    return 10 * std::log10(std::max(sum / double(2 * (to - from)), 1e-20));
  }

  // The first 0.2 s: what a column of one beat lets a listener hear.
  double FirstLevel() const { return Level(0, Frames(0.2)); }

  double Peak() const
  {
    float peak = 0;
    for (float sample : Samples)
      peak = std::max(peak, std::abs(sample));
    return peak;
  }

  std::vector<float> Mono() const
  {
    std::vector<float> mono(Length());
    for (std::size_t i = 0; i < mono.size(); ++i)
      mono[i] = Samples[2 * i] + Samples[2 * i + 1];
    return mono;
  }
};

// How far the strongest frequency within four semitones of the key lies from the key's, in
// cents, over 93 ms from start.
double CentsOffKey(const Stereo& sound, std::size_t start, int key)
{
  const double hz = StrongestHz(WindowedSpectrum(sound.Mono(), start, 4096, 65536), KeyHz(key - 4), KeyHz(key + 4), sampleRate);
  return 1200 * std::log2(hz / KeyHz(key));
}

// Brightness: where the power of the note's first 0.19 s lies on average, in semitones above its
// fundamental, over the first 16 harmonics. A spectrum that moves with the key keeps it; a
// resonance fixed in frequency lowers it by about one semitone per key up.
double Brightness(const Stereo& sound, int key)
{
  constexpr std::size_t size = 8192;
  const std::vector<std::complex<double>> data = WindowedSpectrum(sound.Mono(), 0, size);
  const double binHz = double(sampleRate) / size;
  const auto first = static_cast<std::size_t>(KeyHz(key) / 2 / binHz);
  const auto last = static_cast<std::size_t>(KeyHz(key) * 16 / binHz);
  double power = 0;
  double moment = 0;
  for (std::size_t bin = first; bin < last; ++bin) {
    power += std::norm(data[bin]);
    moment += std::norm(data[bin]) * 12 * std::log2(double(bin) * binHz / KeyHz(key));
  }
  return moment / power;
}

// The staff position and accidental that the editor places for a key.
std::pair<int, int> StaffNote(int key)
{
  for (int position = 0; position <= 16; ++position) {
    for (int accidental : {0, 1, -1}) {
      if (FluidSynthInterface::CalculateMidiNotePos(position, accidental) == key)
        return {position, accidental};
    }
  }
  return {-1, 0};
}

class DefaultSoundFontAsPlayedTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(MidiOutput.GetSoundFontName(0, false), "TumboOriginal");
    MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0));
  }

  // The keys sounded together on one instrument at the loudest column volume for the seconds
  // measured; then released, and a rest until the effects are silent again, so that each
  // measurement hears its own notes only.
  Stereo Play(int instrument, const std::vector<int>& keys, double seconds)
  {
    for (int key : keys) {
      const auto [position, accidental] = StaffNote(key);
      MidiOutput.PlayNote(instrument, position, accidental, loudestVolume);
    }
    Stereo sound{MidiOutput.Render(static_cast<int>(Frames(seconds)))};
    for (int key : keys)
      MidiOutput.StopNote(instrument, key);
    const Stereo rest{MidiOutput.Render(static_cast<int>(Frames(restSeconds)))};
    EXPECT_LT(rest.Level(rest.Length() - Frames(0.05), rest.Length()), -100)
      << instrumentNames[instrument] << " still sounds after the rest";
    return sound;
  }

  static constexpr double restSeconds = 1.5;
  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
};

TEST_F(DefaultSoundFontAsPlayedTest, EveryNoteDiesAwayOnItsOwnWithinThreeSeconds)
{
  // 50 dB under its loudest 20 ms by the last 20 ms of the third second.
  const std::size_t frame = Frames(0.02);
  for (int instrument = 0; instrument < instruments; ++instrument) {
    for (int key : lowMiddleHigh) {
      const Stereo note = Play(instrument, {key}, 3.0);
      double loudest = -200;
      for (std::size_t from = 0; from + frame <= note.Length(); from += frame)
        loudest = std::max(loudest, note.Level(from, from + frame));
      const double last = note.Level(note.Length() - frame, note.Length());
      EXPECT_GE(loudest - last, 50) << instrumentNames[instrument] << " key " << key;
    }
  }
}

TEST_F(DefaultSoundFontAsPlayedTest, InstrumentsPlayWithinEightDecibelsOfEachOther)
{
  std::vector<double> levels;
  for (int instrument = 0; instrument < instruments; ++instrument) {
    double sum = 0;
    for (int key : lowMiddleHigh)
      sum += Play(instrument, {key}, 0.2).FirstLevel();
    levels.push_back(sum / double(lowMiddleHigh.size()));
  }
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_LE(*loudest - *quietest, 8) << instrumentNames[quietest - levels.begin()] << " " << *quietest << " dB, "
                                     << instrumentNames[loudest - levels.begin()] << " " << *loudest << " dB";
}

TEST_F(DefaultSoundFontAsPlayedTest, EveryNoteReachesItsPitchWithinSixtyMilliseconds)
{
  // Vibrato and the detuned copies that make a chorus or a beat move the peak by up to 15 cents.
  const std::size_t from = Frames(0.06);
  for (int instrument = 0; instrument < instruments; ++instrument) {
    for (int key : lowMiddleHigh) {
      const double cents = CentsOffKey(Play(instrument, {key}, 0.16), from, key);
      EXPECT_NEAR(cents, 0, 20) << instrumentNames[instrument] << " key " << key;
    }
  }
}

TEST_F(DefaultSoundFontAsPlayedTest, NoSixNoteChordClips)
{
  // A minor over the staff with its root in three octaves, whose partials coincide and add up.
  const std::vector<int> chord = {45, 52, 57, 60, 64, 69};
  for (int instrument = 0; instrument < instruments; ++instrument)
    EXPECT_LT(Play(instrument, chord, 1.0).Peak(), 1.0) << instrumentNames[instrument];
}

TEST_F(DefaultSoundFontAsPlayedTest, AdjacentStaffKeysSoundAlikeAndTheStaffPlaysEvenly)
{
  // A resonance fixed in frequency darkens by about a semitone per key, by two where a harmonic
  // crosses a narrow one; a sample carrying its formants along to the next sample's root jumped
  // by several more. The first moments of every key lie within 4 dB, half the allowance
  // between instruments.
  for (int instrument = 0; instrument < instruments; ++instrument) {
    std::vector<double> brightness;
    std::vector<double> levels;
    for (int key = lowestStaffKey; key <= highestStaffKey; ++key) {
      const Stereo note = Play(instrument, {key}, 0.2);
      brightness.push_back(Brightness(note, key));
      levels.push_back(note.FirstLevel());
    }
    for (std::size_t i = 1; i < brightness.size(); ++i) {
      EXPECT_LT(std::abs(brightness[i] - brightness[i - 1]), 3.0)
        << instrumentNames[instrument] << " keys " << lowestStaffKey + int(i) - 1 << " and " << lowestStaffKey + int(i);
    }
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*loudest - *quietest, 4) << instrumentNames[instrument] << " key " << lowestStaffKey + (quietest - levels.begin())
                                       << " to key " << lowestStaffKey + (loudest - levels.begin());
  }
}

}
