#include "DefaultSoundFont.h"

#include "SampleSynth.h"
#include "SoundFontWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Partials = std::vector<Timbre::Partial>;
using Gen = SoundFontWriter::Generator;
using Oper = SoundFontWriter::Oper;

constexpr double halfPi = std::numbers::pi / 2;

// The column volumes 1 to 16 play velocities 5 to 90, and the library's default curve takes
// 960 cB times the concave curve off them: 28 dB at the default volume 8, 50 dB from the softest
// column to the loudest. Our own curve, for our presets only, takes 13 dB off volume 8 and 3 dB
// off volume 16: three eighths of the concave curve keep the low steps apart, and a little
// falling linearly with velocity keeps the upper steps, which the concave curve flattens,
// audible. The library's default also closes the filter from velocity 64 up, which made loud
// notes duller and the upper volume steps flat; ours keeps the timbre at every volume.
constexpr std::int16_t concaveVelocityCb = 360;
constexpr std::int16_t linearVelocityCb = 42;

// The keys the staff can place.
constexpr int lowestStaffKey = 44;
constexpr int highestStaffKey = 73;

// Harmonics 1..count with amplitude 1 / h^slope; odd only when asked.
Partials Harmonics(int count, double slope, bool oddOnly = false, double detuneCents = 0)
{
  Partials partials;
  for (int h = 1; h <= count; ++h) {
    if (oddOnly && h % 2 == 0)
      continue;
    partials.push_back({.Ratio = double(h), .Amplitude = 1 / std::pow(h, slope), .DetuneCents = detuneCents});
  }
  return partials;
}

// A pulse wave of the given duty cycle, as a cosine series.
Partials Pulse(double duty, int count)
{
  Partials partials;
  for (int h = 1; h <= count; ++h)
    partials.push_back({.Ratio = double(h), .Amplitude = std::sin(std::numbers::pi * h * duty) / h, .Phase = halfPi});
  return partials;
}

// A copy that beats against the partials at the same rate on every key, so the first moments of
// a note sound alike on every key.
Partials BeatingCopy(Partials partials, double hz)
{
  for (Timbre::Partial& partial : partials)
    partial.DetuneHz = hz;
  return partials;
}

Partials Join(Partials first, const Partials& second, double secondGain)
{
  for (Timbre::Partial partial : second) {
    partial.Amplitude *= secondGain;
    first.push_back(partial);
  }
  return first;
}

Partials Transposed(Partials partials, double ratio)
{
  for (Timbre::Partial& partial : partials)
    partial.Ratio *= ratio;
  return partials;
}

