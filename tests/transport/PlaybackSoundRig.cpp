/*
 * Sets up the offline synthesizer on its first SoundFont and writes stand-alone test notes. It
 * renders sound as the rig's clock moves and keeps the left channel for level checks.
 */
#include "PlaybackSoundRig.h"

#include <cmath>

PlaybackSoundRig::PlaybackSoundRig()
{
  MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(0));
}

void PlaybackSoundRig::StandAloneNotes(int columns)
{
  LengthenTo(columns);
  for (int column = 0; column < columns; ++column)
    AddNote(column, column % 2 == 0 ? Car : -1 - Car, 9);
}

void PlaybackSoundRig::Record(double ms)
{
  // The span becomes a sample-frame count: 20 ms at 44100 Hz is 882. It renders even when Keep is
  // off, so the synthesizer stays in step.
  const auto samples = MidiOutput.Render(static_cast<int>(std::lround(ms * SampleRate / 1000)));
  if (!Keep)
    return;
  for (std::size_t i = 0; i < samples.size(); i += 2)
    Left.push_back(samples[i]);
}

double PlaybackSoundRig::RecordedRms(std::size_t from) const
{
  double sum = 0;
  for (std::size_t i = from; i < Left.size(); ++i)
    sum += double{Left[i]} * Left[i];
  return Left.size() > from ? std::sqrt(sum / static_cast<double>(Left.size() - from)) : 0;
}
