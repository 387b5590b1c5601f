#include "synth/FluidSynthInterface.h"

#include "common/NoteMapping.h"
#include "common/SongConstants.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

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
std::vector<QByteArray> FolderFilesInOrder(const QString& folder)
{
  std::vector<QByteArray> names = Folders::FileNames(folder);
  std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
    const int byName = QFile::decodeName(a).compare(QFile::decodeName(b), Qt::CaseInsensitive);
    return byName != 0 ? byName < 0 : a < b;
  });
  return names;
}

QString DefaultFileName()
{
  return QString::fromLatin1(SongConstants::DefaultSoundFont) + QLatin1String(".sf2");
}

bool IsDefaultFileName(const QString& name)
{
  return name.compare(DefaultFileName(), Qt::CaseInsensitive) == 0;
}

// A name beside the file that no file has yet.
QString FreeNameBeside(const QString& file, const QString& suffix)
{
  QString name = file + suffix;
  for (int number = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++number)
    name = file + suffix + QStringLiteral("-%1").arg(number);
  return name;
}

AddedSoundFont Refused(const QString& error)
{
  AddedSoundFont refused;
  refused.Error = error;
  return refused;
}

QString DisplayNameOf(const FluidSoundFont& soundFont)
{
  return FluidSynthInterface::DisplayName(QFileInfo(soundFont.GetFolderItem()).fileName());
}

// Why the SoundFonts folder cannot serve, in the system's words, for the user; empty when it can.
QString SoundFontFolderProblem(const QString& folder)
{
  const std::filesystem::path path(QFile::encodeName(folder).toStdString());
  const QString shown = QDir::toNativeSeparators(folder);
  const auto reason = [](const std::error_code& error) { return QString::fromLocal8Bit(error.message()); };
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    std::filesystem::create_directories(path, error);
    if (!error)
      error = std::make_error_code(std::errc::not_a_directory);
    return QStringLiteral("The SoundFonts folder “%1” cannot be used: %2. Without a SoundFont, songs play silently.")
        .arg(shown, reason(error));
  }
  std::filesystem::directory_iterator listing(path, error);
  if (error)
    return QStringLiteral("The SoundFonts folder “%1” cannot be read: %2. Without a SoundFont, songs play silently.")
        .arg(shown, reason(error));
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return QStringLiteral("The SoundFonts folder “%1” cannot be written to: %2. No SoundFont can be added.")
        .arg(shown, reason(std::error_code(errno, std::generic_category())));
  return {};
}
}

FluidSynthInterface::FluidSynthInterface(AudioOutput output)
{
  Build(output, {});
}

FluidSynthInterface::FluidSynthInterface(AudioOutput output, std::function<void()> whenBuilt)
    : WhenBuilt(std::move(whenBuilt))
{
  // What the worker would otherwise write while this thread reads it: the program's path,
  // which Qt keeps on first use without a lock, and the environment, where trying JACK must
  // not start a server.
  QCoreApplication::applicationDirPath();
  qputenv("JACK_NO_START_SERVER", "1");
  auto library = std::make_shared<std::promise<void>>();
  LibraryAnswer = library->get_future().share();
  Building = std::async(std::launch::async, [this, output, library] {
    bool answered = false;
    try {
      Build(output, [&] {
        answered = true;
        library->set_value();
      });
    } catch (...) {
      if (!answered)
        library->set_exception(std::current_exception());
      throw;
    }
    // The main thread finishes the start-up as soon as it is free; a facade gone by then
    // takes the message with it.
    QMetaObject::invokeMethod(
        MainThread.get(), [this] { Built(); }, Qt::QueuedConnection);
  });
}

FluidSynthInterface::~FluidSynthInterface()
{
  // The worker writes into this object until it ends.
  if (Building.valid())
    Building.wait();
}

void FluidSynthInterface::WaitForLibrary()
{
  if (LibraryAnswer.valid())
    LibraryAnswer.get();
}

FluidSynth& FluidSynthInterface::Built() const
{
  if (Building.valid()) {
    // Done before whenBuilt runs: it uses the facade.
    std::future<void> building = std::move(Building);
    building.get();
    if (WhenBuilt)
      std::exchange(WhenBuilt, {})();
  }
  return *FSWrapper;
}

