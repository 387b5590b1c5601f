/*
 * Plays short preview notes through an offline synthesizer and checks when they are released. The
 * fixture's members are built in declaration order, so the data home exists before the
 * synthesizer, and the synthesizer exists before the preview that plays through it.
 */
#include "app/PreviewNotes.h"

#include "synth/FluidSynthInterface.h"
#include "synth/SynthTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

// A sustaining preset rings on while its key is held; the preview lets go of it.
class PreviewNotesTest : public ::testing::Test {
protected:
  PreviewNotesTest() { MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0)); }

  // 4410 frames is a tenth of a second at 44100 frames per second.
  double Loudness() { return Rms(MidiOutput.Render(4410)); }

  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
  PreviewNotes Preview{MidiOutput};
};

TEST_F(PreviewNotesTest, ReleasesTheNoteAboutASecondLater)
{
  Preview.Play(0, 7, 0, 15);
  EXPECT_EQ(Preview.Sounding(), 1);
  EXPECT_GT(Loudness(), 1e-3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Preview.Sounding() == 0; }, 5000));
  // Three seconds are rendered so that the released note's tail dies out before the last loudness
  // check.
  MidiOutput.Render(3 * 44100);
  EXPECT_LT(Loudness(), 1e-5);
}

TEST_F(PreviewNotesTest, TheSameKeyAgainIsReleasedOnceAfterTheLaterPress)
{
  // The same key played twice gives the same return value and keeps only one sounding note.
  // Changing either of the first two arguments adds a new note.
  EXPECT_EQ(Preview.Play(2, 7, 0, 8), Preview.Play(2, 7, 0, 8));
  EXPECT_EQ(Preview.Sounding(), 1);
  Preview.Play(2, 8, 0, 8);
  Preview.Play(3, 7, 0, 8);
  EXPECT_EQ(Preview.Sounding(), 3);
  Preview.ReleaseAll();
  EXPECT_EQ(Preview.Sounding(), 0);
  MidiOutput.Render(3 * 44100);
  EXPECT_LT(Loudness(), 1e-5);
}
