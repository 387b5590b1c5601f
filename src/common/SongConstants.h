#pragma once

#include <cstdint>

// The song's domain constants. Header only and free of the model's types: the song model and
// the synthesizer both build on them, and neither sees the other.
namespace SongConstants {

// Instrument n sounds on MIDI channel n.
inline constexpr std::int32_t Instruments = 19;
// Staff positions run from 0, the lowest, to this.
inline constexpr std::int32_t HighestPosition = 16;
// A column's volume runs from 1 to this.
inline constexpr std::int32_t HighestVolume = 16;
// The most the tempo dialogs accept; more would sound millions of columns a frame.
inline constexpr std::int32_t MaxTempo = 9999;
inline constexpr std::int32_t DefaultTempo = 300;
inline constexpr std::int32_t DefaultMeasureLength = 4;
inline constexpr std::int32_t DefaultVolume = 8;
// The columns of a new song.
inline constexpr std::int32_t NewSongColumns = 29;
// The song file's SoundFont value while the channels are set up one by one.
inline constexpr char CustomSoundFont[] = "|custom|";
// The SoundFont the program ships and selects at start-up, by display name.
inline constexpr char DefaultSoundFont[] = "TumboOriginal";

}
