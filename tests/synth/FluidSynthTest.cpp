/*
 * Checks the FluidSynth wrapper with a fresh offline synthesizer for each test. The tests cover
 * refused loads, the SoundFonts list across loads, unloads and reloads, handles that outlive their
 * SoundFont, preset walks and lookups, channel programs, channel count and gain. The fixture's
 * Loudness plays a note and measures it with Rms, so a test can tell the synthesizer still sounds.
 * TwoBanks.sf2 is expected to hold exactly two presets, bank 0 and bank 1, both preset 0.
 * ReloadSynthesizer empties the SoundFonts list, which the handle test uses to start each case
 * clean.
 */
#include "SynthTestSupport.h"

#include "synth/FluidSynth.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class FluidSynthWrapper : public ::testing::Test {
protected:
  // Sounds key 60 on channel 0 with the channel's program and gives the loudness of 0.1 s.
  double Loudness()
  {
    Synth.NoteOn(0, 60, 100);
    const double rms = Rms(Synth.Render(4410));
    Synth.NoteOff(0, 60);
    // A further second of rendering after the note-off lets the release fade, so a later call does
    // not measure the tail of this note.
    Synth.Render(44100);
    return rms;
  }

  // Built with AudioOutput::Offline, so audio comes only from Render.
  FluidSynth Synth{AudioOutput::Offline};
};

}

