#pragma once

#include <string>
#include <vector>

// The recipe of one instrument of our default SoundFont: what its samples hold (a looped steady
// spectrum after an unlooped onset) and how the synthesizer shapes them (envelopes, filter, LFOs).
struct Timbre {
  struct Partial {
    double Ratio;  // to the fundamental
    double Amplitude;
    double Phase = 0;  // radians
    // Onset partials only: the time constant of their exponential fade, in seconds.
    double Decay = 0;
    // Steady partials only: a detuned copy beats slowly against the others; detuned by a number
    // of hertz it beats at the same rate on every key.
    double DetuneCents = 0;
    double DetuneHz = 0;
  };
  // A resonance that lifts the partials near a fixed frequency, the same on every key.
  struct Formant {
    double CenterHz;
    double WidthHz;
    double Gain;
  };
  // Band-passed noise at the onset.
  struct Noise {
    double Amplitude = 0;
    double Decay = 0.02;
    double CenterHz = 2000;
    double Q = 1;
  };
  // Levels run from 0 to 1; times are in seconds.
  struct Envelope {
    double Delay = 0;
    double Attack = 0.002;
    double Hold = 0;
    double Decay = 0.1;
    double Sustain = 1;
    double Release = 0.1;
  };

  std::string Name;
  double OnsetSeconds = 0.02;
  // The shortest loop; each holds a whole number of cycles of every steady partial.
  double LoopSeconds = 0.1;
  std::vector<Partial> Steady;
  std::vector<Partial> Onset;
  std::vector<Formant> Formants;
  Noise Breath;
  // Noise that goes on through the loop: partials on every loop harmonic near the centre, at
  // fixed random phases, so the loop stays seamless; in all as loud as a partial of its
  // amplitude.
  Noise Air;
  // Buzzy spectra keep their sound with spread phases and lose the tall peaks of aligned ones,
  // so they play louder within the 16-bit range.
  bool SpreadPhases = false;

  Envelope Volume;
  Envelope Modulation;
  int FilterCents = 13500;   // absolute cents; 13500 leaves the filter open
  int FilterQ = 0;           // centibels
  int ModEnvToFilter = 0;    // cents
  int ModEnvToPitch = 0;     // cents
  int KeyToVolumeDecay = 0;  // timecents per key above 60
  double VibratoDelay = 0;
  double VibratoHz = 5;
  int VibratoCents = 0;
  double WobbleHz = 5;
  int WobbleToPitch = 0;   // cents
  int WobbleToFilter = 0;  // cents
  int WobbleToVolume = 0;  // centibels
  // Evens out loudness between instruments; FluidSynth applies 0.4 of it, like SoundFont
  // hardware.
  int AttenuationCb = 0;
  int ReverbPermille = 150;
  // No chorus send: the program leaves the library's strong chorus on, which lifts some keys
  // by several decibels over their neighbours; shimmer comes from beating copies and wobble.
};
