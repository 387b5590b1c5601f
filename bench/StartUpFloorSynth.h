#pragma once

#include <fluidsynth.h>

// What the start-up floors share: FluidSynth alone, linked directly, with Quavorn's settings:
// the synthesizer and its PulseAudio driver, and the SoundFont loaded.
class StartUpFloorSynth {
public:
  explicit StartUpFloorSynth(const char* soundFont)
  {
    // Its notes on which driver it uses are no part of the figures.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_settings_setint(Settings, "synth.midi-channels", 32);
    fluid_settings_setnum(Settings, "synth.gain", 0.6);
    fluid_settings_setint(Settings, "synth.polyphony", 1024);
    fluid_settings_setint(Settings, "audio.periods", 8);
    fluid_settings_setint(Settings, "audio.period-size", 256);
    fluid_settings_setstr(Settings, "audio.driver", "pulseaudio");
    Synth = new_fluid_synth(Settings);
    Driver = new_fluid_audio_driver(Settings, Synth);
    if (soundFont)
      fluid_synth_sfload(Synth, soundFont, 1);
  }
  ~StartUpFloorSynth()
  {
    if (Driver)
      delete_fluid_audio_driver(Driver);
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
  StartUpFloorSynth(const StartUpFloorSynth&) = delete;
  StartUpFloorSynth& operator=(const StartUpFloorSynth&) = delete;

  bool HasDriver() const { return Driver != nullptr; }

private:
  fluid_settings_t* Settings = new_fluid_settings();
  fluid_synth_t* Synth = nullptr;
  fluid_audio_driver_t* Driver = nullptr;
};
