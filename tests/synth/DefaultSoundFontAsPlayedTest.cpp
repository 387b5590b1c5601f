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
constexpr int defaultVolume = 8;   // velocity 26
constexpr int lowestStaffKey = 44;
constexpr int highestStaffKey = 73;
const std::vector<int> lowMiddleHigh = {45, 60, 72};

const char* const instrumentNames[instruments] = {"Tumbo", "Fennic", "Dorli", "Star",   "Flower", "Pocketo", "Dog",
                                                  "Cat",   "Pig",    "Swan",  "Face",   "Plane",  "Boat",    "Car",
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
  const double hz =
      StrongestHz(WindowedSpectrum(sound.Mono(), start, 4096, 65536), KeyHz(key - 4), KeyHz(key + 4), sampleRate);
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

  // The keys sounded together on one instrument at a column volume for the seconds measured;
  // then released, and a rest until the effects are silent again, so that each measurement
  // hears its own notes only.
  Stereo Play(int instrument, const std::vector<int>& keys, double seconds, int volume = loudestVolume)
  {
    for (int key : keys) {
      const auto [position, accidental] = StaffNote(key);
      MidiOutput.PlayNote(instrument, position, accidental, volume);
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
  // A minor over the staff with its root in three octaves, whose partials coincide and add up;
  // at the loudest volume it still leaves a little headroom.
  const std::vector<int> chord = {45, 52, 57, 60, 64, 69};
  for (int instrument = 0; instrument < instruments; ++instrument)
    EXPECT_LE(Play(instrument, chord, 1.0).Peak(), 0.9) << instrumentNames[instrument];
}

TEST_F(DefaultSoundFontAsPlayedTest, TheDefaultVolumeIsComfortablyLoud)
{
  // A placed note at the default column volume, over the length of a beat at a lively tempo.
  for (int instrument = 0; instrument < instruments; ++instrument) {
    double sum = 0;
    for (int key = lowestStaffKey; key <= highestStaffKey; ++key)
      sum += Play(instrument, {key}, 0.3, defaultVolume).Level(0, Frames(0.3));
    EXPECT_GE(sum / (highestStaffKey - lowestStaffKey + 1), -38) << instrumentNames[instrument];
  }
}

TEST_F(DefaultSoundFontAsPlayedTest, EveryVolumeStepIsAudiblyLouder)
{
  // A listener hears a level step of about 1 dB; 0.8 dB leaves room for the library's rounding.
  for (int instrument = 0; instrument < instruments; ++instrument) {
    double previous = -200;
    for (int volume = 1; volume <= loudestVolume; ++volume) {
      double sum = 0;
      for (int key : {48, 60, 72})
        sum += Play(instrument, {key}, 0.3, volume).Level(0, Frames(0.3));
      const double level = sum / 3;
      EXPECT_GE(level - previous, 0.8) << instrumentNames[instrument] << " volume " << volume;
      previous = level;
    }
  }
}

TEST_F(DefaultSoundFontAsPlayedTest, SteadySpectraStayApartAfterTheAttack)
{
  // What each instrument sounds like once its attack is over, 0.3 to 0.6 s after the strike.
  std::vector<std::vector<double>> bands;
  for (int instrument = 0; instrument < instruments; ++instrument)
    bands.push_back(
        ThirdOctaveLevels(Play(instrument, {60}, 0.6, defaultVolume).Mono(), Frames(0.3), Frames(0.3), sampleRate));
  for (int a = 0; a < instruments; ++a) {
    for (int b = a + 1; b < instruments; ++b) {
      double sum = 0;
      for (std::size_t band = 0; band < bands[a].size(); ++band)
        sum += (bands[a][band] - bands[b][band]) * (bands[a][band] - bands[b][band]);
      EXPECT_GE(std::sqrt(sum / double(bands[a].size())), 6) << instrumentNames[a] << " and " << instrumentNames[b];
    }
  }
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
          << instrumentNames[instrument] << " keys " << lowestStaffKey + int(i) - 1 << " and "
          << lowestStaffKey + int(i);
    }
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*loudest - *quietest, 4) << instrumentNames[instrument] << " key "
                                       << lowestStaffKey + (quietest - levels.begin()) << " to key "
                                       << lowestStaffKey + (loudest - levels.begin());
  }
}

