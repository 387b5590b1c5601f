/*
 * Checks the MIDI file player a FluidSynth object owns, with the synthesizer rendering offline and
 * loudness standing in for hearing. Each test gets a fresh temporary folder holding the one-note
 * MIDI file and a synthesizer whose channel 0 plays Tiny's first preset. A render louder than 0.01
 * means the file played, and one below Silence means nothing did. The tests cover which paths
 * count as MIDI, Play with nothing or a refused file queued, and a synthesizer reload under a
 * playing player.
 */
#include "SynthTestSupport.h"

#include "synth/FluidSynth.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What an idle synthesizer renders stays far below this.
const double Silence = 1e-4;

// One note, key 60 on channel 0, held half a second.
const char OneNoteMidi[] = "MThd\0\0\0\6\0\0\0\1\0\x60"
                           "MTrk\0\0\0\x0c"
                           "\0\x90\x3c\x64"
                           "\x60\x80\x3c\0"
                           "\0\xff\x2f\0";

class FluidMidiPlayerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QFile midi(MidiFile);
    ASSERT_TRUE(midi.open(QIODevice::WriteOnly));
    // The literal holds zero bytes, so its length comes from sizeof, minus the zero the literal
    // appends.
    midi.write(OneNoteMidi, sizeof OneNoteMidi - 1);
    midi.close();
    const int id = Synth->LoadSoundFont(TestSoundFont("Tiny.sf2"), false);
    ASSERT_GE(id, 0);
    // Channel 0 is the one the file's note uses.
    Synth->ProgramSelect(0, id, 0, 0);
  }

  double PlayedLoudness() { return Rms(Synth->Render(11025)); }

  TempFolder Folder;
  QString MidiFile = Folder.File(QStringLiteral("one-note.mid"));
  // Declared after Folder, which MidiFile needs; members are built in declaration order.
  std::unique_ptr<FluidSynth> Synth = std::make_unique<FluidSynth>(AudioOutput::Offline);
};

}

TEST_F(FluidMidiPlayerTest, OnlyMidiFilesAreRecognised)
{
  const struct {
    const char* what;
    QString file;
    bool midi;
  } cases[] = {
      {"MIDI file", MidiFile, true},
      {"SoundFont", TestSoundFont("Tiny.sf2"), false},
      {"missing file", Folder.File(QStringLiteral("missing.mid")), false},
      {"folder", Folder.Path(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Synth->MidiPlayer->IsMidiFile(c.file), c.midi);
  }
}

TEST_F(FluidMidiPlayerTest, AnAddedMidiFilePlaysThroughTheSynthesizer)
{
  FluidMidiPlayer& player = *Synth->MidiPlayer;
  player.Play();
  EXPECT_LT(PlayedLoudness(), Silence) << "no player, nothing plays";

  player.AddFile(TestSoundFont("Tiny.sf2"));
  player.Play();
  EXPECT_LT(PlayedLoudness(), Silence) << "a file that is no MIDI file is not queued";

  player.Reset();
  // Resetting twice in a row must do no harm.
  player.Reset();
  player.AddFile(MidiFile);
  player.Play();
  EXPECT_GT(PlayedLoudness(), 0.01);
}

TEST_F(FluidMidiPlayerTest, APlayingPlayerGoesBeforeItsSynthesizer)
{
  Synth->MidiPlayer->AddFile(MidiFile);
  Synth->MidiPlayer->Play();
  ASSERT_GT(PlayedLoudness(), 0.01);

  // After a reload the SoundFont and program must be set again before anything can sound.
  Synth->ReloadSynthesizer();
  const int id = Synth->LoadSoundFont(TestSoundFont("Tiny.sf2"), false);
  ASSERT_GE(id, 0);
  Synth->ProgramSelect(0, id, 0, 0);
  Synth->MidiPlayer->Play();
  EXPECT_LT(PlayedLoudness(), Silence) << "the reload dropped the playing player and its file";

  Synth->MidiPlayer->AddFile(MidiFile);
  Synth->MidiPlayer->Play();
  EXPECT_GT(PlayedLoudness(), 0.01) << "a new player plays through the new synthesizer";
  // Destroys the synthesizer while its player is still mid-file.
  Synth.reset();
}
