#include "synth/FluidSynthInterface.h"

#include "platform/Folders.h"
#include "synth/SFMenuItem.h"
#include "synth/SoundFontMenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace {

const int InstrumentChannels = 19;
const char* const DefaultSoundFontFile = "TumboOriginal.sf2";

// Whether two files hold the same bytes; a file that cannot be read matches nothing.
bool SameContent(const QString& first, const QString& second)
{
  QFile a(first), b(second);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
    return false;
  while (!a.atEnd()) {
    if (a.read(1 << 16) != b.read(1 << 16))
      return false;
  }
  return true;
}

// By name ignoring letter case, so the menu's order does not depend on the file system.
// Names starting with a dot are listed too: such a SoundFont can be added, and must load again.
QStringList FolderFilesInOrder(const QString& folder)
{
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int byName = a.compare(b, Qt::CaseInsensitive);
    return byName != 0 ? byName < 0 : a < b;
  });
  return names;
}

QString DisplayNameOf(const FluidSoundFont& soundFont)
{
  return FluidSynthInterface::DisplayName(QFileInfo(soundFont.GetFolderItem()).fileName());
}

}

FluidSynthInterface::FluidSynthInterface(AudioOutput output)
    : FSWrapper(std::make_unique<FluidSynth>(output))
{
  FluidSynthSettings& settings = *FSWrapper->Settings;
  settings.Synth.set_midi_channels(32);
  settings.Synth.set_gain(0.6);
  // 4 periods of 128 frames buffer 512 frames, 11.6 ms at 44.1 kHz: a placed note is heard
  // at once, and four periods leave the driver room against dropouts.
  settings.Audio.set_periods(4);
  settings.Audio.set_period_size(128);
  FSWrapper->ReloadSynthesizer();

  const QDir folder(GetSoundFontFolder());
  for (const QString& name : FolderFilesInOrder(folder.path()))
    FSWrapper->LoadSoundFont(folder.filePath(name), false);
}

int FluidSynthInterface::PlayNote(int channel, int position, int accidental, int volume)
{
  const int key = CalculateMidiNotePos(position, accidental);
  FSWrapper->NoteOn(channel, key, CalculateVelocity(volume));
  return key;
}

void FluidSynthInterface::SelectSoundFont(int id)
{
  for (int channel = 0; channel < InstrumentChannels; ++channel)
    FSWrapper->ProgramSelect(channel, static_cast<unsigned>(id), 0, static_cast<unsigned>(channel));
  CustomizedSoundFont = false;
  CurSoundFont = id;
}

void FluidSynthInterface::StopNote(int channel, int position, int accidental)
{
  FSWrapper->NoteOff(channel, CalculateMidiNotePos(position, accidental));
}

void FluidSynthInterface::StopNote(int channel, int key)
{
  FSWrapper->NoteOff(channel, key);
}

int FluidSynthInterface::CalculateMidiNotePos(int position, int accidental)
{
  // Semitone steps (B to C, E to F) passed on the way up from A.
  int steps = 0;
  if (position == 16)
    steps = 5;
  else if (position >= 12)
    steps = 4;
  else if (position >= 9)
    steps = 3;
  else if (position >= 5)
    steps = 2;
  else if (position >= 2)
    steps = 1;
  const std::int64_t key = 45 + 2 * std::int64_t{position} - steps + accidental;
  return static_cast<int>(std::clamp<std::int64_t>(key, 0, 127));
}

int FluidSynthInterface::CalculateVelocity(int volume)
{
  // The library refuses velocities above 127, which would silence a loud column.
  const std::int64_t square = std::int64_t{volume} * volume;
  return static_cast<int>(std::clamp<std::int64_t>((square + 2) / 3 + 4, 1, 127));
}

bool FluidSynthInterface::IsSoundFont(const QString& file) const
{
  return FSWrapper->IsSoundFont(file);
}

int FluidSynthInterface::GetSoundFontUBound() const
{
  return static_cast<int>(FSWrapper->SoundFonts.size()) - 1;
}

QString FluidSynthInterface::GetSoundFontName(int number, bool byID) const
{
  if (byID) {
    const FluidSoundFont* soundFont = SoundFontWithID(static_cast<unsigned>(number));
    return soundFont ? DisplayNameOf(*soundFont)
                     : QStringLiteral("Error");
  }
  const auto soundFont = GetSFont(number);
  return soundFont ? DisplayNameOf(*soundFont) : QString();
}

int FluidSynthInterface::GetSoundFontID(int index) const
{
  const auto soundFont = GetSFont(index);
  return soundFont ? static_cast<int>(soundFont->GetID()) : -1;
}

