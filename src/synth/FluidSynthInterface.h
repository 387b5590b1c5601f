#pragma once

#include "synth/AddedSoundFont.h"
#include "synth/FluidSoundFont.h"
#include "synth/FluidSynth.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class SoundFontFolder;

// The one object through which the program makes sound and manages SoundFonts. Instrument n
// sounds on MIDI channel n (0 to 18); a SoundFont made for the program holds the 19
// instruments as presets 0 to 18 of bank 0. SoundFonts are known by their index in the load
// order and by the ID the library gave them.
class FluidSynthInterface {
public:
  // Configures the synthesizer and loads every SoundFont of the SoundFonts folder.
  // FluidSynthException when the library is missing.
  explicit FluidSynthInterface(AudioOutput output = AudioOutput::Device);
  // The same work on a thread of its own, so that the window need not wait for the library's
  // dependencies, the sound server or the SoundFonts. whenBuilt then runs once on the main
  // thread: from the event loop as the work ends, or earlier at the first call that needs the
  // synthesizer, which waits for it.
  FluidSynthInterface(AudioOutput output, std::function<void()> whenBuilt);
  ~FluidSynthInterface();
  FluidSynthInterface(const FluidSynthInterface&) = delete;
  FluidSynthInterface& operator=(const FluidSynthInterface&) = delete;

  // Returns once the library is found, long before the synthesizer is built; throws
  // FluidSynthException when it is missing, as the constructor above does.
  void WaitForLibrary();
  // Whether the synthesizer is built and whenBuilt has run; never after a failed build.
  bool IsBuilt() const { return !Building.valid() && !BuildFailure; }

  // Voices enough that none is stolen while every instrument is held at the fastest tempo with
  // sustaining presets; the library's default of 256 is not.
  static constexpr int Polyphony = 1024;

  // Sounds the note of a staff position (0 to 16) and accidental (-1, 0, 1) at the velocity
  // of a column volume; returns the key, for StopNote.
  int PlayNote(int channel, int position, int accidental, int volume);
  // Every instrument channel takes that SoundFont's bank 0, preset equal to the channel.
  void SelectSoundFont(int id);
  void StopNote(int channel, int position, int accidental);
  void StopNote(int channel, int key);
  // White keys from A (45) at position 0 to C (72) at position 16, shifted by the accidental;
  // held to the MIDI key range.
  static int CalculateMidiNotePos(int position, int accidental);
  // Ceil(volume * volume / 3) + 4, held to 1..127 so that no volume falls silent.
  static int CalculateVelocity(int volume);

  bool IsSoundFont(const QString& file) const;
  // Number of loaded SoundFonts less one; -1 when none is.
  int GetSoundFontUBound() const;
  // By index, or by ID (then "Error" when no SoundFont has it).
  QString GetSoundFontName(int number, bool byID) const;
  int GetSoundFontID(int index) const;
  QString GetChannelSFont(int channel) const;
  QString GetChannelPresetName(int channel) const;
  std::shared_ptr<FluidSoundFont> GetSFont(int index) const;
  // Index of the first SoundFont whose file is that name, ".sf2" added when missing and
  // letter case ignored; -1 when none is.
  int GetSoundFontByName(const QString& name) const;

  void SetProgram(int channel, unsigned id, unsigned bank, unsigned preset);
  void GetProgram(int channel, unsigned& id, unsigned& bank, unsigned& preset) const;
  // The song file's SoundFont value: "|custom|" for channels set up one by one; the name a song
  // gave, while it names a SoundFont that is not loaded.
  QString GetLoadedSoundFont() const;

  // Copies a SoundFont into the SoundFonts folder and loads it at the end of the list; says why
  // a file is refused. A failure adds nothing to the list or the folder, and overwrites
  // nothing. The copy and the reading run on a thread of their own while this thread's event
  // loop goes on without user input, so that a song playing keeps its notes; the synthesizer
  // itself is held only for a moment.
  AddedSoundFont AddSoundFont(const QString& file);

  // The file name without a trailing ".sf2" in any letter case.
  static QString DisplayName(const QString& fileName);
  // What start-up did to the SoundFonts folder that the user must hear of (a damaged default
  // SoundFont put back); empty when there is nothing to tell.
  const QString& StartUpNotice() const { return Built(), DefaultSoundFontNotice; }

  // Notes timed on the synthesizer's sample clock; nullptr without the library.
  FluidSequencer* Sequencer() const { return Built().Sequencer.get(); }
  // Voices sounding now, releasing ones included.
  int ActiveVoiceCount() const { return Built().ActiveVoiceCount(); }

  bool AudioIsSilent() const;
  // Runs on the main thread when the sound server goes away while the program runs.
  void WhenSoundLost(std::function<void()> notice) { Built().Settings->SoundLost = std::move(notice); }
  // From a note rendered now to its sound leaving the server, in milliseconds, as the server
  // reports it for our stream; with another driver, what that driver was asked to buffer; 0
  // when silent.
  double OutputLatencyMs() const;
  // While a run plays, the output never rests.
  void HoldOutputAwake(bool held) { Built().HoldOutputAwake(held); }
  // Renders frames of interleaved stereo now; for a facade made without audio output.
  std::vector<float> Render(int frames);

  // True while the channels carry programs set up one by one instead of one SoundFont;
  // SelectSoundFont clears it. Like every call that reads or makes the choice, these finish
  // start-up first, so that its choice of the default SoundFont never comes after a song's.
  bool IsCustomizedSoundFont() const { return Built(), CustomizedSoundFont; }
  void SetCustomizedSoundFont(bool customized);
  // A song names a SoundFont that is not loaded here: the channels keep their programs, and a
  // save writes that name back until a SoundFont or a custom set-up is chosen.
  void KeepSongSoundFont(const QString& name);

private:
  bool CustomizedSoundFont = false;
  // The song's own name for its SoundFont while none of the loaded ones has it.
  std::optional<QString> SongSoundFont;
  // Makes the synthesizer and loads the SoundFonts folder; libraryFound runs as soon as the
  // library is known to be there.
  void Build(AudioOutput output, const std::function<void()>& libraryFound);
  // The wrapper, once built; the first call after a build on the worker waits for it and runs
  // whenBuilt. Throws the build's exception, at every call, when the build failed.
  FluidSynth& Built() const;
  // The settings start-up makes the one synthesizer and driver from.
  static void Configure(FluidSynthSettings& settings);
  // The SoundFonts folder, created with the default SoundFont in it when either is missing.
  static SoundFontFolder GetSoundFontFolder();
  // The first loaded SoundFont with that ID; nullptr when none has it.
  const FluidSoundFont* SoundFontWithID(unsigned id) const;

  std::unique_ptr<FluidSynth> FSWrapper;
  int CurSoundFont = 0;
  QString DefaultSoundFontNotice;
  // While the worker builds: its result, the library's answer and what runs after.
  mutable std::future<void> Building;
  mutable std::exception_ptr BuildFailure;
  std::shared_future<void> LibraryAnswer;
  mutable std::function<void()> WhenBuilt;
  // Carries the worker's word that it is done to the main thread; gone with the facade.
  std::unique_ptr<QObject> MainThread = std::make_unique<QObject>();
};
