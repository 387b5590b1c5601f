#include "synth/FluidSynthInterface.h"

#include "common/NoteMapping.h"
#include "common/SongConstants.h"
#include "synth/SoundFontFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

AddedSoundFont Refused(const QString& error, const QString& explanation)
{
  AddedSoundFont refused;
  refused.Error = error;
  refused.Explanation = explanation;
  return refused;
}

AddedSoundFont NoSoundFont()
{
  return Refused(QStringLiteral("The file you have selected isn't a valid SoundFont v2 file."),
                 QStringLiteral("A SoundFont file should have the .sf2 extention."));
}

QString DisplayNameOf(const FluidSoundFont& soundFont)
{
  return FluidSynthInterface::DisplayName(QFileInfo(soundFont.GetFolderItem()).fileName());
}

// Runs work on a thread of its own while this thread's event loop goes on, user input held
// back, so that timers such as the playback's keep running; gives work's result.
template <typename Work>
auto WhileEventsGoOn(Work work)
{
  QEventLoop loop;
  auto result = std::async(std::launch::async, [&] {
    struct Quit {
      QEventLoop& Loop;
      ~Quit() { QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection); }
    } quit{loop};
    return work();
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return result.get();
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
    try {
      building.get();
    } catch (...) {
      // There is no synthesizer: every later use fails as the first did.
      BuildFailure = std::current_exception();
    }
    if (!BuildFailure && WhenBuilt)
      std::exchange(WhenBuilt, {})();
  }
  if (BuildFailure)
    std::rethrow_exception(BuildFailure);
  return *FSWrapper;
}

void FluidSynthInterface::Build(AudioOutput output, const std::function<void()>& libraryFound)
{
  FSWrapper = std::make_unique<FluidSynth>(output, [&](FluidSynthSettings& settings) {
    Configure(settings);
    if (libraryFound)
      libraryFound();
  });
  const SoundFontFolder folder = GetSoundFontFolder();
  // The names go to the library as the system spells them, so that every file can load.
  const QByteArray folderPath = QFile::encodeName(folder.Path()) + '/';
  for (const QByteArray& name : folder.FilesInOrder()) {
    const QString fileName = QFile::decodeName(name);
    if (FSWrapper->LoadSoundFont(folderPath + name, false) >= 0 || !SoundFontFolder::IsDefaultFileName(fileName))
      continue;
    const QString restored = folder.RepairDefault(QDir(folder.Path()).filePath(fileName), DefaultSoundFontNotice);
    if (!restored.isEmpty())
      FSWrapper->LoadSoundFont(restored, false);
    qWarning("%s", qPrintable(DefaultSoundFontNotice));
  }
  // Without a usable folder every song would play silently, or no SoundFont could be added.
  const QString folderProblem = folder.Problem();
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
  // Checked before anything is copied: a large file that is no SoundFont costs nothing, and a
  // pipe or device is never opened.
  if (!info.exists() || info.isFile()) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
      return Refused(QStringLiteral("“%1” cannot be read.").arg(info.fileName()), source.errorString());
  }
  if (!IsSoundFont(file))
    return NoSoundFont();
  FluidSynth& synth = Built();
  const SoundFontFolder folder = GetSoundFontFolder();
  struct Read {
    SoundFontFolder::Copy Copy;
    int SoundFont = -1;
  };
  const Read read = WhileEventsGoOn([&] {
    Read done{folder.CopyIn(file)};
    if (done.Copy.Error.isEmpty())
      done.SoundFont = synth.ReadSoundFont(QFile::encodeName(done.Copy.File));
    return done;
  });
  if (!read.Copy.Error.isEmpty())
    return Refused(read.Copy.Error, read.Copy.Explanation);
  const int id =
      read.SoundFont < 0 ? read.SoundFont : synth.LoadReadSoundFont(read.SoundFont, QFile::encodeName(read.Copy.File));
  if (id < 0) {
    if (read.Copy.Made)
      QFile::remove(read.Copy.File);
    return NoSoundFont();
  }
  return {GetSoundFontUBound(), id, GetSoundFontName(id, true), QString(), QString()};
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

SoundFontFolder FluidSynthInterface::GetSoundFontFolder()
{
  return SoundFontFolder();
}

const FluidSoundFont* FluidSynthInterface::SoundFontWithID(unsigned id) const
{
  for (const auto& soundFont : Built().SoundFonts) {
    if (soundFont->GetID() == id)
      return soundFont.get();
  }
  return nullptr;
}