QString FluidSynthInterface::GetChannelSFont(int channel) const
{
  unsigned id = 0, bank = 0, preset = 0;
  GetProgram(channel, id, bank, preset);
  const FluidSoundFont* soundFont = SoundFontWithID(id);
  return soundFont ? DisplayNameOf(*soundFont) : QString();
}

QString FluidSynthInterface::GetChannelPresetName(int channel) const
{
  unsigned id = 0, bank = 0, preset = 0;
  GetProgram(channel, id, bank, preset);
  const FluidSoundFont* soundFont = SoundFontWithID(id);
  if (!soundFont)
    return {};
  const auto channelPreset = soundFont->GetPreset(bank, preset);
  return channelPreset ? channelPreset->GetName() : QString();
}

std::shared_ptr<FluidSoundFont> FluidSynthInterface::GetSFont(int index) const
{
  if (index < 0 || index > GetSoundFontUBound())
    return nullptr;
  return FSWrapper->SoundFonts[static_cast<std::size_t>(index)];
}

int FluidSynthInterface::GetSoundFontByName(const QString& name) const
{
  const QString fileName =
      name.endsWith(QLatin1String(".sf2"), Qt::CaseInsensitive) ? name : name + QLatin1String(".sf2");
  for (int index = 0; index <= GetSoundFontUBound(); ++index) {
    if (QFileInfo(GetSFont(index)->GetFolderItem()).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
      return index;
  }
  return -1;
}

void FluidSynthInterface::SetProgram(int channel, unsigned id, unsigned bank, unsigned preset)
{
  FSWrapper->ProgramSelect(channel, id, bank, preset);
}

void FluidSynthInterface::GetProgram(int channel, unsigned& id, unsigned& bank, unsigned& preset) const
{
  FSWrapper->GetProgram(channel, id, bank, preset);
}

QString FluidSynthInterface::GetLoadedSoundFont() const
{
  return CustomizedSoundFont ? QStringLiteral("|custom|") : GetSoundFontName(CurSoundFont, true);
}

QString FluidSynthInterface::AddSoundFont(const QString& file, SoundFontMenu& menu)
{
  const QString name = QFileInfo(file).fileName();
  const QString copy = QDir(GetSoundFontFolder()).filePath(name);
  // A file of that name already there is used only when it is the same SoundFont: nothing
  // is overwritten, and a different one is not loaded in its place.
  const bool madeCopy = !QFileInfo::exists(copy);
  if (madeCopy && !QFile::copy(file, copy))
    return QStringLiteral("“%1” could not be copied into the SoundFonts folder.").arg(name);
  if (!madeCopy && !SameContent(file, copy))
    return QStringLiteral("A different SoundFont named “%1” is already in the SoundFonts folder.").arg(name);
  const int id = FSWrapper->LoadSoundFont(copy, false);
  if (id < 0) {
    if (madeCopy)
      QFile::remove(copy);
    return QStringLiteral("“%1” could not be loaded as a SoundFont.").arg(name);
  }
  menu.Append(new SFMenuItem(id, GetSoundFontName(id, true), menu));
  return {};
}

QString FluidSynthInterface::DisplayName(const QString& fileName)
{
  return fileName.endsWith(QLatin1String(".sf2"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}

bool FluidSynthInterface::AudioIsSilent() const
{
  return FSWrapper->Settings->AudioIsSilent();
}

double FluidSynthInterface::OutputLatencyMs() const
{
  const FluidSynthSettings& settings = *FSWrapper->Settings;
  const double rate = settings.Synth.sample_rate();
  return rate > 0 ? 1000.0 * settings.Audio.periods() * settings.Audio.period_size() / rate : 0.0;
}

std::vector<float> FluidSynthInterface::Render(int frames)
{
  return FSWrapper->Render(frames);
}

QString FluidSynthInterface::GetSoundFontFolder()
{
  const QString folder = QDir(Folders::ApplicationDataFolder()).filePath(QStringLiteral("SoundFonts"));
  QDir().mkpath(folder);
  const QString defaultName = QString::fromLatin1(DefaultSoundFontFile);
  const QString defaultCopy = QDir(folder).filePath(defaultName);
  const QString resources = Folders::ResourcesFolder();
  if (!resources.isEmpty() && !QFileInfo::exists(defaultCopy))
    QFile::copy(QDir(resources).filePath(defaultName), defaultCopy);
  return folder;
}

const FluidSoundFont* FluidSynthInterface::SoundFontWithID(unsigned id) const
{
  for (const auto& soundFont : FSWrapper->SoundFonts) {
    if (soundFont->GetID() == id)
      return soundFont.get();
  }
  return nullptr;
}
