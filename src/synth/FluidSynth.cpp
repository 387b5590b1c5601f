#include "synth/FluidSynth.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>

FluidSynth::FluidSynth(AudioOutput output, const std::function<void(FluidSynthSettings&)>& configure)
{
  TestPresence();
  Settings = std::make_unique<FluidSynthSettings>(output);
  if (configure)
    configure(*Settings);
  ReloadSynthesizer();
}

FluidSynth::~FluidSynth()
{
  DeleteSynthesizer();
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
  SoundFonts.clear();
  if (MySynth)
    QUAVORN_FLUID(delete_fluid_synth)(MySynth);
  MySynth = nullptr;
}

void FluidSynth::ReloadSynthesizer()
{
  if (!FluidsynthPresent())
    return;
  DeleteSynthesizer();
  Settings->CreateSynthWithDriver(MySynth, MyAudioDriver, OwnOutput, [this](fluid_synth_t* synth) {
    Sequencer = std::make_unique<FluidSequencer>(synth);
  });
  MidiPlayer = std::make_unique<FluidMidiPlayer>(MySynth);
}

bool FluidSynth::IsSoundFont(const QString& file) const
{
  return IsSoundFont(GetPath(file));
}

bool FluidSynth::IsSoundFont(const QByteArray& path) const
{
  // Only a regular file: the library's test would wait forever on a pipe.
  struct stat status {};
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
  if (!IsSoundFont(path))
    return -2;
  const int id = QUAVORN_FLUID(fluid_synth_sfload)(MySynth, path.constData(), reset ? 1 : 0);
  if (id >= 0)
    SoundFonts.push_back(std::make_shared<FluidSoundFont>(QUAVORN_FLUID(fluid_synth_get_sfont_by_id)(MySynth, id),
                                                          QFile::decodeName(path)));
  return id;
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
  const int id = QUAVORN_FLUID(fluid_synth_sfreload)(MySynth, static_cast<int>(soundFontID));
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
