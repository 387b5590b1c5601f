#pragma once

#include "model/SongSlot.h"
#include "synth/FluidSynthSettings.h"
#include "view/SpriteBank.h"

#include <QPointer>
#include <QString>

#include <memory>

class FluidSynthInterface;
class Sequencer;
class SoundFontMenu;

// The program's lasting objects: the sprites, the synthesizer facade, the song, the SoundFonts
// menu and the main window. The window and its controls get references to what they use.
class App {
public:
  // When the synthesizer is built: before the window, or beside it on a worker thread, so that
  // the window shows without waiting for the library, the sound server or the SoundFonts.
  enum class SynthesizerBuild { First, Beside };

  // Builds the 23 sprites, the facade, one SoundFonts-menu item per loaded SoundFont (the
  // default one checked and selected) and the main window, not yet shown. Built beside, the
  // SoundFont items come once the synthesizer is there: from the event loop, or at the first
  // use of the synthesizer, which waits for it. Throws MissingPictureException or
  // FluidSynthException (built beside: from WaitForLibrary), which the user must see.
  explicit App(AudioOutput output = AudioOutput::Device, SynthesizerBuild build = SynthesizerBuild::First);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Shows the main window; says once, without waiting for an answer, when there is no sound
  // and when start-up had to put the default SoundFont back.
  void Show();
  // Returns once the synthesizer library is found; FluidSynthException when it is missing.
  void WaitForLibrary();
  // Opens a song file handed to the program, without asking about unsaved changes. What keeps
  // it from opening (no such file, a failure while opening) is said as DocumentNotOpened says it.
  void Event_OpenDocument(const QString& file);
  // Says why a handed document was not opened: in the window, as File > Open reports, since the
  // user may have started the program from a file manager, and on stderr.
  void DocumentNotOpened(const QString& reason);

  SpriteBank Sprites;
  std::unique_ptr<FluidSynthInterface> MidiOutput;
  SongSlot MySong;
  // Belongs to the main window's menu bar.
  QPointer<SoundFontMenu> SoundFonts;
  // Last, so that it goes first: nothing plays into a released synthesizer.
  std::unique_ptr<Sequencer> FirstWin;

private:
  // What start-up does once the synthesizer is built.
  void SynthesizerBuilt();
  // Tells what start-up found, then listens for a sound server that goes away later.
  void ShowStartUpNotices();
  // A message beside the main window that waits for no answer.
  void ShowNotice(const QString& message);
};