std::vector<Timbre> MakeTimbres()
{
  std::vector<Timbre> timbres(19);

  Timbre& tumbo = timbres[0];  // square lead, the hero's voice
  tumbo.Name = "Tumbo";
  tumbo.AttenuationCb = 142;
  tumbo.Steady = Harmonics(60, 1.1, true);
  tumbo.Volume = {.Attack = 0.004, .Decay = 3.0, .Sustain = 0, .Release = 0.12};
  tumbo.FilterCents = 12500;
  tumbo.Modulation = {.Decay = 0.25, .Sustain = 0};
  tumbo.ModEnvToFilter = 1000;
  tumbo.VibratoDelay = 0.3;
  tumbo.VibratoHz = 5.5;
  tumbo.VibratoCents = 12;

  Timbre& fennic = timbres[1];  // plucked string
  fennic.Name = "Fennic";
  fennic.AttenuationCb = 0;
  fennic.SpreadPhases = true;
  fennic.OnsetSeconds = 0.03;
  fennic.Steady = Harmonics(60, 1.2);
  fennic.Breath = {.Amplitude = 0.8, .Decay = 0.006, .CenterHz = 3000, .Q = 0.8};
  fennic.Volume = {.Attack = 0.001, .Decay = 1.8, .Sustain = 0, .Release = 0.2};
  fennic.Modulation = {.Decay = 0.5, .Sustain = 0};
  fennic.FilterCents = 11000;
  fennic.ModEnvToFilter = 3000;
  fennic.KeyToVolumeDecay = 20;

  Timbre& dorli = timbres[2];  // music box
  dorli.Name = "Dorli";
  dorli.AttenuationCb = 0;
  dorli.OnsetSeconds = 0.12;
  // A tine's bending modes ring on with the fundamental.
  dorli.Steady = {{.Ratio = 1, .Amplitude = 1},
                  {.Ratio = 2, .Amplitude = 0.15},
                  {.Ratio = 6.27, .Amplitude = 0.55},
                  {.Ratio = 17.55, .Amplitude = 0.25}};
  dorli.Onset = {{.Ratio = 6.27, .Amplitude = 0.5, .Decay = 0.05}, {.Ratio = 34.4, .Amplitude = 0.3, .Decay = 0.025}};
  dorli.Breath = {.Amplitude = 0.3, .Decay = 0.003, .CenterHz = 6000, .Q = 1};
  dorli.Volume = {.Attack = 0.001, .Decay = 2.5, .Sustain = 0, .Release = 0.3};
  dorli.KeyToVolumeDecay = 15;
  dorli.ReverbPermille = 100;

  Timbre& star = timbres[3];  // shimmering glockenspiel with a long ring
  star.Name = "Star";
  star.SpreadPhases = true;
  star.AttenuationCb = 0;
  // A bar's modes, the upper ones ringing as long as the fundamental.
  star.Steady = {{.Ratio = 1, .Amplitude = 1},        {.Ratio = 1, .Amplitude = 0.25, .DetuneHz = 1.2},
                 {.Ratio = 2.76, .Amplitude = 0.7},   {.Ratio = 5.40, .Amplitude = 0.9},
                 {.Ratio = 8.93, .Amplitude = 0.7},   {.Ratio = 13.34, .Amplitude = 0.45},
                 {.Ratio = 18.64, .Amplitude = 0.25}, {.Ratio = 38.5, .Amplitude = 0.12}};
  star.Breath = {.Amplitude = 0.3, .Decay = 0.004, .CenterHz = 11000, .Q = 1};
  star.Volume = {.Attack = 0.001, .Decay = 4.0, .Sustain = 0, .Release = 0.6};
  star.ReverbPermille = 100;

  Timbre& flower = timbres[4];  // breathy flute
  flower.Name = "Flower";
  flower.AttenuationCb = 30;
  flower.OnsetSeconds = 0.08;
  flower.Steady = {{.Ratio = 1, .Amplitude = 1},
                   {.Ratio = 2, .Amplitude = 0.35},
                   {.Ratio = 3, .Amplitude = 0.15},
                   {.Ratio = 4, .Amplitude = 0.06}};
  flower.Breath = {.Amplitude = 0.35, .Decay = 0.05, .CenterHz = 2500, .Q = 1.5};
  flower.Air = {.Amplitude = 0.07, .CenterHz = 6000, .Q = 1.2};
  flower.Volume = {.Attack = 0.05, .Decay = 3.5, .Sustain = 0, .Release = 0.1};
  flower.VibratoDelay = 0.25;
  flower.VibratoHz = 5;
  flower.VibratoCents = 14;

  Timbre& pocketo = timbres[5];  // narrow pulse, chip-tune style, with a blip at the start
  pocketo.Name = "Pocketo";
  pocketo.SpreadPhases = true;
  pocketo.Steady = Pulse(0.25, 60);
  pocketo.Onset = {{.Ratio = 2, .Amplitude = 0.4, .Decay = 0.01}};
  pocketo.Volume = {.Attack = 0.002, .Decay = 2.5, .Sustain = 0, .Release = 0.08};

  Timbre& dog = timbres[6];  // bark: a short noisy burst whose filter falls
  dog.Name = "Dog";
  dog.SpreadPhases = true;
  dog.OnsetSeconds = 0.08;
  // Voices with formants have a sample for every staff key; short loops keep the file small.
  dog.LoopSeconds = 0.06;
  dog.Steady = Harmonics(40, 1);
  dog.Formants = {{600, 200, 5}, {1400, 300, 3}};
  dog.Breath = {.Amplitude = 2, .Decay = 0.05, .CenterHz = 2500, .Q = 0.7};
  dog.Volume = {.Attack = 0.003, .Hold = 0.12, .Decay = 1.0, .Sustain = 0, .Release = 0.08};
  dog.Modulation = {.Attack = 0.002, .Decay = 0.15, .Sustain = 0};
  dog.FilterCents = 7800;
  dog.ModEnvToFilter = 4800;
  dog.FilterQ = 20;

  Timbre& cat = timbres[7];  // meow: from a closed "m" the vowel opens, then closes to "ow"
  cat.Name = "Cat";
  cat.SpreadPhases = true;
  cat.LoopSeconds = 0.06;
  cat.Steady = Harmonics(40, 1.2);
  cat.Formants = {{900, 300, 2}, {2500, 500, 1.5}};
  cat.Volume = {.Attack = 0.03, .Decay = 2.5, .Sustain = 0, .Release = 0.2};
  cat.Modulation = {.Delay = 0.06, .Attack = 0.1, .Hold = 0.04, .Decay = 0.35, .Sustain = 0};
  cat.FilterCents = 7800;
  cat.ModEnvToFilter = 4000;
  cat.FilterQ = 0;
  cat.VibratoHz = 6;
  cat.VibratoCents = 10;

  Timbre& pig = timbres[8];  // grunt: short, nasal, falling from above the note into it
  pig.Name = "Pig";
  pig.SpreadPhases = true;
  pig.LoopSeconds = 0.06;
  pig.Steady = Pulse(0.2, 40);
  pig.Formants = {{1000, 200, 5}, {2400, 300, 2}};
  pig.Volume = {.Attack = 0.008, .Hold = 0.14, .Decay = 1.0, .Sustain = 0, .Release = 0.06};
  pig.Modulation = {.Attack = 0.001, .Decay = 0.06, .Sustain = 0};
  pig.FilterCents = 9300;
  pig.ModEnvToFilter = 2000;
  pig.ModEnvToPitch = 400;
  pig.FilterQ = 60;
  pig.WobbleHz = 18;
  pig.WobbleToVolume = 40;

  Timbre& swan = timbres[9];  // brass with a swelling brightness
  swan.Name = "Swan";
  swan.SpreadPhases = true;
  swan.LoopSeconds = 0.06;
  swan.Steady = Harmonics(40, 1);
  swan.Formants = {{1300, 500, 3}};
  swan.Volume = {.Attack = 0.16, .Decay = 3.0, .Sustain = 0, .Release = 0.15};
  swan.Modulation = {.Attack = 0.3, .Decay = 0.8, .Sustain = 0.6};
  swan.FilterCents = 7000;
  swan.ModEnvToFilter = 5000;
  swan.FilterQ = 0;
  swan.VibratoDelay = 0.35;
  swan.VibratoHz = 5;
  swan.VibratoCents = 15;

  Timbre& face = timbres[10];  // drawbar organ with key click
  face.Name = "Face";
  face.AttenuationCb = 10;
  face.OnsetSeconds = 0.01;
  face.Steady = {{.Ratio = 1, .Amplitude = 1},   {.Ratio = 2, .Amplitude = 0.7},  {.Ratio = 3, .Amplitude = 0.5},
                 {.Ratio = 4, .Amplitude = 0.4}, {.Ratio = 6, .Amplitude = 0.25}, {.Ratio = 8, .Amplitude = 0.25}};
  face.Breath = {.Amplitude = 0.2, .Decay = 0.003, .CenterHz = 3000, .Q = 1};
  face.Volume = {.Attack = 0.005, .Decay = 3.0, .Sustain = 0, .Release = 0.06};
  face.WobbleHz = 6.5;
  face.WobbleToVolume = 20;

  Timbre& plane = timbres[11];  // two detuned saws
  plane.Name = "Plane";
  plane.AttenuationCb = 0;
  plane.SpreadPhases = true;
  plane.Steady = Join(Harmonics(60, 0.55), Harmonics(60, 0.55, false, 12), 0.8);
  plane.Volume = {.Attack = 0.005, .Decay = 3.0, .Sustain = 0, .Release = 0.15};
  plane.FilterCents = 13500;
  plane.VibratoDelay = 0.2;
  plane.VibratoHz = 6;
  plane.VibratoCents = 10;

  Timbre& boat = timbres[12];  // marimba
  boat.Name = "Boat";
  boat.AttenuationCb = 0;
  boat.OnsetSeconds = 0.1;
  boat.Steady = {{.Ratio = 1, .Amplitude = 1}, {.Ratio = 3, .Amplitude = 0.45}, {.Ratio = 4, .Amplitude = 0.2}};
  boat.Onset = {{.Ratio = 4, .Amplitude = 0.35, .Decay = 0.04}, {.Ratio = 10, .Amplitude = 0.2, .Decay = 0.015}};
  boat.Breath = {.Amplitude = 0.4, .Decay = 0.005, .CenterHz = 800, .Q = 1};
  boat.Volume = {.Attack = 0.001, .Decay = 1.5, .Sustain = 0, .Release = 0.25};
  boat.KeyToVolumeDecay = 25;

  Timbre& car = timbres[13];  // two-tone horn honk
  car.Name = "Car";
  car.AttenuationCb = 0;
  car.SpreadPhases = true;
  car.LoopSeconds = 0.06;
  // A pure major third: both tones share one period, so their phases can be spread together.
  car.Steady = Join(Pulse(0.35, 16), Transposed(Pulse(0.35, 16), 1.25), 0.45);
  car.Formants = {{2000, 500, 2}};
  car.Volume = {.Attack = 0.01, .Hold = 0.15, .Decay = 1.5, .Sustain = 0, .Release = 0.05};
  car.FilterCents = 10500;
  car.FilterQ = 30;

  Timbre& heart = timbres[14];  // electric piano
  heart.Name = "Heart";
  heart.AttenuationCb = 0;
  heart.OnsetSeconds = 0.25;
  // The tine's bell partial rings on over a nearly pure fundamental.
  heart.Steady = {{.Ratio = 1, .Amplitude = 1},
                  {.Ratio = 2, .Amplitude = 0.08},
                  {.Ratio = 7, .Amplitude = 0.35},
                  {.Ratio = 14, .Amplitude = 0.1}};
  heart.Onset = {{.Ratio = 1, .Amplitude = 0.4, .Decay = 0.08},
                 {.Ratio = 4, .Amplitude = 0.3, .Decay = 0.05},
                 {.Ratio = 14, .Amplitude = 0.3, .Decay = 0.012}};
  heart.Volume = {.Attack = 0.002, .Decay = 3.5, .Sustain = 0, .Release = 0.3};
  heart.WobbleHz = 4.5;
  heart.WobbleToVolume = 30;

  Timbre& coin = timbres[15];  // coin: a fourth below, then the note
  coin.Name = "Coin";
  coin.AttenuationCb = 100;
  coin.Steady = Harmonics(40, 1, true);
  coin.Volume = {.Attack = 0.001, .Hold = 0.05, .Decay = 1.2, .Sustain = 0, .Release = 0.1};
  coin.Modulation = {.Attack = 0.001, .Hold = 0.045, .Decay = 0.001, .Sustain = 0};
  coin.ModEnvToPitch = -500;

  Timbre& plant = timbres[16];  // woody reed
  plant.Name = "Plant";
  plant.AttenuationCb = 12;
  plant.OnsetSeconds = 0.05;
  plant.Steady = {{.Ratio = 1, .Amplitude = 1},    {.Ratio = 2, .Amplitude = 0.1}, {.Ratio = 3, .Amplitude = 0.75},
                  {.Ratio = 4, .Amplitude = 0.08}, {.Ratio = 5, .Amplitude = 0.5}, {.Ratio = 7, .Amplitude = 0.3},
                  {.Ratio = 9, .Amplitude = 0.2}};
  plant.Breath = {.Amplitude = 0.15, .Decay = 0.04, .CenterHz = 1500, .Q = 1};
  plant.Volume = {.Attack = 0.03, .Decay = 3.0, .Sustain = 0, .Release = 0.08};
  plant.FilterCents = 10000;
  plant.VibratoDelay = 0.4;
  plant.VibratoHz = 4.5;
  plant.VibratoCents = 8;

  Timbre& maskel = timbres[17];  // steel drum
  maskel.Name = "Maskel";
  maskel.AttenuationCb = 0;
  maskel.OnsetSeconds = 0.06;
  maskel.Steady = {{.Ratio = 1, .Amplitude = 1},
                   {.Ratio = 2, .Amplitude = 0.7},
                   {.Ratio = 3, .Amplitude = 0.35},
                   {.Ratio = 4, .Amplitude = 0.12}};
  maskel.Onset = {{.Ratio = 5.1, .Amplitude = 0.25, .Decay = 0.03}};
  maskel.Breath = {.Amplitude = 0.15, .Decay = 0.004, .CenterHz = 2500, .Q = 1};
  maskel.Volume = {.Attack = 0.002, .Decay = 2.0, .Sustain = 0, .Release = 0.2};
  maskel.Modulation = {.Attack = 0.02, .Decay = 0.3, .Sustain = 0};
  maskel.FilterCents = 9500;
  maskel.ModEnvToFilter = 2000;

  Timbre& ghost = timbres[18];  // soft, slow, wavering pad
  ghost.Name = "Ghost";
  ghost.AttenuationCb = 30;
  const Partials ghostVoice = {
      {.Ratio = 1, .Amplitude = 1}, {.Ratio = 2, .Amplitude = 0.6}, {.Ratio = 3, .Amplitude = 0.25}};
  ghost.Steady = Join(ghostVoice, BeatingCopy(ghostVoice, 1.2), 0.5);
  ghost.Volume = {.Attack = 0.12, .Decay = 4.0, .Sustain = 0, .Release = 0.5};
  ghost.FilterCents = 9000;
  ghost.VibratoDelay = 0.2;
  ghost.VibratoHz = 4;
  ghost.VibratoCents = 20;
  ghost.ReverbPermille = 300;

  return timbres;
}

