#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// What a song file says about its sound: the SoundFont it plays from ("|custom|" while the
// channels are set up one by one) and, for such a song, each channel's program.
struct SongSoundFonts {
  struct ChannelProgram {
    std::int32_t Channel = 0;
    // A display name; empty for a SoundFont that is not loaded.
    QString SoundFont;
    std::uint32_t Bank = 0;
    std::uint32_t Preset = 0;
    bool operator==(const ChannelProgram&) const = default;
  };

  QString SoundFont;
  // In file order; written only when there are any.
  std::vector<ChannelProgram> Channels;
  bool operator==(const SongSoundFonts&) const = default;
};
