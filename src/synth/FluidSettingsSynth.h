#pragma once

#include "synth/FluidSettingsAccess.h"

// The "synth." keys of the settings object, read from and written to the library at every
// access; a change applies to the next synthesizer made from these settings.
class FluidSettingsSynth : public FluidSettingsAccess {
public:
  using FluidSettingsAccess::FluidSettingsAccess;

  bool reverb_active() const { return GetBool("synth.reverb.active"); }
  void set_reverb_active(bool value) { SetBool("synth.reverb.active", value); }
  bool chorus_active() const { return GetBool("synth.chorus.active"); }
  void set_chorus_active(bool value) { SetBool("synth.chorus.active", value); }
  int midi_channels() const { return GetInt("synth.midi-channels"); }
  void set_midi_channels(int value) { SetInt("synth.midi-channels", value); }
  int polyphony() const { return GetInt("synth.polyphony"); }
  void set_polyphony(int value) { SetInt("synth.polyphony", value); }
  double sample_rate() const { return GetDbl("synth.sample-rate"); }
  void set_sample_rate(double value) { SetDbl("synth.sample-rate", value); }
  double gain() const { return GetDbl("synth.gain"); }
  void set_gain(double value) { SetDbl("synth.gain", value); }
  int audio_channels() const { return GetInt("synth.audio-channels"); }
  void set_audio_channels(int value) { SetInt("synth.audio-channels", value); }
};
