/*
 * Adapts FluidSynthInterface to the SongSynthesizer interface used by the song file code. Every
 * method passes its call straight to the synthesizer held in MidiOutput and adds no state of its
 * own. The facade does not own that synthesizer, so the synthesizer must stay alive for as long as
 * the facade is in use.
 */
#include "app/FacadeSongSynthesizer.h"

#include "synth/FluidSynthInterface.h"

FacadeSongSynthesizer::FacadeSongSynthesizer(FluidSynthInterface& midiOutput)
    : MidiOutput(midiOutput)
{
}

QString FacadeSongSynthesizer::GetLoadedSoundFont() { return MidiOutput.GetLoadedSoundFont(); }

bool FacadeSongSynthesizer::IsCustomizedSoundFont() const
{
  return MidiOutput.IsCustomizedSoundFont();
}

void FacadeSongSynthesizer::SetCustomizedSoundFont(bool customized)
{
  MidiOutput.SetCustomizedSoundFont(customized);
}

QString FacadeSongSynthesizer::GetChannelSFont(std::int32_t channel) { return MidiOutput.GetChannelSFont(channel); }

// Reads into local unsigned variables and then copies them to the std::uint32_t outputs. This way
// the synthesizer's parameter types and this interface's fixed-width types do not have to match.
void FacadeSongSynthesizer::GetProgram(std::int32_t channel, std::uint32_t& id, std::uint32_t& bank,
                                       std::uint32_t& preset)
{
  unsigned soundFont = 0, bankNumber = 0, program = 0;
  MidiOutput.GetProgram(channel, soundFont, bankNumber, program);
  id = soundFont;
  bank = bankNumber;
  preset = program;
}

void FacadeSongSynthesizer::SetProgram(std::int32_t channel, std::uint32_t id, std::uint32_t bank,
                                       std::uint32_t preset)
{
  MidiOutput.SetProgram(channel, id, bank, preset);
}

void FacadeSongSynthesizer::SelectSoundFont(std::int32_t id) { MidiOutput.SelectSoundFont(id); }

std::int32_t FacadeSongSynthesizer::GetSoundFontUBound() { return MidiOutput.GetSoundFontUBound(); }

QString FacadeSongSynthesizer::GetSoundFontName(std::int32_t number, bool byID)
{
  return MidiOutput.GetSoundFontName(number, byID);
}

std::int32_t FacadeSongSynthesizer::GetSoundFontID(std::int32_t index) { return MidiOutput.GetSoundFontID(index); }

std::int32_t FacadeSongSynthesizer::GetSoundFontByName(const QString& name)
{
  return MidiOutput.GetSoundFontByName(name);
}
