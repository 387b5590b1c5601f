#include "SampleSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// Below the samples' Nyquist frequency; a zone that plays its sample higher keeps its partials
// below the output's by as much.
constexpr double highestPartialAtRootHz = 15500;
// Samples the interpolator may read around the loop; they repeat the loop's start.
constexpr std::uint32_t loopGuard = 8;

// Fixed-seed generator, so every build writes the same bytes.
class NoiseSource {
public:
  explicit NoiseSource(std::uint32_t seed)
      : state(seed | 1)
  {
  }
  double Next()
  {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }

private:
  std::uint32_t state;
};

// Chamberlin state-variable band-pass.
class BandPass {
public:
  BandPass(double centerHz, double q, double sampleRate)
      : f(2 * std::sin(std::numbers::pi * std::min(centerHz, sampleRate / 6) / sampleRate))
      , damping(1 / std::max(q, 0.5))
  {
  }
  double Next(double input)
  {
    low += f * band;
    const double high = input - low - damping * band;
    band += f * high;
    return band;
  }

private:
  double f;
  double damping;
  double low = 0;
  double band = 0;
};

double KeyHz(int key)
{
  return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

}

SampleSynth::SampleSynth(const Timbre& timbre)
    : timbre(timbre)
{
}

double SampleSynth::FormantGain(double hz) const
{
  double gain = 1;
  for (const Timbre::Formant& formant : timbre.Formants) {
    const double distance = (hz - formant.CenterHz) / formant.WidthHz;
    gain += formant.Gain * std::exp(-distance * distance);
  }
  return gain;
}

