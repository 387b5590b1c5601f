/*
 * Measures rendered sound in the frequency domain for the SoundFont tests. Every measurement goes
 * through WindowedSpectrum, which Hann-windows a stretch of the signal, pads it with zeros and
 * runs the in-place radix-2 Fft. StrongestHz reads a peak straight from that spectrum.
 * BandShareDb, CentroidHz and ThirdOctaveLevels go through PowerSpectrum and compare the power in
 * bands with the total. A bin is sampleRate divided by the transform length wide.
 */
#include "SignalAnalysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace {

// In place, radix 2.
void Fft(std::vector<std::complex<double>>& data)
{
  const std::size_t n = data.size();
  // Bit-reversal permutation: j tracks i with its bits reversed, incremented by carrying from the
  // top bit down. For n = 8 this gives i = 1 → j = 4, i = 2 → j = 2 and i = 3 → j = 6.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    // Swapping only when i < j moves each pair once.
    if (i < j)
      std::swap(data[i], data[j]);
  }
  // Butterfly stages double the length each time; step is the twiddle factor e^(−2πi/length).
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        // odd is taken before either slot is written, and the lower slot is written from the old
        // upper value before that value changes.
        const std::complex<double> odd = w * data[start + k + length / 2];
        data[start + k + length / 2] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

// The power in each bin of a Hann-windowed stretch, padded to a power of two; bins up to half
// the sample rate.
std::vector<double> PowerSpectrum(const std::vector<float>& signal, std::size_t start, std::size_t size)
{
  // For example, a size of 3000 is padded to 4096.
  const std::size_t padded = std::bit_ceil(size);
  const std::vector<std::complex<double>> spectrum = WindowedSpectrum(signal, start, size, padded);
  // Only bins below half the sample rate are kept; bin 0 stays 0, so a constant offset adds
  // nothing to any band or total.
  std::vector<double> power(padded / 2);
  for (std::size_t bin = 1; bin < power.size(); ++bin)
    power[bin] = std::norm(spectrum[bin]);
  return power;
}

double PowerBetween(const std::vector<double>& power, double lowHz, double highHz, double sampleRate)
{
  // power.size() is padded / 2, so this is sampleRate / padded, for example 44100 / 4096 ≈ 10.77
  // Hz.
  const double binHz = sampleRate / double(2 * power.size());
  double sum = 0;
  for (std::size_t bin = 1; bin < power.size(); ++bin) {
    // Half-open bands, so a bin on a shared edge counts in only one of two adjacent bands.
    if (double(bin) * binHz >= lowHz && double(bin) * binHz < highHz)
      sum += power[bin];
  }
  return sum;
}

double Total(const std::vector<double>& power)
{
  return std::accumulate(power.begin(), power.end(), 0.0);
}

}

double KeyHz(double key)
{
  // Key 69 is 440 Hz, and 12 keys make an octave; key 60 gives ≈ 261.63 Hz.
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
  // The + 1 brings in the bin that holds highHz.
  const auto last = static_cast<std::size_t>(highHz / binHz) + 1;
  std::size_t peak = first;
  for (std::size_t bin = first; bin <= last; ++bin) {
    if (std::abs(spectrum[bin]) > std::abs(spectrum[peak]))
      peak = bin;
  }
  const double left = std::log(std::abs(spectrum[peak - 1]));
  const double centre = std::log(std::abs(spectrum[peak]));
  const double right = std::log(std::abs(spectrum[peak + 1]));
  // Vertex of the parabola through the three log magnitudes. For example, left 1, centre 2 and
  // right 1.5 give 0.5 · (−0.5) / (−1.5) ≈ 0.167 bins to the right.
  const double offset = 0.5 * (left - right) / (left - 2 * centre + right);
  return (double(peak) + offset) * binHz;
}

double BandShareDb(const std::vector<float>& signal, std::size_t start, std::size_t size, double lowHz, double highHz,
                   double sampleRate)
{
  const std::vector<double> power = PowerSpectrum(signal, start, size);
  // The floor of 1e-30 turns an empty band into about −300 dB instead of minus infinity.
  return 10 * std::log10(std::max(PowerBetween(power, lowHz, highHz, sampleRate), 1e-30) / Total(power));
}

double CentroidHz(const std::vector<float>& signal, std::size_t start, std::size_t size, double sampleRate)
{
  const std::vector<double> power = PowerSpectrum(signal, start, size);
  const double binHz = sampleRate / double(2 * power.size());
  double moment = 0;
  for (std::size_t bin = 1; bin < power.size(); ++bin)
    moment += power[bin] * double(bin) * binHz;
  return moment / Total(power);
}

std::vector<double> ThirdOctaveLevels(const std::vector<float>& signal, std::size_t start, std::size_t size,
                                      double sampleRate)
{
  const std::vector<double> power = PowerSpectrum(signal, start, size);
  const double total = Total(power);
  std::vector<double> levels;
  // Bands −10 to 12 are 23 bands, with centres from 1000 · 2^(−10/3) ≈ 99 Hz to 1000 · 2^4 = 16
  // kHz.
  for (int band = -10; band <= 12; ++band) {
    const double centre = 1000 * std::pow(2.0, band / 3.0);
    // Edges lie a sixth of an octave each side of the centre, a factor of 2^(1/6) ≈ 1.12.
    const double share =
        PowerBetween(power, centre / std::pow(2.0, 1 / 6.0), centre * std::pow(2.0, 1 / 6.0), sampleRate) / total;
    levels.push_back(std::max(-60.0, 10 * std::log10(std::max(share, 1e-30))));
  }
  return levels;
}
