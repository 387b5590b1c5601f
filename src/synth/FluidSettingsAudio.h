#pragma once

#include "synth/FluidSettingsAccess.h"

// The "audio." keys of the settings object, read from and written to the library at every
// access; a change applies to the next audio driver made from these settings.
class FluidSettingsAudio : public FluidSettingsAccess {
public:
  using FluidSettingsAccess::FluidSettingsAccess;

  // The driver as an index of DriverName; a name not in the table reads as 0, and an index
  // outside it is not written.
  int driver() const;
  void set_driver(int index);
  static QString DriverName(int index);

  int periods() const { return GetInt("audio.periods"); }
  void set_periods(int value) { SetInt("audio.periods", value); }
  int period_size() const { return GetInt("audio.period-size"); }
  void set_period_size(int value) { SetInt("audio.period-size", value); }
  // 0 for "16bits", 1 for anything else ("float").
  int sample_format() const;
  void set_sample_format(int code);
  QString alsa_device() const { return GetStr("audio.alsa.device"); }
  void set_alsa_device(const QString& value) { SetStr("audio.alsa.device", value); }
  bool jack_autoconnect() const { return GetBool("audio.jack.autoconnect"); }
  void set_jack_autoconnect(bool value) { SetBool("audio.jack.autoconnect", value); }
  QString jack_id() const { return GetStr("audio.jack.id"); }
  void set_jack_id(const QString& value) { SetStr("audio.jack.id", value); }
  bool jack_multi() const { return GetBool("audio.jack.multi"); }
  void set_jack_multi(bool value) { SetBool("audio.jack.multi", value); }
  QString dsound_device() const { return GetStr("audio.dsound.device"); }
  void set_dsound_device(const QString& value) { SetStr("audio.dsound.device", value); }
  QString oss_device() const { return GetStr("audio.oss.device"); }
  void set_oss_device(const QString& value) { SetStr("audio.oss.device", value); }
  QString pulseaudio_server() const { return GetStr("audio.pulseaudio.server"); }
  void set_pulseaudio_server(const QString& value) { SetStr("audio.pulseaudio.server", value); }
  QString pulseaudio_device() const { return GetStr("audio.pulseaudio.device"); }
  void set_pulseaudio_device(const QString& value) { SetStr("audio.pulseaudio.device", value); }
  QString portaudio_device() const { return GetStr("audio.portaudio.device"); }
  void set_portaudio_device(const QString& value) { SetStr("audio.portaudio.device", value); }
  // The file the "file" driver writes; "fluidsynth.raw" until one is set.
  QString file_name();
  void set_file_name(const QString& file);

  // Writes the driver by name, for drivers tried in turn.
  void SetDriverName(const QString& name) { SetStr("audio.driver", name); }

protected:
  QString CurFile;
};
