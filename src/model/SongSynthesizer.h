#pragma once

#include <QString>

#include <cstdint>

// What the song files read and set of the synthesizer: the SoundFont choice and the channel
// programs that travel with a song.
class SongSynthesizer {
public:
  virtual ~SongSynthesizer() = default;

  // "|custom|" while the channels are customised, else the selected SoundFont's display name.
  virtual QString GetLoadedSoundFont() = 0;
  virtual bool IsCustomizedSoundFont() const = 0;
  virtual void SetCustomizedSoundFont(bool customized) = 0;
  // The display name of the channel's SoundFont, or empty text.
  virtual QString GetChannelSFont(std::int32_t channel) = 0;
  virtual void GetProgram(std::int32_t channel, std::uint32_t& id, std::uint32_t& bank, std::uint32_t& preset) = 0;
  virtual void SetProgram(std::int32_t channel, std::uint32_t id, std::uint32_t bank, std::uint32_t preset) = 0;
  // Plays every instrument channel from this SoundFont; clears the customised flag.
  virtual void SelectSoundFont(std::int32_t id) = 0;
  // Loaded SoundFonts by list index: the last index (-1 for none), display name and ID.
  virtual std::int32_t GetSoundFontUBound() = 0;
  virtual QString GetSoundFontName(std::int32_t number, bool byID) = 0;
  virtual std::int32_t GetSoundFontID(std::int32_t index) = 0;
  // The index of the loaded SoundFont with this display name, or -1.
  virtual std::int32_t GetSoundFontByName(const QString& name) = 0;
};
