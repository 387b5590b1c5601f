#include "SynthTestSupport.h"

#include "synth/FluidSequencer.h"
#include "synth/FluidSynthInterface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double SampleRate = 44100;

// The default SoundFont's instruments on a synthesizer rendered offline, with its sequencer.
class FluidSequencerTest : public ::testing::Test {
protected:
  FluidSequencerTest() { MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0)); }

  // Milliseconds into the rendered samples of the first one that is not silent; -1 for none.
  static double FirstSoundMs(const std::vector<float>& stereo)
  {
    for (std::size_t i = 0; i < stereo.size(); ++i)
      if (std::fabs(stereo[i]) > 1e-4f)
        return static_cast<double>(i / 2) * 1000 / SampleRate;
    return -1;
  }

  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
  FluidSequencer& Sequencer = *MidiOutput.Sequencer();
};

}

TEST_F(FluidSequencerTest, ANoteStartsWithinOneAudioBlockOfItsTick)
{
  double renderedMs = 0;
  const auto render = [&](int frames) {
    auto samples = MidiOutput.Render(frames);
    renderedMs += frames * 1000 / SampleRate;
    return samples;
  };
  // How long the note takes to rise above silence, from a note-on at the start of a block.
  render(64 * 70);
  const double start = renderedMs;
  const int key = MidiOutput.PlayNote(0, 9, 0, 14);
  const double rise = FirstSoundMs(render(4410));
  MidiOutput.StopNote(0, key);
  render(44100);

  // Ticks are whole milliseconds of rendered audio. The event goes out in the first block
  // (64 samples, 1.45 ms) that starts at or after its tick, and its voice sounds from the next.
  const double block = 64 * 1000 / SampleRate;
  for (const unsigned int delay : {100u, 101u, 137u, 250u}) {
    SCOPED_TRACE(delay);
    render(4410 + static_cast<int>(delay));
    const unsigned int tick = Sequencer.Tick() + delay;
    Sequencer.NoteOnAt(tick, 0, 60, FluidSynthInterface::CalculateVelocity(14));
    Sequencer.NoteOffAt(tick + 50, 0, 60);
    const double from = renderedMs;
    const double heard = from + FirstSoundMs(render(static_cast<int>(SampleRate * 0.3))) - rise;
    EXPECT_GE(heard, tick + block);
    EXPECT_LT(heard, tick + 2 * block);
    render(44100);
  }
  EXPECT_LT(start, renderedMs);
}

TEST_F(FluidSequencerTest, AtOneTickTheNoteOnComesLast)
{
  const unsigned int start = Sequencer.Tick();
  Sequencer.NoteOnAt(start + 10, 13, 60, 100);
  Sequencer.NoteOffAt(start + 10, 13, 60);
  MidiOutput.Render(4410);
  const double sounding = Rms(MidiOutput.Render(4410));
  EXPECT_GT(sounding, 0.002);

  Sequencer.NoteOnAt(start + 300, 13, 62, 100);
  Sequencer.NoteOffAt(start + 301, 13, 60);
  Sequencer.NoteOffAt(start + 301, 13, 62);
  MidiOutput.Render(22050);
  EXPECT_LT(Rms(MidiOutput.Render(4410)), sounding / 20);
}
