#include "SignalAnalysis.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// In place, radix 2.
void Fft(std::vector<std::complex<double>>& data)
{
  const std::size_t n = data.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(data[i], data[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        const std::complex<double> odd = w * data[start + k + length / 2];
        data[start + k + length / 2] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

}

double KeyHz(double key)
{
  return 440 * std::pow(2.0, (key - 69) / 12.0);
}

std::vector<std::complex<double>> WindowedSpectrum(const std::vector<float>& signal, std::size_t start,
                                                   std::size_t size, std::size_t padded)
{
  std::vector<std::complex<double>> data(padded == 0 ? size : padded);
  for (std::size_t i = 0; i < size; ++i)
    data[i] = signal[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(size)));
  Fft(data);
  return data;
}

double StrongestHz(const std::vector<std::complex<double>>& spectrum, double lowHz, double highHz, double sampleRate)
{
  const double binHz = sampleRate / double(spectrum.size());
  const auto first = static_cast<std::size_t>(lowHz / binHz);
  const auto last = static_cast<std::size_t>(highHz / binHz) + 1;
  std::size_t peak = first;
  for (std::size_t bin = first; bin <= last; ++bin) {
    if (std::abs(spectrum[bin]) > std::abs(spectrum[peak]))
      peak = bin;
  }
  const double left = std::log(std::abs(spectrum[peak - 1]));
  const double centre = std::log(std::abs(spectrum[peak]));
  const double right = std::log(std::abs(spectrum[peak + 1]));
  const double offset = 0.5 * (left - right) / (left - 2 * centre + right);
  return (double(peak) + offset) * binHz;
}