SampleSynth::Signal SampleSynth::RenderUnscaled(const Root& root) const
{
  const int rootKey = root.Key;
  const double highestPartialHz = highestPartialAtRootHz / std::pow(2.0, std::max(0, root.HighestKey - rootKey) / 12.0);
  const double rate = SampleRate;
  const double wantedHz = KeyHz(rootKey);
  double cycles = std::max(1.0, std::round(timbre.LoopSeconds * wantedHz));
  // A detuned copy must differ by at least one whole cycle per loop, or it would not beat at
  // all; the loop grows until the smallest detuning fits.
  for (const Timbre::Partial& partial : timbre.Steady) {
    if (partial.DetuneCents != 0)
      cycles = std::max(cycles, std::round(1 / (std::pow(2.0, std::abs(partial.DetuneCents) / 1200) - 1)));
    if (partial.DetuneHz != 0)
      cycles = std::max(cycles, std::round(wantedHz / std::abs(partial.DetuneHz)));
  }
  const auto loopLength = static_cast<std::uint32_t>(std::round(cycles * rate / wantedHz));
  const double fundamental = cycles * rate / loopLength;
  const auto onsetLength = std::max<std::uint32_t>(loopGuard, static_cast<std::uint32_t>(timbre.OnsetSeconds * rate));
  const std::uint32_t length = onsetLength + loopLength + loopGuard;

  std::vector<double> signal(length, 0.0);
  struct Line {
    double Cycles;  // per loop
    double Amplitude;
    double Phase;
  };
  std::vector<Line> lines;
  for (const Timbre::Partial& partial : timbre.Steady) {
    const double partialCycles = std::round(partial.Ratio * cycles * std::pow(2.0, partial.DetuneCents / 1200) +
                                            partial.DetuneHz * loopLength / rate);
    const double hz = partialCycles * rate / loopLength;
    if (partialCycles >= 1 && hz <= highestPartialHz)
      lines.push_back({partialCycles, partial.Amplitude * FormantGain(hz), partial.Phase});
  }
  if (timbre.SpreadPhases) {
    // Schroeder's phases for an uneven spectrum: each partial's phase turns by the power below
    // it, weighted by the distance in harmonics; the sum comes out flat-topped.
    double power = 0;
    for (const Line& line : lines)
      power += line.Amplitude * line.Amplitude;
    for (Line& line : lines) {
      line.Phase = 0;
      for (const Line& lower : lines) {
        if (lower.Cycles < line.Cycles)
          line.Phase -=
              2 * std::numbers::pi * (line.Cycles - lower.Cycles) / cycles * lower.Amplitude * lower.Amplitude / power;
      }
    }
  }
  if (timbre.Air.Amplitude > 0) {
    NoiseSource phases(0x85EBCA6Bu ^ static_cast<std::uint32_t>(rootKey) * 2654435761u);
    const double width = timbre.Air.CenterHz / timbre.Air.Q;
    const std::size_t first = lines.size();
    double power = 0;
    for (double lineCycles = 1; lineCycles * rate / loopLength < highestPartialHz; ++lineCycles) {
      const double distance = (lineCycles * rate / loopLength - timbre.Air.CenterHz) / width;
      if (std::abs(distance) > 3)
        continue;
      lines.push_back({lineCycles, std::exp(-distance * distance), std::numbers::pi * phases.Next()});
      power += lines.back().Amplitude * lines.back().Amplitude;
    }
    for (std::size_t i = first; i < lines.size(); ++i)
      lines[i].Amplitude *= timbre.Air.Amplitude / std::sqrt(power);
  }
  for (const Line& line : lines) {
    for (std::uint32_t i = 0; i < length; ++i) {
      // Reduced modulo the loop so the phase stays exact however long the sample is.
      const double position =
          static_cast<double>((static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(line.Cycles)) % loopLength);
      signal[i] += line.Amplitude * std::sin(2 * std::numbers::pi * position / loopLength + line.Phase);
    }
  }

  // The onset fades out completely before the loop starts.
  const auto taper = [&](std::uint32_t i) {
    const double x = static_cast<double>(i) / onsetLength;
    return x < 0.6 ? 1.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * (x - 0.6) / 0.4);
  };
  for (const Timbre::Partial& partial : timbre.Onset) {
    const double hz = partial.Ratio * fundamental;
    if (hz > highestPartialHz)
      continue;
    const double amplitude = partial.Amplitude * FormantGain(hz);
    for (std::uint32_t i = 0; i < onsetLength; ++i) {
      const double t = i / rate;
      signal[i] +=
          amplitude * std::exp(-t / partial.Decay) * taper(i) * std::sin(2 * std::numbers::pi * hz * t + partial.Phase);
    }
  }
  if (timbre.Breath.Amplitude > 0) {
    NoiseSource noise(0x9E3779B9u ^ static_cast<std::uint32_t>(rootKey) * 2654435761u);
    BandPass filter(timbre.Breath.CenterHz, timbre.Breath.Q, rate);
    for (std::uint32_t i = 0; i < onsetLength; ++i) {
      const double t = i / rate;
      signal[i] += timbre.Breath.Amplitude * std::exp(-t / timbre.Breath.Decay) * taper(i) * filter.Next(noise.Next());
    }
  }

  Signal result;
  result.Header.Name = timbre.Name + std::to_string(rootKey);
  result.Header.SampleRate = SampleRate;
  result.Header.RootKey = static_cast<std::uint8_t>(rootKey);
  result.Header.LoopStart = onsetLength;
  result.Header.LoopEnd = onsetLength + loopLength;
  result.Values = std::move(signal);
  return result;
}

std::vector<SoundFontWriter::Sample> SampleSynth::Render(const std::vector<Root>& roots) const
{
  // Formants fixed in frequency favour some keys; equal loops keep every zone equally loud.
  std::vector<Signal> signals;
  double peak = 0;
  for (const Root& root : roots) {
    signals.push_back(RenderUnscaled(root));
    Signal& signal = signals.back();
    double power = 0;
    for (std::uint32_t i = signal.Header.LoopStart; i < signal.Header.LoopEnd; ++i)
      power += signal.Values[i] * signal.Values[i];
    const double loopRms = std::sqrt(power / (signal.Header.LoopEnd - signal.Header.LoopStart));
    for (double& value : signal.Values) {
      value /= loopRms > 0 ? loopRms : 1;
      peak = std::max(peak, std::abs(value));
    }
  }
  const double scale = peak > 0 ? 0.9 * 32767 / peak : 0;
  std::vector<SoundFontWriter::Sample> samples;
  for (Signal& signal : signals) {
    for (double value : signal.Values)
      signal.Header.Frames.push_back(static_cast<std::int16_t>(std::round(value * scale)));
    samples.push_back(std::move(signal.Header));
  }
  return samples;
}