int TimeCents(double seconds)
{
  return seconds <= 0.001 ? -12000 : static_cast<int>(std::round(1200 * std::log2(seconds)));
}

int FrequencyCents(double hz)
{
  return static_cast<int>(std::round(1200 * std::log2(hz / 8.176)));
}

// Sustain level to the volume envelope's attenuation in centibels.
int VolumeSustain(double level)
{
  return level <= 0 ? 1440 : static_cast<int>(std::round(-200 * std::log10(level)));
}

void AddEnvelope(SoundFontWriter::Zone& zone, const Timbre::Envelope& envelope, std::uint16_t first, int sustain)
{
  zone.Generators.push_back(Gen::Value(first, TimeCents(envelope.Delay)));
  zone.Generators.push_back(Gen::Value(first + 1, TimeCents(envelope.Attack)));
  zone.Generators.push_back(Gen::Value(first + 2, TimeCents(envelope.Hold)));
  zone.Generators.push_back(Gen::Value(first + 3, TimeCents(envelope.Decay)));
  zone.Generators.push_back(Gen::Value(first + 4, sustain));
  zone.Generators.push_back(Gen::Value(first + 5, TimeCents(envelope.Release)));
}

// What every zone of the instrument shares.
SoundFontWriter::Zone GlobalZone(const Timbre& timbre)
{
  SoundFontWriter::Zone zone;
  AddEnvelope(zone, timbre.Volume, Oper::DelayVolEnv, VolumeSustain(timbre.Volume.Sustain));
  AddEnvelope(zone, timbre.Modulation, Oper::DelayModEnv,
              static_cast<int>(std::round(1000 * (1 - timbre.Modulation.Sustain))));
  zone.Generators.push_back(Gen::Value(Oper::KeynumToVolEnvDecay, timbre.KeyToVolumeDecay));
  zone.Generators.push_back(Gen::Value(Oper::InitialFilterFc, timbre.FilterCents));
  zone.Generators.push_back(Gen::Value(Oper::InitialFilterQ, timbre.FilterQ));
  zone.Generators.push_back(Gen::Value(Oper::ModEnvToFilterFc, timbre.ModEnvToFilter));
  zone.Generators.push_back(Gen::Value(Oper::ModEnvToPitch, timbre.ModEnvToPitch));
  zone.Generators.push_back(Gen::Value(Oper::DelayVibLfo, TimeCents(timbre.VibratoDelay)));
  zone.Generators.push_back(Gen::Value(Oper::FreqVibLfo, FrequencyCents(timbre.VibratoHz)));
  zone.Generators.push_back(Gen::Value(Oper::VibLfoToPitch, timbre.VibratoCents));
  zone.Generators.push_back(Gen::Value(Oper::FreqModLfo, FrequencyCents(timbre.WobbleHz)));
  zone.Generators.push_back(Gen::Value(Oper::ModLfoToPitch, timbre.WobbleToPitch));
  zone.Generators.push_back(Gen::Value(Oper::ModLfoToFilterFc, timbre.WobbleToFilter));
  zone.Generators.push_back(Gen::Value(Oper::ModLfoToVolume, timbre.WobbleToVolume));
  zone.Generators.push_back(Gen::Value(Oper::InitialAttenuation, timbre.AttenuationCb));
  zone.Generators.push_back(Gen::Value(Oper::ReverbEffectsSend, timbre.ReverbPermille));
  zone.Generators.push_back(Gen::Value(Oper::SampleModes, 1));
  // The first and the last replace the library's defaults; the second comes on top of them.
  zone.Modulators.push_back({.Source = SoundFontWriter::VelocityNegativeConcave,
                             .Destination = Oper::InitialAttenuation,
                             .Amount = concaveVelocityCb});
  zone.Modulators.push_back({.Source = SoundFontWriter::VelocityNegativeLinear,
                             .Destination = Oper::InitialAttenuation,
                             .Amount = linearVelocityCb});
  zone.Modulators.push_back({.Source = SoundFontWriter::VelocityNegativeLinear,
                             .Destination = Oper::InitialFilterFc,
                             .Amount = 0,
                             .AmountSource = SoundFontWriter::VelocitySwitch});
  return zone;
}

