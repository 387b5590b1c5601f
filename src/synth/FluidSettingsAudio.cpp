/*
 * Stores the driver in the library as a name and shows it as a position in DriverNames, and shows
 * the sample format as 0 or 1. file_name answers from its own copy, CurFile, rather than from the
 * library.
 */
#include "synth/FluidSettingsAudio.h"

#include <array>

namespace {

// Indices 0 to 8 are the program's own table; Linux drivers follow.
const std::array<const char*, 10> DriverNames = {"pulseaudio", "alsa",   "oss",  "coreaudio", "dsound",
                                                 "portaudio",  "sndman", "jack", "file",      "pipewire"};

}

QString FluidSettingsAudio::DriverName(int index)
{
  if (index < 0 || index >= static_cast<int>(DriverNames.size()))
    return {};
  return QString::fromLatin1(DriverNames[index]);
}

int FluidSettingsAudio::driver() const
{
  const QString name = GetStr("audio.driver");
  for (int index = 0; index < static_cast<int>(DriverNames.size()); ++index) {
    if (name == QLatin1String(DriverNames[index]))
      return index;
  }
  // A name outside the table, including an empty read without the library, falls to 0, which is
  // "pulseaudio".
  return 0;
}

void FluidSettingsAudio::set_driver(int index)
{
  // DriverName is empty outside 0 to 9, so set_driver(10) leaves the setting as it was.
  const QString name = DriverName(index);
  if (!name.isEmpty())
    SetStr("audio.driver", name);
}

int FluidSettingsAudio::sample_format() const
{
  return GetStr("audio.sample-format") == QLatin1String("16bits") ? 0 : 1;
}

void FluidSettingsAudio::set_sample_format(int code)
{
  SetStr("audio.sample-format", code == 0 ? QStringLiteral("16bits") : QStringLiteral("float"));
}

QString FluidSettingsAudio::file_name()
{
  // The default is returned but not written to the library; only set_file_name writes the key.
  if (CurFile.isEmpty())
    CurFile = QStringLiteral("fluidsynth.raw");
  return CurFile;
}

void FluidSettingsAudio::set_file_name(const QString& file)
{
  CurFile = file;
  SetStr("audio.file.name", file);
}
