#include "SignalAnalysis.h"
#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <fluidsynth.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Our generated SoundFonts, played through the real FluidSynth library, rendered offline.

namespace {

const QString defaultFont = QStringLiteral(QUAVORN_RESOURCES "/TumboOriginal.sf2");
const QString testFonts = QStringLiteral(QUAVORN_TEST_SOUNDFONTS);
constexpr int sampleRate = 44100;
constexpr int lowestStaffKey = 44;
constexpr int highestStaffKey = 73;
// The velocity of a column at the default volume 8.
constexpr int defaultVelocity = 26;

const char* const instrumentNames[19] = {"Tumbo", "Fennic", "Dorli", "Star",   "Flower", "Pocketo", "Dog",
                                         "Cat",   "Pig",    "Swan",  "Face",   "Plane",  "Boat",    "Car",
                                         "Heart", "Coin",   "Plant", "Maskel", "Ghost"};

// The library is opened at run time as the program does, never linked; the header's prototypes
// give the pointer types.
void* FluidHandle()
{
  static void* handle = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

template <typename Function>
Function Lookup(const char* name)
{
  void* symbol = FluidHandle() ? dlsym(FluidHandle(), name) : nullptr;
  if (!symbol)
    throw std::runtime_error(std::string("missing FluidSynth function ") + name);
  return reinterpret_cast<Function>(symbol);
}

#define FLUID(function) Lookup<decltype(&function)>(#function)

// One synthesizer without an audio driver, at the program's gain; effects off so the rendering is
// the presets' own sound.
class OfflineSynth {
public:
  OfflineSynth()
      : settings(FLUID(new_fluid_settings)())
  {
    FLUID(fluid_settings_setint)(settings, "synth.reverb.active", 0);
    FLUID(fluid_settings_setint)(settings, "synth.chorus.active", 0);
    FLUID(fluid_settings_setnum)(settings, "synth.sample-rate", sampleRate);
    FLUID(fluid_settings_setnum)(settings, "synth.gain", 0.6);
    synth = FLUID(new_fluid_synth)(settings);
  }
  ~OfflineSynth()
  {
    FLUID(delete_fluid_synth)(synth);
    FLUID(delete_fluid_settings)(settings);
  }
  OfflineSynth(const OfflineSynth&) = delete;
  OfflineSynth& operator=(const OfflineSynth&) = delete;

  int Load(const QString& path) { return FLUID(fluid_synth_sfload)(synth, path.toUtf8().constData(), 0); }

  std::string PresetName(int fontId, int bank, int program)
  {
    fluid_sfont_t* font = FLUID(fluid_synth_get_sfont_by_id)(synth, fontId);
    fluid_preset_t* preset = font ? FLUID(fluid_sfont_get_preset)(font, bank, program) : nullptr;
    return preset ? FLUID(fluid_preset_get_name)(preset) : "";
  }

  void Select(int fontId, int bank, int program)
  {
    ASSERT_EQ(FLUID(fluid_synth_program_select)(synth, 0, fontId, bank, program), FLUID_OK);
  }
  void NoteOn(int key, int velocity) { ASSERT_EQ(FLUID(fluid_synth_noteon)(synth, 0, key, velocity), FLUID_OK); }
  void NoteOff(int key) { FLUID(fluid_synth_noteoff)(synth, 0, key); }
  void Silence() { FLUID(fluid_synth_all_sounds_off)(synth, -1); }

  // The left channel of the next seconds.
  std::vector<float> Render(double seconds)
  {
    std::vector<float> left(static_cast<std::size_t>(seconds * sampleRate));
    std::vector<float> right(left.size());
    FLUID(fluid_synth_write_float)(synth, static_cast<int>(left.size()), left.data(), 0, 1, right.data(), 0, 1);
    return left;
  }

private:
  fluid_settings_t* settings;
  fluid_synth_t* synth = nullptr;
};

double Rms(const std::vector<float>& signal, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
  to = std::min(to, signal.size());
  double sum = 0;
  for (std::size_t i = from; i < to; ++i)
    sum += double(signal[i]) * signal[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double Db(double power)
{
  return std::max(-60.0, 10 * std::log10(std::max(power, 1e-12)));
}

// The strongest frequency within a semitone of the key's, refined between bins. The long window
// spans several vibrato cycles.
double PitchNear(const std::vector<float>& signal, std::size_t start, int key)
{
  return StrongestHz(WindowedSpectrum(signal, start, 32768), KeyHz(key - 1), KeyHz(key + 1), sampleRate);
}

// What a listener tells timbres apart by: the strength of each harmonic and of everything
// between them while the note sounds, and the loudness over time through attack, decay and
// release; all in dB relative to their own total, so neither pitch nor loudness counts.
struct Fingerprint {
  std::vector<double> Spectrum;
  std::vector<double> Envelope;

  static Fingerprint Of(const std::vector<float>& signal, int key)
  {
    Fingerprint print;
    constexpr std::size_t fftSize = 8192;
    const std::vector<std::complex<double>> data = WindowedSpectrum(signal, sampleRate / 10, fftSize);
    const double fundamental = KeyHz(key);
    double total = 0;
    for (std::size_t bin = 1; bin < fftSize / 2; ++bin)
      total += std::norm(data[bin]);
    double between = total;
    for (int harmonic = 1; harmonic <= 16; ++harmonic) {
      const double centre = harmonic * fundamental * fftSize / sampleRate;
      double power = 0;
      for (auto bin = static_cast<std::size_t>(centre * 0.97); bin <= static_cast<std::size_t>(centre * 1.03) + 1;
           ++bin)
        power += std::norm(data[bin]);
      print.Spectrum.push_back(Db(power / total));
      between -= power;
    }
    print.Spectrum.push_back(Db(std::max(between, 0.0) / total));

    constexpr std::size_t frame = sampleRate / 40;
    double loudest = 0;
    for (std::size_t from = 0; from + frame <= signal.size(); from += frame) {
      print.Envelope.push_back(Rms(signal, from, from + frame));
      loudest = std::max(loudest, print.Envelope.back());
    }
    for (double& level : print.Envelope)
      level = Db(level * level / (loudest * loudest));
    return print;
  }

  static double MeanDifference(const std::vector<double>& a, const std::vector<double>& b)
  {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      sum += std::abs(a[i] - b[i]);
    return sum / double(a.size());
  }

  double DistanceTo(const Fingerprint& other) const
  {
    return MeanDifference(Spectrum, other.Spectrum) + MeanDifference(Envelope, other.Envelope);
  }
};

QByteArray Contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DefaultSoundFontTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_NE(FluidHandle(), nullptr) << "libfluidsynth.so.3 is not installed";
    fontId = synth.Load(defaultFont);
    ASSERT_GE(fontId, 0) << defaultFont.toStdString();
  }

  // The key held, then released for 0.4 s.
  std::vector<float> NoteAndRelease(int key, double held = 0.6)
  {
    synth.NoteOn(key, 90);
    std::vector<float> signal = synth.Render(held);
    synth.NoteOff(key);
    const std::vector<float> release = synth.Render(0.4);
    signal.insert(signal.end(), release.begin(), release.end());
    synth.Silence();
    return signal;
  }

  OfflineSynth synth;
  int fontId = -1;
};

TEST_F(DefaultSoundFontTest, HasOnePresetPerInstrumentInBankZeroNamedAfterIt)
{
  for (int program = 0; program < 19; ++program)
    EXPECT_EQ(synth.PresetName(fontId, 0, program), instrumentNames[program]) << "program " << program;
  EXPECT_EQ(synth.PresetName(fontId, 0, 19), "");
}

TEST_F(DefaultSoundFontTest, EveryStaffKeySoundsOnEveryPresetAndStopsAfterItsRelease)
{
  for (int program = 0; program < 19; ++program) {
    synth.Select(fontId, 0, program);
    for (int key = lowestStaffKey; key <= highestStaffKey; ++key) {
      synth.NoteOn(key, defaultVelocity);
      const double held = Rms(synth.Render(0.3));
      synth.NoteOff(key);
      synth.Render(2.0);
      const double released = Rms(synth.Render(0.1));
      EXPECT_GT(held, 5e-4) << instrumentNames[program] << " key " << key;
      EXPECT_LT(released, 1e-4) << instrumentNames[program] << " key " << key;
      synth.Silence();
    }
  }
}

TEST_F(DefaultSoundFontTest, EveryPresetPlaysInTune)
{
  // Past the coin's first tone, on keys in each sample's range. The slightly detuned copies that
  // make the chorus of Plane and the beats of Star and Ghost may pull the peak by their
  // detuning; anything further off is out of tune.
  const std::size_t settled = sampleRate * 35 / 100;
  for (int program = 0; program < 19; ++program) {
    synth.Select(fontId, 0, program);
    for (int key : {45, 60, 72}) {
      const double cents = 1200 * std::log2(PitchNear(NoteAndRelease(key, 1.2), settled, key) / KeyHz(key));
      EXPECT_NEAR(cents, 0, 15) << instrumentNames[program] << " key " << key;
    }
  }
}

TEST_F(DefaultSoundFontTest, TimbresArePairwiseDistinct)
{
  // Two keys a tone apart on one instrument set the scale of "alike"; every two instruments on
  // the same key must differ by more.
  constexpr double alike = 4.0;
  std::vector<Fingerprint> prints;
  for (int program = 0; program < 19; ++program) {
    synth.Select(fontId, 0, program);
    prints.push_back(Fingerprint::Of(NoteAndRelease(60), 60));
    const double selfDistance = prints.back().DistanceTo(Fingerprint::Of(NoteAndRelease(62), 62));
    EXPECT_LT(selfDistance, alike) << instrumentNames[program] << " changes its character within a tone";
  }
  for (int a = 0; a < 19; ++a) {
    for (int b = a + 1; b < 19; ++b) {
      const double distance = prints[a].DistanceTo(prints[b]);
      EXPECT_GT(distance, alike) << instrumentNames[a] << " and " << instrumentNames[b] << " sound alike";
    }
  }
}

TEST_F(DefaultSoundFontTest, OurVelocityCurveReplacesTheLibrarysWhileAnotherSoundFontKeepsIt)
{
  // From the default column volume (velocity 26) to the loudest (90) the library's curve rises
  // by 40 log10(90 / 26) dB; ours, which its own modulators give our presets, by about 10 dB.
  // Another SoundFont loaded beside ours keeps the library's curve.
  const int other = synth.Load(testFonts + "/Tiny.sf2");
  ASSERT_GE(other, 0);
  const auto rise = [&](int font, int program) {
    synth.Select(font, 0, program);
    double levels[2];
    for (int i = 0; i < 2; ++i) {
      synth.NoteOn(60, i == 0 ? defaultVelocity : 90);
      levels[i] = 20 * std::log10(Rms(synth.Render(0.3)));
      synth.Silence();
    }
    return levels[1] - levels[0];
  };
  EXPECT_NEAR(rise(other, 0), 40 * std::log10(90.0 / defaultVelocity), 1);
  for (int program = 0; program < 19; ++program)
    EXPECT_NEAR(rise(fontId, program), 10.2, 1.5) << instrumentNames[program];
}

TEST(DefaultSoundFontFile, IsSmallAndTheGeneratorWritesTheSameBytesEveryTime)
{
  const QByteArray built = Contents(defaultFont);
  EXPECT_GT(built.size(), 0);
  EXPECT_LT(built.size(), 2 * 1024 * 1024);

  const QStringList files = {"Tiny.sf2", "TwoBanks.sf2", "Truncated.sf2", "NotASoundFont.sf2"};
  TempFolder runs[2];
  for (TempFolder& run : runs) {
    QProcess generator;
    generator.start(QStringLiteral(QUAVORN_SOUNDFONT_GENERATOR), {run.Path(), run.Path()});
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
  }
  EXPECT_TRUE(Contents(runs[0].File("TumboOriginal.sf2")) == built);
  EXPECT_TRUE(Contents(runs[1].File("TumboOriginal.sf2")) == built);
  for (const QString& file : files) {
    EXPECT_TRUE(Contents(runs[0].File(file)) == Contents(runs[1].File(file))) << file.toStdString();
    EXPECT_TRUE(Contents(runs[0].File(file)) == Contents(testFonts + "/" + file)) << file.toStdString();
  }
}

TEST(TestSoundFonts, LoadOrAreRefusedAsIntended)
{
  ASSERT_NE(FluidHandle(), nullptr);
  OfflineSynth synth;
  const int tiny = synth.Load(testFonts + "/Tiny.sf2");
  ASSERT_GE(tiny, 0);
  EXPECT_EQ(synth.PresetName(tiny, 0, 0), "Tiny");
  synth.Select(tiny, 0, 0);
  synth.NoteOn(60, 100);
  EXPECT_GT(Rms(synth.Render(0.2)), 1e-2);

  const int twoBanks = synth.Load(testFonts + "/TwoBanks.sf2");
  ASSERT_GE(twoBanks, 0);
  EXPECT_EQ(synth.PresetName(twoBanks, 0, 0), "Bank Zero Sine");
  EXPECT_EQ(synth.PresetName(twoBanks, 1, 0), "Bank One Square");

  EXPECT_EQ(synth.Load(testFonts + "/Truncated.sf2"), FLUID_FAILED);
  EXPECT_EQ(synth.Load(testFonts + "/NotASoundFont.sf2"), FLUID_FAILED);
}

}
