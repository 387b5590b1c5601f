#pragma once

#include "synth/FluidLibraryAccess.h"

#include <QString>

#include <fluidsynth.h>

// Typed access to one key of the library's settings object. Without the library every read
// gives its neutral value and every write does nothing.
class FluidSettingsAccess : public FluidLibraryAccess {
public:
  explicit FluidSettingsAccess(fluid_settings_t* settings);

protected:
  // On/off settings are integers in the library: 1 is on.
  bool GetBool(const char* key) const;
  double GetDbl(const char* key) const;
  int GetInt(const char* key) const;
  QString GetStr(const char* key) const;
  void SetBool(const char* key, bool value);
  void SetDbl(const char* key, double value);
  void SetInt(const char* key, int value);
  void SetStr(const char* key, const QString& value);

  // Shared with the other view; the owning FluidSynthSettings alone deletes it.
  fluid_settings_t* MySettings;
};
