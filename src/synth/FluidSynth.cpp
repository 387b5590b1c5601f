/*
 * Owns one synthesizer and what is tied to it, and forwards note, program, gain and render calls
 * to it when the library is present. ReloadSynthesizer tears the old synthesizer down through
 * DeleteSynthesizer and builds a new one with its sequencer, MIDI player and an extra SoundFont
 * loader. A SoundFont reaches the synthesizer either by a direct sfload, or by being read into the
 * separate Reader synthesizer and then handed over through HandedOver and TakeHandedOver. Either
 * way Listed adds a FluidSoundFont copy to SoundFonts, which UnloadSoundFont and ReloadSoundFont
 * keep in step with the library.
 */
#include "synth/FluidSynth.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

FluidSynth::FluidSynth(AudioOutput output, const std::function<void(FluidSynthSettings&)>& configure)
{
  TestPresence();
  Settings = std::make_unique<FluidSynthSettings>(output);
  if (configure)
    configure(*Settings);
  // The destructor does not run for a constructor that throws.
  try {
    ReloadSynthesizer();
  } catch (...) {
    DeleteSynthesizer();
    throw;
  }
}

FluidSynth::~FluidSynth()
{
  DeleteSynthesizer();
  // DeleteSynthesizer comes first, freeing the SoundFonts handed over from the reader; then the
  // reader synthesizer, then the settings it was made from.
  if (Reader)
    QUAVORN_FLUID(delete_fluid_synth)(Reader);
  if (ReaderSettings)
    QUAVORN_FLUID(delete_fluid_settings)(ReaderSettings);
}

void FluidSynth::DeleteSynthesizer()
{
  // Held handles prove the library was there; they are deleted whatever happened since.
  OwnOutput.reset();
  if (MyAudioDriver)
    QUAVORN_FLUID(delete_fluid_audio_driver)(MyAudioDriver);
  MyAudioDriver = nullptr;
  MidiPlayer.reset();
  Sequencer.reset();
  // The entries are FluidSoundFont copies, so clearing them touches no library memory.
  SoundFonts.clear();
  if (MySynth)
    QUAVORN_FLUID(delete_fluid_synth)(MySynth);
  // Nulling the handles makes a second call, such as the destructor's after a later failed reload,
  // skip them.
  MySynth = nullptr;
}

void FluidSynth::ReloadSynthesizer()
{
  if (!FluidsynthPresent())
    return;
  DeleteSynthesizer();
  // CreateSynthWithDriver fills MySynth, MyAudioDriver and OwnOutput through their references; the
  // sequencer is made from the synthesizer passed to the callback.
  Settings->CreateSynthWithDriver(MySynth, MyAudioDriver, OwnOutput, [this](fluid_synth_t* synth) {
    Sequencer = std::make_unique<FluidSequencer>(synth);
  });
  MidiPlayer = std::make_unique<FluidMidiPlayer>(MySynth);
  if (MySynth) {
    fluid_sfloader_t* handOver =
        QUAVORN_FLUID(new_fluid_sfloader)(&FluidSynth::TakeHandedOver, QUAVORN_FLUID(delete_fluid_sfloader));
    // The loader's data points at this object so that the static TakeHandedOver can reach
    // HandedOver.
    QUAVORN_FLUID(fluid_sfloader_set_data)(handOver, this);
    QUAVORN_FLUID(fluid_synth_add_sfloader)(MySynth, handOver);
  }
}

fluid_sfont_t* FluidSynth::TakeHandedOver(fluid_sfloader_t* loader, const char*)
{
  // std::exchange returns HandedOver and clears it, so a handed-over SoundFont is given to one
  // load only; with nothing waiting the result is null.
  return std::exchange(static_cast<FluidSynth*>(QUAVORN_FLUID(fluid_sfloader_get_data)(loader))->HandedOver, nullptr);
}

bool FluidSynth::IsSoundFont(const QString& file) const
{
  return IsSoundFont(GetPath(file));
}

bool FluidSynth::IsSoundFont(const QByteArray& path) const
{
  // Only a regular file: the library's test would wait forever on a pipe.
  struct stat status {};
  // stat fails for a missing path, so a missing file gives false without calling the library.
  if (!FluidsynthPresent() || stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
    return false;
  return QUAVORN_FLUID(fluid_is_soundfont)(path.constData()) == 1;
}

int FluidSynth::LoadSoundFont(const QString& file, bool reset)
{
  return LoadSoundFont(GetPath(file), reset);
}

int FluidSynth::LoadSoundFont(const QByteArray& path, bool reset)
{
  if (!FluidsynthPresent())
    return -1;
  // IsSoundFont also stats the file, so -2 covers a missing file as well as one that is no
  // SoundFont.
  if (!IsSoundFont(path))
    return -2;
  return Listed(QUAVORN_FLUID(fluid_synth_sfload)(MySynth, path.constData(), reset ? 1 : 0), path);
}

int FluidSynth::Listed(int id, const QByteArray& path)
{
  // Only a non-negative ID is a loaded SoundFont; its presets are copied at once, while the
  // library's handle is current.
  if (id >= 0)
    SoundFonts.push_back(std::make_shared<FluidSoundFont>(QUAVORN_FLUID(fluid_synth_get_sfont_by_id)(MySynth, id),
                                                          QFile::decodeName(path)));
  return id;
}

int FluidSynth::ReadSoundFont(const QByteArray& path)
{
  if (!FluidsynthPresent())
    return -1;
  if (!IsSoundFont(path))
    return -2;
  // The reader and its default settings are made on first use and reused by every later read.
  if (!Reader) {
    ReaderSettings = QUAVORN_FLUID(new_fluid_settings)();
    Reader = QUAVORN_FLUID(new_fluid_synth)(ReaderSettings);
  }
  // The result is the SoundFont's ID in the reader, the number LoadReadSoundFont takes as read.
  return QUAVORN_FLUID(fluid_synth_sfload)(Reader, path.constData(), 0);
}

int FluidSynth::LoadReadSoundFont(int read, const QByteArray& path)
{
  fluid_sfont_t* soundFont =
      FluidsynthPresent() && Reader ? QUAVORN_FLUID(fluid_synth_get_sfont_by_id)(Reader, read) : nullptr;
  if (!soundFont)
    return -1;
  // Out of the reader's list, the SoundFont is ours to hand over; the synthesizer's load then
  // takes it from our loader at once and lists it as any other, the channels' programs kept
  // (fluid_synth_add_sfont would reset them all). The SoundFont then counts one reference more
  // than a loaded one, which matters only to fluid_synth_sfunload: it would not free it.
  QUAVORN_FLUID(fluid_synth_remove_sfont)(Reader, soundFont);
  // Set just before the load so that TakeHandedOver, called inside sfload, returns this SoundFont;
  // path then only names the list entry, since the callback ignores it.
  HandedOver = soundFont;
  return Listed(QUAVORN_FLUID(fluid_synth_sfload)(MySynth, path.constData(), 0), path);
}

void FluidSynth::NoteOn(int channel, int key, int velocity)
{
  if (OwnOutput)
    OwnOutput->Wake();
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_synth_noteon)(MySynth, channel, key, velocity);
}