void FluidSynthInterface::Build(AudioOutput output, const std::function<void()>& libraryFound)
{
  FSWrapper = std::make_unique<FluidSynth>(output, [&](FluidSynthSettings& settings) {
    Configure(settings);
    if (libraryFound)
      libraryFound();
  });
  const QString folder = GetSoundFontFolder();
  // The names go to the library as the system spells them, so that every file can load.
  const QByteArray folderPath = QFile::encodeName(folder) + '/';
  for (const QByteArray& name : FolderFilesInOrder(folder)) {
    if (FSWrapper->LoadSoundFont(folderPath + name, false) < 0 && IsDefaultFileName(QFile::decodeName(name)))
      RepairDefaultSoundFont(QDir(folder).filePath(QFile::decodeName(name)));
  }
  // Without a usable folder every song would play silently, or no SoundFont could be added.
  const QString folderProblem = SoundFontFolderProblem(folder);
  if (!folderProblem.isEmpty()) {
    qWarning("%s", qPrintable(folderProblem));
    DefaultSoundFontNotice = DefaultSoundFontNotice.isEmpty()
                                 ? folderProblem
                                 : folderProblem + QStringLiteral("\n\n") + DefaultSoundFontNotice;
  }
}

void FluidSynthInterface::Configure(FluidSynthSettings& settings)
{
  settings.Synth.set_midi_channels(32);
  settings.Synth.set_gain(0.6);
  settings.Synth.set_polyphony(Polyphony);
  // For the library's own drivers, where our PulseAudio output is not used: 8 periods of 256
  // frames, 46 ms at 44.1 kHz, a placed note still heard at once while a busy machine keeps the
  // buffer filled. (The library's PulseAudio driver asks the server for one period only.)
  settings.Audio.set_periods(8);
  settings.Audio.set_period_size(256);
}

void FluidSynthInterface::RepairDefaultSoundFont(const QString& damaged)
{
  const QString name = QFileInfo(damaged).fileName();
  const QString kept = FreeNameBeside(damaged, QStringLiteral(".damaged"));
  if (!QFile::rename(damaged, kept)) {
    DefaultSoundFontNotice =
        QStringLiteral("The default SoundFont “%1” is damaged and could not be replaced.").arg(name);
  } else {
    const QString restored = QDir(QFileInfo(damaged).path()).filePath(DefaultFileName());
    // Another spelling of the default may be there already, and loaded.
    const bool copied = !QFileInfo::exists(restored) && CopyDefaultSoundFont(restored);
    if (copied)
      FSWrapper->LoadSoundFont(restored, false);
    DefaultSoundFontNotice =
        QFileInfo::exists(restored)
            ? QStringLiteral("The default SoundFont “%1” was damaged and has been put back as it came with Quavorn. "
                             "The damaged file was kept as “%2”.")
                  .arg(name, QFileInfo(kept).fileName())
            : QStringLiteral("The default SoundFont “%1” was damaged and could not be put back. "
                             "The damaged file was kept as “%2”.")
                  .arg(name, QFileInfo(kept).fileName());
  }
  qWarning("%s", qPrintable(DefaultSoundFontNotice));
}

int FluidSynthInterface::PlayNote(int channel, int position, int accidental, int volume)
{
  const int key = CalculateMidiNotePos(position, accidental);
  Built().NoteOn(channel, key, CalculateVelocity(volume));
  return key;
}

void FluidSynthInterface::SelectSoundFont(int id)
{
  for (int channel = 0; channel < SongConstants::Instruments; ++channel)
    Built().ProgramSelect(channel, static_cast<unsigned>(id), 0, static_cast<unsigned>(channel));
  CustomizedSoundFont = false;
  SongSoundFont.reset();
  CurSoundFont = id;
}

void FluidSynthInterface::SetCustomizedSoundFont(bool customized)
{
  Built();
  CustomizedSoundFont = customized;
  SongSoundFont.reset();
}

void FluidSynthInterface::KeepSongSoundFont(const QString& name)
{
  Built();
  CustomizedSoundFont = false;
  SongSoundFont = name;
}

void FluidSynthInterface::StopNote(int channel, int position, int accidental)
{
  Built().NoteOff(channel, CalculateMidiNotePos(position, accidental));
}

void FluidSynthInterface::StopNote(int channel, int key)
{
  Built().NoteOff(channel, key);
}

int FluidSynthInterface::CalculateMidiNotePos(int position, int accidental)
{
  return NoteMapping::KeyOf(position, accidental);
}

int FluidSynthInterface::CalculateVelocity(int volume)
{
  return NoteMapping::VelocityOf(volume);
}

bool FluidSynthInterface::IsSoundFont(const QString& file) const
{
  return Built().IsSoundFont(file);
}

int FluidSynthInterface::GetSoundFontUBound() const
{
  return static_cast<int>(Built().SoundFonts.size()) - 1;
}

