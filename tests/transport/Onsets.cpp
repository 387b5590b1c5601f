#include "Onsets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

std::ptrdiff_t SampleAt(double ms, double sampleRate)
{
  return static_cast<std::ptrdiff_t>(std::lround(ms * sampleRate / 1000));
}

}

std::vector<double> Onsets::Rough(const std::vector<float>& samples, double sampleRate)
{
  float peak = 0;
  for (const float sample : samples)
    peak = std::max(peak, std::fabs(sample));
  // The level is the largest sample of the last 2 ms, so a waveform's own zero crossings do not
  // count as quiet.
  const auto span = static_cast<std::size_t>(SampleAt(2, sampleRate));
  const auto before = static_cast<std::size_t>(SampleAt(10, sampleRate));
  std::vector<float> level(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    for (std::size_t j = i >= span ? i - span : 0; j <= i; ++j)
      level[i] = std::max(level[i], std::fabs(samples[j]));
  std::vector<double> onsets;
  for (std::size_t i = before; i < samples.size(); ++i) {
    const double at = static_cast<double>(i) * 1000 / sampleRate;
    if (!onsets.empty() && at - onsets.back() < 50)
      continue;
    if (std::fabs(samples[i]) > peak / 10 && std::fabs(samples[i]) > 4 * level[i - before])
      onsets.push_back(at);
  }
  return onsets;
}

std::vector<double> Onsets::Aligned(const std::vector<float>& samples, double sampleRate)
{
  // The same key at the same velocity starts with the same waveform every time; matching it
  // is not moved by the tail of the note before, as a threshold is.
  const auto rough = Rough(samples, sampleRate);
  if (rough.empty())
    return rough;
  const std::ptrdiff_t lead = SampleAt(1, sampleRate), length = SampleAt(10, sampleRate),
                       reach = SampleAt(5, sampleRate);
  const std::ptrdiff_t first = SampleAt(rough[0], sampleRate) - lead;
  const auto size = static_cast<std::ptrdiff_t>(samples.size());
  std::vector<double> aligned;
  for (const double onset : rough) {
    std::ptrdiff_t best = first;
    double bestScore = -1e300;
    for (std::ptrdiff_t shift = -reach; shift <= reach; ++shift) {
      const std::ptrdiff_t start = SampleAt(onset, sampleRate) - lead + shift;
      if (start < 0 || start + length > size || first < 0)
        continue;
      double product = 0, energy = 1e-30;
      for (std::ptrdiff_t k = 0; k < length; ++k) {
        const double x = samples[static_cast<std::size_t>(start + k)];
        product += double{samples[static_cast<std::size_t>(first + k)]} * x;
        energy += x * x;
      }
      // Normalised, or the louder stretch a period later would win.
      const double score = product / std::sqrt(energy);
      if (score > bestScore) {
        bestScore = score;
        best = start;
      }
    }
    aligned.push_back(static_cast<double>(best - first) * 1000 / sampleRate + rough[0]);
  }
  return aligned;
}

double Onsets::LargestGridError(const std::vector<double>& due, const std::vector<double>& heard)
{
  std::vector<double> lag;
  for (std::size_t i = 0; i < std::min(due.size(), heard.size()); ++i)
    lag.push_back(heard[i] - due[i]);
  if (lag.empty())
    return 0;
  const auto [low, high] = std::minmax_element(lag.begin(), lag.end());
  return (*high - *low) / 2;
}