TEST_F(DefaultSoundFontAsPlayedTest, BrightInstrumentsReachAboveTenKilohertz)
{
  for (int instrument : {0, 3, 5, 11}) {
    const std::vector<float> note = Play(instrument, {60}, 0.6, defaultVolume).Mono();
    EXPECT_GE(BandShareDb(note, 0, note.size(), 10000, sampleRate, sampleRate), -40) << instrumentNames[instrument];
  }
}

TEST_F(DefaultSoundFontAsPlayedTest, BellsKeepTheirUpperPartialsAndBoatAndGhostTheirHarmonics)
{
  const double hz = KeyHz(60);
  const std::size_t from = Frames(0.3);
  const std::size_t size = Frames(0.3);
  for (int bell : {2, 3}) {
    const std::vector<float> note = Play(bell, {60}, 0.6, defaultVolume).Mono();
    EXPECT_GE(CentroidHz(note, from, size, sampleRate), 2 * hz) << instrumentNames[bell];
  }
  for (int instrument : {12, 18}) {
    const std::vector<float> note = Play(instrument, {60}, 0.6, defaultVolume).Mono();
    const auto near = [&](double partialHz) {
      return BandShareDb(note, from, size, partialHz * 0.97, partialHz * 1.03, sampleRate);
    };
    EXPECT_GE(std::max(near(2 * hz), near(3 * hz)) - near(hz), -15) << instrumentNames[instrument];
  }
}

// The share of the power above 1.5 kHz, in dB, over a stretch of a note: how open its vowel or
// its filter is.
double Openness(const std::vector<float>& note, double from, double to)
{
  return BandShareDb(note, Frames(from), Frames(to) - Frames(from), 1500, sampleRate, sampleRate);
}

// When the loudest 20 ms of a note begin, in seconds, and how far under them the note is by
// 0.4 to 0.5 s, in dB.
std::pair<double, double> PeakAndFall(const Stereo& note)
{
  const std::size_t frame = Frames(0.02);
  std::size_t loudest = 0;
  for (std::size_t from = 0; from + frame <= note.Length(); from += frame) {
    if (note.Level(from, from + frame) > note.Level(loudest, loudest + frame))
      loudest = from;
  }
  return {double(loudest) / sampleRate, note.Level(loudest, loudest + frame) - note.Level(Frames(0.4), Frames(0.5))};
}

TEST_F(DefaultSoundFontAsPlayedTest, CatMeowsAndSwanSwellsSlowerAndBrighter)
{
  constexpr int cat = 7;
  constexpr int swan = 9;
  const Stereo catNote = Play(cat, {60}, 0.6, defaultVolume);
  const Stereo swanNote = Play(swan, {60}, 0.6, defaultVolume);
  // From a closed "m" the vowel opens, then closes again.
  EXPECT_GE(Openness(catNote.Mono(), 0.12, 0.2) - Openness(catNote.Mono(), 0, 0.04), 8);
  EXPECT_GE(Openness(catNote.Mono(), 0.12, 0.2) - Openness(catNote.Mono(), 0.4, 0.5), 6);
  EXPECT_GE(PeakAndFall(swanNote).first - PeakAndFall(catNote).first, 0.06);
  EXPECT_GE(CentroidHz(swanNote.Mono(), Frames(0.3), Frames(0.3), sampleRate),
            1.3 * CentroidHz(catNote.Mono(), Frames(0.3), Frames(0.3), sampleRate));
}

TEST_F(DefaultSoundFontAsPlayedTest, DogBarksAndPigGrunts)
{
  constexpr int dog = 6;
  constexpr int pig = 8;
  const Stereo dogNote = Play(dog, {60}, 0.6, defaultVolume);
  const Stereo pigNote = Play(pig, {60}, 0.6, defaultVolume);
  // Both are short.
  EXPECT_GE(PeakAndFall(dogNote).second, 20);
  EXPECT_GE(PeakAndFall(pigNote).second, 20);
  // The bark: a noisy burst whose filter falls.
  EXPECT_GE(Openness(dogNote.Mono(), 0, 0.04) - Openness(dogNote.Mono(), 0.15, 0.25), 10);
  // The grunt falls from above the note into it.
  const double startHz =
      StrongestHz(WindowedSpectrum(pigNote.Mono(), 0, 2048, 65536), KeyHz(58), KeyHz(66), sampleRate);
  EXPECT_GE(1200 * std::log2(startHz / KeyHz(60)), 100);
}

}
