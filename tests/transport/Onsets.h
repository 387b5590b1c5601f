#pragma once

#include <vector>

// Where notes start in a rendered recording, for songs whose notes are all the same key at
// the same velocity, each standing alone.
namespace Onsets {

// Where the sound rises above a tenth of its peak and above four times its level 10 ms before,
// at least 50 ms after the onset before, in ms from the recording's start.
std::vector<double> Rough(const std::vector<float>& samples, double sampleRate);
// Rough onsets moved to where the first note's opening waveform matches best.
std::vector<double> Aligned(const std::vector<float>& samples, double sampleRate);

// How far heard onsets stray from the ideal due times once the grid is placed where it fits
// best (the look-ahead and the synthesizer's latency are a constant): the largest error, ms.
double LargestGridError(const std::vector<double>& due, const std::vector<double>& heard);

}
