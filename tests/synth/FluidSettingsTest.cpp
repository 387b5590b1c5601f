/*
 * Checks the settings wrapper a FluidSynth object exposes through Settings, split into a synth
 * group and an audio group. A table of write and read lambdas checks that values round-trip,
 * including ones read back changed or empty. The audio driver is checked as an index into a driver
 * table, with out-of-range writes and unknown names. Further tests cover the output file name's
 * starting value and whether keys are available by name. Each test builds its own offline
 * FluidSynth, so no written value carries over between tests.
 */
#include "synth/FluidSynth.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class FluidSettings : public ::testing::Test {
protected:
  FluidSynth Synth{AudioOutput::Offline};
  FluidSettingsSynth& SynthKeys = Synth.Settings->Synth;
  // Both references point into Synth.Settings, so they are declared after Synth, which members
  // initialise first.
  FluidSettingsAudio& AudioKeys = Synth.Settings->Audio;
};

}

TEST_F(FluidSettings, ValuesReadBackAsWritten)
{
  // The key only labels the trace; the lambdas capture the fixture by reference and go through the
  // typed accessors, not the key.
  const struct {
    const char* key;
    std::function<void()> write;
    std::function<QString()> read;
    // Booleans and numbers compare as text from QString::number, so 0.6 must read as "0.6" and
    // 48000.0 as "48000".
    QString expected;
  } cases[] = {
      {"synth.reverb.active", [&] { SynthKeys.set_reverb_active(false); },
       [&] { return QString::number(SynthKeys.reverb_active()); }, "0"},
      {"synth.reverb.active", [&] { SynthKeys.set_reverb_active(true); },
       [&] { return QString::number(SynthKeys.reverb_active()); }, "1"},
      {"synth.chorus.active", [&] { SynthKeys.set_chorus_active(false); },
       [&] { return QString::number(SynthKeys.chorus_active()); }, "0"},
      {"synth.midi-channels", [&] { SynthKeys.set_midi_channels(32); },
       [&] { return QString::number(SynthKeys.midi_channels()); }, "32"},
      {"synth.polyphony", [&] { SynthKeys.set_polyphony(64); }, [&] { return QString::number(SynthKeys.polyphony()); },
       "64"},
      {"synth.sample-rate", [&] { SynthKeys.set_sample_rate(48000.0); },
       [&] { return QString::number(SynthKeys.sample_rate()); }, "48000"},
      {"synth.gain", [&] { SynthKeys.set_gain(0.6); }, [&] { return QString::number(SynthKeys.gain()); }, "0.6"},
      {"synth.audio-channels", [&] { SynthKeys.set_audio_channels(2); },
       [&] { return QString::number(SynthKeys.audio_channels()); }, "2"},
      {"audio.periods", [&] { AudioKeys.set_periods(4); }, [&] { return QString::number(AudioKeys.periods()); }, "4"},
      {"audio.period-size", [&] { AudioKeys.set_period_size(128); },
       [&] { return QString::number(AudioKeys.period_size()); }, "128"},
      {"audio.sample-format", [&] { AudioKeys.set_sample_format(0); },
       [&] { return QString::number(AudioKeys.sample_format()); }, "0"},
      {"audio.sample-format", [&] { AudioKeys.set_sample_format(5); },
       [&] { return QString::number(AudioKeys.sample_format()); }, "1"},
      {"audio.alsa.device", [&] { AudioKeys.set_alsa_device("hw:1"); }, [&] { return AudioKeys.alsa_device(); },
       "hw:1"},
      {"audio.jack.autoconnect", [&] { AudioKeys.set_jack_autoconnect(true); },
       [&] { return QString::number(AudioKeys.jack_autoconnect()); }, "1"},
      {"audio.jack.id", [&] { AudioKeys.set_jack_id("quavorn"); }, [&] { return AudioKeys.jack_id(); }, "quavorn"},
      {"audio.jack.multi", [&] { AudioKeys.set_jack_multi(true); },
       [&] { return QString::number(AudioKeys.jack_multi()); }, "1"},
      {"audio.oss.device", [&] { AudioKeys.set_oss_device("/dev/dsp1"); }, [&] { return AudioKeys.oss_device(); },
       "/dev/dsp1"},
      {"audio.pulseaudio.server", [&] { AudioKeys.set_pulseaudio_server("unix:/run/pa"); },
       [&] { return AudioKeys.pulseaudio_server(); }, "unix:/run/pa"},
      {"audio.pulseaudio.device", [&] { AudioKeys.set_pulseaudio_device("sink"); },
       [&] { return AudioKeys.pulseaudio_device(); }, "sink"},
      // A key this library does not have reads as nothing and takes no value.
      {"audio.dsound.device", [&] { AudioKeys.set_dsound_device("x"); }, [&] { return AudioKeys.dsound_device(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Cases run in table order on one settings object, so reverb is written off and then on. The
    // second sample-format case writes 5 and expects 1, so a written value is not always what
    // reads back.
    c.write();
    EXPECT_EQ(c.read(), c.expected);
  }
}

TEST_F(FluidSettings, DriverIsAnIndexIntoTheDriverTable)
{
  const struct {
    int written;
    int read;
  } cases[] = {{7, 7}, {8, 8}, {1, 1}, {9, 9}, {0, 0}, {3, 3}, {-1, 3}, {10, 3}};
  // Starts from a known index so the first case is not compared against whatever the fresh
  // settings held.
  AudioKeys.set_driver(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // Indices 0 to 9 read back as written; -1 and 10 both read as 3, the value the previous case
    // left.
    AudioKeys.set_driver(c.written);
    EXPECT_EQ(AudioKeys.driver(), c.read);
  }
  // A name not found in the table reads as index 0.
  AudioKeys.SetDriverName("sdl2");
  EXPECT_EQ(AudioKeys.driver(), 0) << "a name outside the table";
  EXPECT_EQ(FluidSettingsAudio::DriverName(3), "coreaudio");
}

TEST_F(FluidSettings, FileNameIsRememberedAndStartsAsTheLibrarysDefault)
{
  // Read before any write, so it shows the starting value of a fresh object.
  EXPECT_EQ(AudioKeys.file_name(), "fluidsynth.raw");
  // A backslash in the path is kept as it is.
  AudioKeys.set_file_name("/tmp/a\\b.raw");
  EXPECT_EQ(AudioKeys.file_name(), "/tmp/a\\b.raw");
}

TEST_F(FluidSettings, KnownSettingsAreAvailable)
{
  // Availability is looked up by the library's own key names.
  EXPECT_TRUE(Synth.Settings->IsSettingAvailable("synth.gain"));
  EXPECT_TRUE(Synth.Settings->IsSettingAvailable("audio.driver"));
  EXPECT_FALSE(Synth.Settings->IsSettingAvailable("synth.no-such-setting"));
}