struct KeySplit {
  int Low;
  int High;
  int Root;
};

// Each sample serves the keys around its root, so no key is shifted by more than half an octave.
// A transposed sample would carry its formants along, and they would jump back at the next
// sample; voices with formants get a sample for every staff key instead.
std::vector<KeySplit> KeySplits(const Timbre& timbre)
{
  if (timbre.Formants.empty())
    return {{0, 55, 50}, {56, 65, 61}, {66, 127, 70}};
  std::vector<KeySplit> splits;
  for (int key = lowestStaffKey; key <= highestStaffKey; ++key)
    splits.push_back({key == lowestStaffKey ? 0 : key, key == highestStaffKey ? 127 : key, key});
  return splits;
}

}

std::vector<std::uint8_t> DefaultSoundFont::Bytes()
{
  SoundFontWriter writer("TumboOriginal");
  const std::vector<Timbre> timbres = MakeTimbres();
  for (std::size_t program = 0; program < timbres.size(); ++program) {
    const Timbre& timbre = timbres[program];
    SoundFontWriter::Instrument instrument{timbre.Name, {GlobalZone(timbre)}};
    const std::vector<KeySplit> splits = KeySplits(timbre);
    std::vector<SampleSynth::Root> roots;
    for (const KeySplit& split : splits)
      roots.push_back({split.Root, std::min(split.High, highestStaffKey)});
    std::vector<SoundFontWriter::Sample> samples = SampleSynth(timbre).Render(roots);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const int sample = writer.AddSample(std::move(samples[i]));
      instrument.Zones.push_back(
          {Gen::Range(Oper::KeyRange, splits[i].Low, splits[i].High), Gen::Value(Oper::SampleId, sample)});
    }
    const int index = writer.AddInstrument(std::move(instrument));
    writer.AddPreset({timbre.Name, 0, static_cast<std::uint16_t>(program), {{Gen::Value(Oper::InstrumentId, index)}}});
  }
  return writer.Bytes();
}
