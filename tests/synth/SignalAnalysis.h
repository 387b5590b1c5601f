#pragma once

#include <complex>
#include <cstddef>
#include <vector>

// What the SoundFont tests measure rendered sound with.

// The frequency of a MIDI key, fractional keys included.
double KeyHz(double key);

// Hann-windowed spectrum of size frames of the signal from start, padded with zeros to padded
// frames; padded, or size when padded is 0, is a power of two.
std::vector<std::complex<double>> WindowedSpectrum(const std::vector<float>& signal, std::size_t start,
                                                   std::size_t size, std::size_t padded = 0);

// The strongest frequency of a spectrum (sampleRate / its size hertz per bin) between two
// frequencies, refined between bins by a parabola through the log magnitudes.
double StrongestHz(const std::vector<std::complex<double>>& spectrum, double lowHz, double highHz, double sampleRate);

// The share of the power of size frames from start that lies between two frequencies, in dB.
double BandShareDb(const std::vector<float>& signal, std::size_t start, std::size_t size, double lowHz, double highHz,
                   double sampleRate);

// Where the power of size frames from start lies on average, in hertz.
double CentroidHz(const std::vector<float>& signal, std::size_t start, std::size_t size, double sampleRate);

// The third-octave bands from 100 Hz to 16 kHz of size frames from start: each band's share of
// the power in dB, no lower than -60 dB, so that bands holding nothing compare equal.
std::vector<double> ThirdOctaveLevels(const std::vector<float>& signal, std::size_t start, std::size_t size,
                                      double sampleRate);