QString FluidSynthInterface::GetSoundFontName(int number, bool byID) const
{
  if (byID) {
    const FluidSoundFont* soundFont = SoundFontWithID(static_cast<unsigned>(number));
    return soundFont ? DisplayNameOf(*soundFont) : QStringLiteral("Error");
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
  return Built().SoundFonts[static_cast<std::size_t>(index)];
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
  Built().ProgramSelect(channel, id, bank, preset);
}

void FluidSynthInterface::GetProgram(int channel, unsigned& id, unsigned& bank, unsigned& preset) const
{
  Built().GetProgram(channel, id, bank, preset);
}

QString FluidSynthInterface::GetLoadedSoundFont() const
{
  Built();
  if (CustomizedSoundFont)
    return QString::fromLatin1(SongConstants::CustomSoundFont);
  return SongSoundFont ? *SongSoundFont : GetSoundFontName(CurSoundFont, true);
}

AddedSoundFont FluidSynthInterface::AddSoundFont(const QString& file)
{
  const QFileInfo info(file);
  const QString name = info.fileName();
  // Checked before anything is copied: a large file that is no SoundFont costs nothing, and a
  // pipe or device is never read.
  if (info.exists() && !info.isFile())
    return Refused(QStringLiteral("“%1” could not be loaded as a SoundFont.").arg(name));
  QFile source(file);
  if (!source.open(QIODevice::ReadOnly))
    return Refused(QStringLiteral("“%1” could not be read: %2.").arg(name, source.errorString()));
  source.close();
  if (!IsSoundFont(file))
    return Refused(QStringLiteral("“%1” could not be loaded as a SoundFont.").arg(name));
  const QString copy = QDir(GetSoundFontFolder()).filePath(name);
  // A file of that name already there is used only when it is the same SoundFont: nothing
  // is overwritten, and a different one is not loaded in its place.
  const bool madeCopy = !QFileInfo::exists(copy);
  if (madeCopy && !QFile::copy(file, copy))
    return Refused(QStringLiteral("“%1” could not be copied into the SoundFonts folder.").arg(name));
  if (!madeCopy && !SameContent(file, copy))
    return Refused(QStringLiteral("A different SoundFont named “%1” is already in the SoundFonts folder.").arg(name));
  const int id = Built().LoadSoundFont(copy, false);
  if (id < 0) {
    if (madeCopy)
      QFile::remove(copy);
    return Refused(QStringLiteral("“%1” could not be loaded as a SoundFont.").arg(name));
  }
  return {GetSoundFontUBound(), id, GetSoundFontName(id, true), QString()};
}

QString FluidSynthInterface::DisplayName(const QString& fileName)
{
  return fileName.endsWith(QLatin1String(".sf2"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}

bool FluidSynthInterface::AudioIsSilent() const
{
  return Built().Settings->AudioIsSilent();
}

double FluidSynthInterface::OutputLatencyMs() const
{
  const double server = Built().ServerLatencyMs();
  if (server >= 0 || AudioIsSilent())
    return std::max(server, 0.0);
  // Another driver: what it was asked to hold, the best figure there is.
  const FluidSynthSettings& settings = *Built().Settings;
  const double rate = settings.Synth.sample_rate();
  return rate > 0 ? 1000.0 * settings.Audio.periods() * settings.Audio.period_size() / rate : 0.0;
}

std::vector<float> FluidSynthInterface::Render(int frames)
{
  return Built().Render(frames);
}

QString FluidSynthInterface::GetSoundFontFolder()
{
  const QString folder = QDir(Folders::ApplicationDataFolder()).filePath(QStringLiteral("SoundFonts"));
  QDir().mkpath(folder);
  // The default in any letter case is the default: no second copy beside it.
  const std::vector<QByteArray> names = Folders::FileNames(folder);
  const bool present = std::any_of(names.begin(), names.end(),
                                   [](const QByteArray& name) { return IsDefaultFileName(QFile::decodeName(name)); });
  if (!present)
    CopyDefaultSoundFont(QDir(folder).filePath(DefaultFileName()));
  return folder;
}

bool FluidSynthInterface::CopyDefaultSoundFont(const QString& target)
{
  const QString resources = Folders::ResourcesFolder();
  return !resources.isEmpty() && QFile::copy(QDir(resources).filePath(DefaultFileName()), target);
}

const FluidSoundFont* FluidSynthInterface::SoundFontWithID(unsigned id) const
{
  for (const auto& soundFont : Built().SoundFonts) {
    if (soundFont->GetID() == id)
      return soundFont.get();
  }
  return nullptr;
}
