#pragma once

#include "synth/FluidLibraryAccess.h"
#include "synth/FluidSettingsAudio.h"
#include "synth/FluidSettingsSynth.h"
#include "synth/PulseAudioOutput.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include <fluidsynth.h>

// Whether synthesizers get an audio driver, or are only rendered on request (tests, benchmarks).
enum class AudioOutput { Device, Offline };

// The library's settings object with its two typed views; it makes every synthesizer and
// audio driver from these settings.
class FluidSynthSettings : public FluidLibraryAccess {
public:
  explicit FluidSynthSettings(AudioOutput output);
  ~FluidSynthSettings();
  FluidSynthSettings(const FluidSynthSettings&) = delete;
  FluidSynthSettings& operator=(const FluidSynthSettings&) = delete;

  // A new synthesizer, then its audio driver, into the two arguments; beforeDriver runs on the
  // synthesizer while no audio thread renders it yet.
  void CreateSynthWithDriver(fluid_synth_t*& synth, fluid_audio_driver_t*& driver,
                             const std::function<void(fluid_synth_t*)>& beforeDriver = {});
  // The same, where the PulseAudio server is first tried through an output of our own
  // (PulseAudioOutput), which goes into ownOutput in place of a driver.
  void CreateSynthWithDriver(fluid_synth_t*& synth, fluid_audio_driver_t*& driver,
                             std::unique_ptr<PulseAudioOutput>& ownOutput,
                             const std::function<void(fluid_synth_t*)>& beforeDriver);
  bool IsSettingAvailable(const char* name) const;

  // True when no audio driver opened at the last creation, or while the sound server our own
  // output plays on is away: the program then runs silently.
  bool AudioIsSilent() const { return Silent; }
  static QString SilenceMessage();
  // What is told, once, when the sound server goes away while the program runs.
  static QString ServerLostMessage();
  // Runs on the main thread when the sound server goes away while the program runs, if it is
  // still away then; the silence found at creation is told by AudioIsSilent.
  std::function<void()> SoundLost;

protected:
  fluid_settings_t* MySettings = nullptr;

public:
  FluidSettingsSynth Synth;
  FluidSettingsAudio Audio;

private:
  // Both creations: ownOutput is null where our own output is not to be tried.
  void CreateSynth(fluid_synth_t*& synth, fluid_audio_driver_t*& driver, std::unique_ptr<PulseAudioOutput>* ownOutput,
                   const std::function<void(fluid_synth_t*)>& beforeDriver);
  fluid_audio_driver_t* OpenAudioDriver(fluid_synth_t* synth, std::unique_ptr<PulseAudioOutput>* ownOutput);
  QStringList DriverOrder() const;
  // Our own output's word, on its loop's thread, that the server went away or plays again.
  void ServerChanged(bool reached);

  AudioOutput Output;
  std::atomic<bool> Silent{false};
  std::atomic<bool> SaidSilent{false};
  // Lives on the main thread: carries SoundLost there; calls still on their way go with it.
  std::unique_ptr<QObject> MainThread = std::make_unique<QObject>();
};
