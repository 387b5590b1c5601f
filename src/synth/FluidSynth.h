#pragma once

#include "synth/FluidLibraryAccess.h"
#include "synth/FluidMidiPlayer.h"
#include "synth/FluidSequencer.h"
#include "synth/FluidSoundFont.h"
#include "synth/FluidSynthSettings.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <fluidsynth.h>

// One synthesizer with its audio driver, its settings and the SoundFonts loaded into it.
// The library's order holds throughout: settings, synthesizer, audio driver are made in that
// order and deleted in reverse, and the MIDI player and the sequencer go before the
// synthesizer they play.
class FluidSynth : public FluidLibraryAccess {
public:
  // FluidSynthException when the library is missing. configure sets the settings before the
  // one synthesizer and driver are made, so that start-up builds them once.
  explicit FluidSynth(AudioOutput output, const std::function<void(FluidSynthSettings&)>& configure = {});
  ~FluidSynth();
  FluidSynth(const FluidSynth&) = delete;
  FluidSynth& operator=(const FluidSynth&) = delete;

  // Replaces synthesizer and driver by new ones made from the settings as they now stand;
  // the SoundFonts loaded into the old synthesizer are gone with it.
  void ReloadSynthesizer();
  // True only for a regular file that the library takes for a SoundFont.
  bool IsSoundFont(const QString& file) const;
  // The new SoundFont's ID (0 or more); -2 when the file is no SoundFont, the library's
  // negative result when loading fails, -1 without the library.
  int LoadSoundFont(const QString& file, bool reset);
  // The same for a path as the system spells it, which need not be valid UTF-8.
  bool IsSoundFont(const QByteArray& path) const;
  int LoadSoundFont(const QByteArray& path, bool reset);
  // Loading a large SoundFont holds the synthesizer the whole time, and with it every note due
  // meanwhile. So it is read beside it: ReadSoundFont, from one thread at a time, gives a number
  // for the SoundFont read (or LoadSoundFont's negative results); then, on the thread that
  // plays, LoadReadSoundFont takes it in a moment and gives its ID as LoadSoundFont would.
  int ReadSoundFont(const QByteArray& path);
  int LoadReadSoundFont(int read, const QByteArray& path);
  void NoteOn(int channel, int key, int velocity);
  void NoteOff(int channel, int key);
  void ProgramSelect(int channel, unsigned soundFontID, unsigned bank, unsigned preset);
  bool UnloadSoundFont(unsigned soundFontID, bool reset);
  void ReloadSoundFont(unsigned soundFontID);
  // The channel's program; the arguments keep their values when the library gives none.
  void GetProgram(int channel, unsigned& soundFontID, unsigned& bank, unsigned& preset) const;
  int CountMidiChannels() const;
  // Voices sounding now, releasing ones included.
  int ActiveVoiceCount() const;
  float Gain() const;
  void SetGain(float gain);
  // Renders frames of interleaved stereo now; for a synthesizer without audio driver.
  std::vector<float> Render(int frames);
  // What the sound server reports for the stream now: from a block rendered to its sound;
  // negative when the output is not ours to ask (another driver, or none). Wakes a resting
  // output: a run is about to start.
  double ServerLatencyMs() const;
  // While a run plays, the output never rests (the run's notes wait on its clock).
  void HoldOutputAwake(bool held);

  std::unique_ptr<FluidSynthSettings> Settings;
  std::unique_ptr<FluidMidiPlayer> MidiPlayer;
  std::unique_ptr<FluidSequencer> Sequencer;
  std::vector<std::shared_ptr<FluidSoundFont>> SoundFonts;

protected:
  fluid_synth_t* MySynth = nullptr;
  fluid_audio_driver_t* MyAudioDriver = nullptr;
  std::unique_ptr<PulseAudioOutput> OwnOutput;
  // Where ReadSoundFont reads, with settings of its own. Kept until the playing synthesizer is
  // gone: a SoundFont keeps a pointer into the loader that read it.
  fluid_settings_t* ReaderSettings = nullptr;
  fluid_synth_t* Reader = nullptr;
  fluid_sfont_t* HandedOver = nullptr;

private:
  void DeleteSynthesizer();
  // Lists a SoundFont that the synthesizer has just loaded.
  int Listed(int id, const QByteArray& path);
  // The synthesizer's first SoundFont loader: it gives the SoundFont being handed over, and
  // leaves every other file to the library's own loader.
  static fluid_sfont_t* TakeHandedOver(fluid_sfloader_t* loader, const char* path);
  std::vector<std::shared_ptr<FluidSoundFont>>::iterator FindSoundFont(unsigned soundFontID);
};