void FluidSynth::NoteOff(int channel, int key)
{
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_synth_noteoff)(MySynth, channel, key);
}

void FluidSynth::ProgramSelect(int channel, unsigned soundFontID, unsigned bank, unsigned preset)
{
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_synth_program_select)
  (MySynth, channel, static_cast<int>(soundFontID), static_cast<int>(bank), static_cast<int>(preset));
}

bool FluidSynth::UnloadSoundFont(unsigned soundFontID, bool reset)
{
  if (!FluidsynthPresent())
    return false;
  // The list entry goes only after the library reports success; a failed unload leaves SoundFonts
  // unchanged.
  if (QUAVORN_FLUID(fluid_synth_sfunload)(MySynth, static_cast<int>(soundFontID), reset ? 1 : 0) != FLUID_OK)
    return false;
  const auto entry = FindSoundFont(soundFontID);
  if (entry != SoundFonts.end())
    SoundFonts.erase(entry);
  return true;
}

void FluidSynth::ReloadSoundFont(unsigned soundFontID)
{
  if (!FluidsynthPresent())
    return;
  const auto entry = FindSoundFont(soundFontID);
  // sfreload returns the ID after reloading, which need not equal soundFontID, so the entry is
  // found by the old ID beforehand.
  const int id = QUAVORN_FLUID(fluid_synth_sfreload)(MySynth, static_cast<int>(soundFontID));
  // A SoundFont missing from the list is still reloaded in the library, just not tracked.
  if (entry == SoundFonts.end())
    return;
  // The file is read again, so the entry takes the presets it now holds; when the file no
  // longer loads, the SoundFont is gone.
  if (id >= 0)
    *entry = std::make_shared<FluidSoundFont>(QUAVORN_FLUID(fluid_synth_get_sfont_by_id)(MySynth, id),
                                              (*entry)->GetFolderItem());
  else
    SoundFonts.erase(entry);
}

std::vector<std::shared_ptr<FluidSoundFont>>::iterator FluidSynth::FindSoundFont(unsigned soundFontID)
{
  return std::find_if(SoundFonts.begin(), SoundFonts.end(),
                      [&](const auto& soundFont) { return soundFont->GetID() == soundFontID; });
}

void FluidSynth::GetProgram(int channel, unsigned& soundFontID, unsigned& bank, unsigned& preset) const
{
  if (!FluidsynthPresent())
    return;
  int id = static_cast<int>(soundFontID), bankNum = static_cast<int>(bank), presetNum = static_cast<int>(preset);
  QUAVORN_FLUID(fluid_synth_get_program)(MySynth, channel, &id, &bankNum, &presetNum);
  soundFontID = static_cast<unsigned>(id);
  bank = static_cast<unsigned>(bankNum);
  preset = static_cast<unsigned>(presetNum);
}

int FluidSynth::CountMidiChannels() const
{
  return FluidsynthPresent() ? QUAVORN_FLUID(fluid_synth_count_midi_channels)(MySynth) : 0;
}

int FluidSynth::ActiveVoiceCount() const
{
  return FluidsynthPresent() ? QUAVORN_FLUID(fluid_synth_get_active_voice_count)(MySynth) : 0;
}

float FluidSynth::Gain() const
{
  return FluidsynthPresent() ? QUAVORN_FLUID(fluid_synth_get_gain)(MySynth) : -1.0f;
}

void FluidSynth::SetGain(float gain)
{
  if (FluidsynthPresent())
    QUAVORN_FLUID(fluid_synth_set_gain)(MySynth, gain);
}

std::vector<float> FluidSynth::Render(int frames)
{
  // Two floats per frame, left and right: frames 256 gives 512 floats, and a negative count gives
  // an empty vector.
  std::vector<float> samples(2 * static_cast<std::size_t>(std::max(frames, 0)));
  if (FluidsynthPresent() && frames > 0)
    QUAVORN_FLUID(fluid_synth_write_float)(MySynth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
  return samples;
}

double FluidSynth::ServerLatencyMs() const
{
  return OwnOutput ? OwnOutput->LatencyMs() : -1.0;
}

void FluidSynth::HoldOutputAwake(bool held)
{
  if (OwnOutput)
    OwnOutput->HoldAwake(held);
}
