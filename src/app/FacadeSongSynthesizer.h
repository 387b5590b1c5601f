/*
 * Declares a SongSynthesizer that hands each SoundFont and channel-program query or change to one
 * FluidSynthInterface. Model code can then reach the synthesizer only through this interface.
 */
#pragma once

#include "model/SongSynthesizer.h"

class FluidSynthInterface;

// The song files' view of the synthesizer facade.
class FacadeSongSynthesizer : public SongSynthesizer {
public:
  explicit FacadeSongSynthesizer(FluidSynthInterface& midiOutput);

  QString GetLoadedSoundFont() override;
  bool IsCustomizedSoundFont() const override;
  void SetCustomizedSoundFont(bool customized) override;
  QString GetChannelSFont(std::int32_t channel) override;
  void GetProgram(std::int32_t channel, std::uint32_t& id, std::uint32_t& bank, std::uint32_t& preset) override;
  void SetProgram(std::int32_t channel, std::uint32_t id, std::uint32_t bank, std::uint32_t preset) override;
  void SelectSoundFont(std::int32_t id) override;
  std::int32_t GetSoundFontUBound() override;
  QString GetSoundFontName(std::int32_t number, bool byID) override;
  std::int32_t GetSoundFontID(std::int32_t index) override;
  std::int32_t GetSoundFontByName(const QString& name) override;

private:
  // Bound once in the constructor. A reference cannot be reseated, so the facade stays tied to
  // that one synthesizer for its whole life.
  FluidSynthInterface& MidiOutput;
};
