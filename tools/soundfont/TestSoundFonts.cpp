/*
 * Builds small SoundFonts in memory for tests through SoundFontWriter. Each preset points to one
 * instrument whose single zone plays one rendered, looped sample on every key. Truncated and Large
 * change Tiny's layout by cutting it short or by adding a big sample.
 */
#include "TestSoundFonts.h"

#include "SampleSynth.h"
#include "SoundFontWriter.h"

namespace {

using Gen = SoundFontWriter::Generator;
using Oper = SoundFontWriter::Oper;

void AddSimplePreset(SoundFontWriter& writer, const Timbre& timbre, std::uint16_t bank)
{
  // Renders one sample rooted at key 60; Render returns one sample per root, so front is that
  // sample.
  const int sample = writer.AddSample(std::move(SampleSynth(timbre).Render({{60, 60}}).front()));
  const int instrument =
      writer.AddInstrument({timbre.Name,
                            {{Gen::Value(Oper::ReleaseVolEnv, -2400), Gen::Value(Oper::SampleModes, 1),
                              Gen::Value(Oper::SampleId, sample)}}});
  // Program 0, with one preset zone that names the instrument just added.
  writer.AddPreset({timbre.Name, bank, 0, {{Gen::Value(Oper::InstrumentId, instrument)}}});
}

Timbre Sine(const std::string& name)
{
  Timbre timbre;
  timbre.Name = name;
  timbre.Steady = {{.Ratio = 1, .Amplitude = 1}};
  return timbre;
}

}

std::vector<std::uint8_t> TestSoundFonts::Tiny()
{
  SoundFontWriter writer("Tiny");
  AddSimplePreset(writer, Sine("Tiny"), 0);
  return writer.Bytes();
}

std::vector<std::uint8_t> TestSoundFonts::TwoBanks()
{
  SoundFontWriter writer("TwoBanks");
  AddSimplePreset(writer, Sine("Bank Zero Sine"), 0);
  Timbre square;
  square.Name = "Bank One Square";
  // Odd harmonics 1, 3, 5, 7 and 9 at amplitude 1/h, the first terms of a square wave.
  for (int h = 1; h <= 9; h += 2)
    square.Steady.push_back({.Ratio = double(h), .Amplitude = 1.0 / h});
  AddSimplePreset(writer, square, 1);
  return writer.Bytes();
}

std::vector<std::uint8_t> TestSoundFonts::Truncated()
{
  std::vector<std::uint8_t> bytes = Tiny();
  // Half of the bytes remain, while the RIFF header still states the full size.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

std::vector<std::uint8_t> TestSoundFonts::Large(int megabytes)
{
  SoundFontWriter writer("Large");
  AddSimplePreset(writer, Sine("Large"), 0);
  SoundFontWriter::Sample ballast;
  ballast.Name = "Ballast";
  // 1 MB gives 2^19 = 524288 frames of 2 bytes each, which is 1048576 bytes.
  ballast.Frames.resize(static_cast<std::size_t>(megabytes) << 19);
  // Not zeros, so that nothing along the way can store the data as a hole.
  for (std::size_t i = 0; i < ballast.Frames.size(); ++i)
    ballast.Frames[i] = static_cast<std::int16_t>((i * 2654435761u) >> 20);
  // No instrument refers to the ballast; it only makes the sample data larger.
  writer.AddSample(std::move(ballast));
  return writer.Bytes();
}

std::string TestSoundFonts::NotASoundFont()
{
  return "This is a plain text file with a SoundFont's name; it must be refused.\n";
}
