/*
 * Typed reads and writes of one settings object, passed to the library only when FluidsynthPresent
 * holds; without it a read gives -1, -1.0 or an empty string and a write does nothing. Booleans go
 * through the integer calls, so they share that guard and its neutral value.
 */
#include "synth/FluidSettingsAccess.h"

FluidSettingsAccess::FluidSettingsAccess(fluid_settings_t* settings)
    : MySettings(settings)
{
}

bool FluidSettingsAccess::GetBool(const char* key) const
{
  // Any integer but 1 reads as false, including the -1 given without the library.
  return GetInt(key) == 1;
}

double FluidSettingsAccess::GetDbl(const char* key) const
{
  if (!FluidsynthPresent())
    return -1.0;
  double value = 0.0;
  // The library's return code is not checked here or in GetInt, so the result is whatever the
  // library left in the zero-initialized local.
  QUAVORN_FLUID(fluid_settings_getnum)(MySettings, key, &value);
  return value;
}

int FluidSettingsAccess::GetInt(const char* key) const
{
  if (!FluidsynthPresent())
    return -1;
  int value = 0;
  QUAVORN_FLUID(fluid_settings_getint)(MySettings, key, &value);
  return value;
}

QString FluidSettingsAccess::GetStr(const char* key) const
{
  if (!FluidsynthPresent())
    return {};
  char* text = nullptr;
  // Any result but FLUID_OK returns before fluid_free, so text is freed only when the library
  // reported a copy.
  if (QUAVORN_FLUID(fluid_settings_dupstr)(MySettings, key, &text) != FLUID_OK)
    return {};
  const QString value = QString::fromUtf8(text);
  QUAVORN_FLUID(fluid_free)(text);
  return value;
}

void FluidSettingsAccess::SetBool(const char* key, bool value)
{
  SetInt(key, value ? 1 : 0);
}

void FluidSettingsAccess::SetDbl(const char* key, double value)
{
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_settings_setnum)(MySettings, key, value);
}

void FluidSettingsAccess::SetInt(const char* key, int value)
{
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_settings_setint)(MySettings, key, value);
}

void FluidSettingsAccess::SetStr(const char* key, const QString& value)
{
  // The temporary QByteArray from toUtf8 lives to the end of the full expression, so constData
  // stays valid for the whole call.
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_settings_setstr)(MySettings, key, value.toUtf8().constData());
}