TEST_F(FluidSynthWrapper, BadFilesAreRefusedWithoutHarm)
{
  TempFolder folder;
  const struct {
    const char* what;
    QString file;
    bool refusedBeforeLoading;
  } cases[] = {
      {"text file", TestSoundFont("NotASoundFont.sf2"), true},
      {"truncated SoundFont", TestSoundFont("Truncated.sf2"), false},
      {"missing file", folder.File(QStringLiteral("missing.sf2")), true},
      {"folder", folder.Path(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = Synth.LoadSoundFont(c.file, false);
    EXPECT_LT(id, 0);
    // -2 marks a file refused before any loading; a truncated SoundFont gets past that check, so
    // it is only required to give a negative ID.
    if (c.refusedBeforeLoading) {
      EXPECT_EQ(id, -2);
    }
    // A failed load must leave no entry behind.
    EXPECT_TRUE(Synth.SoundFonts.empty());
  }
  const int id = Synth.LoadSoundFont(TestSoundFont("Tiny.sf2"), false);
  ASSERT_GE(id, 0);
  Synth.ProgramSelect(0, id, 0, 0);
  // An RMS above 0.01 shows the refusals did not leave the synthesizer silent or broken.
  EXPECT_GT(Loudness(), 0.01) << "the synthesizer still plays after the refusals";
}

TEST_F(FluidSynthWrapper, SoundFontListFollowsLoadsAndUnloads)
{
  const int first = Synth.LoadSoundFont(TestSoundFont("Tiny.sf2"), false);
  const int second = Synth.LoadSoundFont(TestSoundFont("TwoBanks.sf2"), false);
  const int third = Synth.LoadSoundFont(TestSoundFont("Tiny.sf2"), false);
  ASSERT_GE(first, 0);
  // IDs are per load, not per file.
  EXPECT_NE(first, third) << "the same file loads twice under two IDs";
  ASSERT_EQ(Synth.SoundFonts.size(), 3u);
  // The list keeps load order, and each entry carries the ID its load returned.
  EXPECT_EQ(Synth.SoundFonts[0]->GetID(), static_cast<unsigned>(first));
  EXPECT_EQ(Synth.SoundFonts[1]->GetID(), static_cast<unsigned>(second));
  EXPECT_EQ(Synth.SoundFonts[2]->GetID(), static_cast<unsigned>(third));
  EXPECT_EQ(Synth.SoundFonts[1]->GetFolderItem(), TestSoundFont("TwoBanks.sf2"));

  // Removing the last entry leaves the earlier ones at their indexes.
  EXPECT_TRUE(Synth.UnloadSoundFont(third, false));
  ASSERT_EQ(Synth.SoundFonts.size(), 2u);
  EXPECT_EQ(Synth.SoundFonts[1]->GetID(), static_cast<unsigned>(second));
  // An ID that was already unloaded gives false rather than touching another entry.
  EXPECT_FALSE(Synth.UnloadSoundFont(third, false)) << "already gone";

  // Reloading keeps the count and the position, and the entry at index 1 must answer from the
  // freshly loaded data.
  Synth.ReloadSoundFont(second);
  ASSERT_EQ(Synth.SoundFonts.size(), 2u);
  const auto preset = Synth.SoundFonts[1]->GetPreset(1, 0);
  ASSERT_TRUE(preset.has_value()) << "the reloaded SoundFont's entry reaches the new structure";
  EXPECT_EQ(preset->GetName(), "Bank One Square");

  Synth.ReloadSynthesizer();
  EXPECT_TRUE(Synth.SoundFonts.empty());
}

TEST_F(FluidSynthWrapper, HandleKeptAfterItsSoundFontIsGoneStillAnswers)
{
  const struct {
    const char* what;
    void (*remove)(FluidSynth& synth, int id);
  } cases[] = {
      {"unloaded", [](FluidSynth& synth, int id) { EXPECT_TRUE(synth.UnloadSoundFont(id, false)); }},
      {"synthesizer replaced", [](FluidSynth& synth, int) { synth.ReloadSynthesizer(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = Synth.LoadSoundFont(TestSoundFont("TwoBanks.sf2"), false);
    ASSERT_GE(id, 0);
    // The shared_ptr copy keeps the entry alive after the list drops it.
    const std::shared_ptr<FluidSoundFont> kept = Synth.SoundFonts.back();
    kept->ResetPresetIterator();
    // One step is taken before removal so the walk's position can be checked afterwards.
    ASSERT_TRUE(kept->NextPreset().has_value());
    c.remove(Synth, id);
    EXPECT_TRUE(Synth.SoundFonts.empty());
    // Another SoundFont may now sit where the old one's memory was.
    ASSERT_GE(Synth.LoadSoundFont(TestSoundFont("Tiny.sf2"), false), 0);

    // The kept handle still answers with its own ID, file and presets, not those of the newly
    // loaded SoundFont.
    EXPECT_EQ(kept->GetID(), static_cast<unsigned>(id));
    EXPECT_EQ(kept->GetFolderItem(), TestSoundFont("TwoBanks.sf2"));
    const auto preset = kept->GetPreset(1, 0);
    ASSERT_TRUE(preset.has_value());
    EXPECT_EQ(preset->GetName(), "Bank One Square");
    // The first preset was taken before removal, so the walk yields the second one and then ends.
    const auto rest = kept->NextPreset();
    ASSERT_TRUE(rest.has_value()) << "the walk goes on where it was";
    EXPECT_EQ(rest->GetName(), "Bank One Square");
    EXPECT_FALSE(kept->NextPreset().has_value());
    // Empties the list so the next case's check after removal starts from nothing.
    Synth.ReloadSynthesizer();
  }
}

TEST_F(FluidSynthWrapper, PresetsWalkWithNameBankAndNumber)
{
  ASSERT_GE(Synth.LoadSoundFont(TestSoundFont("TwoBanks.sf2"), false), 0);
  FluidSoundFont& soundFont = *Synth.SoundFonts[0];
  std::vector<FluidPreset> walk;
  soundFont.ResetPresetIterator();
  // NextPreset gives an empty optional at the end, which stops the loop.
  while (auto preset = soundFont.NextPreset())
    walk.push_back(*preset);
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0].GetName(), "Bank Zero Sine");
  EXPECT_EQ(walk[0].GetBankNum(), 0);
  EXPECT_EQ(walk[0].GetPresetNum(), 0);
  EXPECT_EQ(walk[1].GetName(), "Bank One Square");
  EXPECT_EQ(walk[1].GetBankNum(), 1);
  EXPECT_EQ(walk[1].GetPresetNum(), 0);

  soundFont.ResetPresetIterator();
  ASSERT_TRUE(soundFont.NextPreset().has_value()) << "a walk can start again";
  EXPECT_EQ(soundFont.GetPreset(1, 0)->GetName(), "Bank One Square");
  // Both an unknown preset number and an unknown bank give an empty optional.
  EXPECT_FALSE(soundFont.GetPreset(0, 5).has_value());
  EXPECT_FALSE(soundFont.GetPreset(2, 0).has_value());
}

TEST_F(FluidSynthWrapper, ProgramsGainAndChannels)
{
  const int id = Synth.LoadSoundFont(TestSoundFont("TwoBanks.sf2"), false);
  Synth.ProgramSelect(3, id, 1, 0);
  // The 99s show GetProgram really wrote all three values.
  unsigned soundFontID = 99, bank = 99, preset = 99;
  Synth.GetProgram(3, soundFontID, bank, preset);
  EXPECT_EQ(soundFontID, static_cast<unsigned>(id));
  EXPECT_EQ(bank, 1u);
  EXPECT_EQ(preset, 0u);

  soundFontID = bank = preset = 7;
  Synth.GetProgram(500, soundFontID, bank, preset);
  // 7 + 7 + 7 = 21 only if none of the three was written.
  EXPECT_EQ(soundFontID + bank + preset, 21u) << "a channel the library has not keeps the values";

  EXPECT_EQ(Synth.CountMidiChannels(), 16) << "the library's default";
  // The new channel count takes effect only once ReloadSynthesizer builds a new synthesizer from
  // the settings.
  Synth.Settings->Synth.set_midi_channels(32);
  Synth.ReloadSynthesizer();
  EXPECT_EQ(Synth.CountMidiChannels(), 32);

  Synth.SetGain(0.5f);
  EXPECT_FLOAT_EQ(Synth.Gain(), 0.5f);
}
