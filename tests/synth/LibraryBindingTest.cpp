/*
 * Checks what the facade, the synthesizer and the settings and player wrappers do when the
 * FluidSynth library cannot be loaded or fails to build. Each test narrows FluidLibraryAccess's
 * list of candidates. The fixture's TearDown restores the default list, so later tests find the
 * real library. TemporaryDataHome gives a test its own data folder, so it can see that nothing was
 * set up there.
 */
#include "SynthTestSupport.h"

#include "synth/FluidLibraryAccess.h"
#include "synth/FluidMidiPlayer.h"
#include "synth/FluidSynth.h"
#include "synth/FluidSynthInterface.h"
#include "synth/FluidSynthSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Points the library search at one candidate for the test's lifetime.
class LibrarySearch : public ::testing::Test {
protected:
  // TearDown runs even after a failed assertion, so a narrowed search cannot leak into other
  // tests.
  void TearDown() override { FluidLibraryAccess::SetLibraryCandidates(FluidLibraryAccess::DefaultLibraryCandidates()); }
  TempFolder Folder;
};

}

TEST_F(LibrarySearch, WithoutAUsableLibraryConstructionFailsWithTheMessageTheUserSees)
{
  // A text file under the library's file name, so the loader finds a file but cannot load it.
  QFile notALibrary(Folder.File(QStringLiteral("text/libfluidsynth.so.3")));
  QDir().mkpath(Folder.File(QStringLiteral("text")));
  ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
  notALibrary.write("not a shared library\n");
  notALibrary.close();

  const struct {
    const char* what;
    QStringList candidates;
  } cases[] = {
      {"empty folder", {Folder.File(QStringLiteral("libfluidsynth.so.3"))}},
      {"text file under the library's name", {notALibrary.fileName()}},
      {"another library", {QStringLiteral("libm.so.6")}},
      {"no candidate at all", {}},
  };
  // A private data folder shows whether a failed construction still created the SoundFonts folder.
  TemporaryDataHome dataHome;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FluidLibraryAccess::SetLibraryCandidates(c.candidates);
    try {
      FluidSynthInterface facade(AudioOutput::Offline);
      FAIL() << "constructed without the library";
    } catch (const FluidSynthException& error) {
      // Each kind of failure must end in the same exception and the same user-facing text.
      EXPECT_STREQ(error.what(), "The fluidsynth library cannot be found!");
    }
  }
  EXPECT_FALSE(QFileInfo::exists(dataHome.SoundFontsFolder())) << "nothing is set up without the library";

  FluidLibraryAccess::SetLibraryCandidates(FluidLibraryAccess::DefaultLibraryCandidates());
  // Restoring the default list within the test shows that the search recovers.
  EXPECT_NO_THROW(FluidSynth{AudioOutput::Offline}) << "the real library is found again";
}

TEST_F(LibrarySearch, WrappersGiveNeutralResultsWithoutTheLibrary)
{
  // A candidate in an empty folder, so no library is found.
  FluidLibraryAccess::SetLibraryCandidates({Folder.File(QStringLiteral("libfluidsynth.so.3"))});
  EXPECT_THROW(FluidSynth{AudioOutput::Offline}, FluidSynthException);

  FluidSynthSettings settings(AudioOutput::Offline);
  // The setters before have no effect, and the getters give fixed fallbacks whatever was set.
  settings.Synth.set_midi_channels(32);
  settings.Audio.set_driver(1);
  EXPECT_EQ(settings.Synth.midi_channels(), -1);
  EXPECT_EQ(settings.Synth.gain(), -1.0);
  EXPECT_FALSE(settings.Synth.reverb_active());
  EXPECT_EQ(settings.Audio.alsa_device(), QString());
  EXPECT_EQ(settings.Audio.driver(), 0);
  EXPECT_EQ(settings.Audio.sample_format(), 1);
  EXPECT_FALSE(settings.Audio.jack_autoconnect());
  EXPECT_FALSE(settings.IsSettingAvailable("synth.gain"));

  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;
  // The out parameters must stay null when there is no library.
  settings.CreateSynthWithDriver(synth, driver);
  EXPECT_EQ(synth, nullptr);
  EXPECT_EQ(driver, nullptr);

  // A player over no synthesizer must accept calls and return without acting.
  FluidMidiPlayer player(nullptr);
  player.AddFile(TestSoundFont("Tiny.sf2"));
  player.Play();
  EXPECT_FALSE(player.IsMidiFile(TestSoundFont("Tiny.sf2")));
}

// A build that fails once the library was found leaves no synthesizer: the first use says why,
// and so does every later one.
TEST_F(LibrarySearch, ABuildThatFailsAfterTheLibraryWasFoundFailsEveryUse)
{
  TemporaryDataHome dataHome;
  // A library the build names for this test: it is found but, as the expected message says, the
  // synthesizer's sequencer cannot be set up.
  FluidLibraryAccess::SetLibraryCandidates({QStringLiteral(QUAVORN_FLUIDSYNTH_WITHOUT_SEQUENCER)});
  bool whenBuiltRan = false;
  FluidSynthInterface facade(AudioOutput::Offline, [&] { whenBuiltRan = true; });
  // Waiting does not throw even though the build failed; the failure shows on use.
  EXPECT_NO_THROW(facade.WaitForLibrary());
  // Two uses show that the error is raised every time, not only once.
  for (const char* use : {"first", "second"}) {
    SCOPED_TRACE(use);
    try {
      facade.GetSoundFontUBound();
      ADD_FAILURE() << "used without a synthesizer";
    } catch (const FluidSynthException& error) {
      EXPECT_STREQ(error.what(), "The synthesizer's note sequencer could not be set up.");
    }
    EXPECT_FALSE(facade.IsBuilt());
  }
  // The callback runs only after a successful build.
  EXPECT_FALSE(whenBuiltRan);
}
