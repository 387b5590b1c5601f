/*
 * Maps instrument numbers to song-file element names and back, through one table whose index is
 * the instrument number; a leading x marks a mute mark, whose value is -1 - n.
 */
#include "model/InstrumentNames.h"

#include "common/SongConstants.h"

#include <QLatin1String>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, SongConstants::Instruments> InstrumentKeys = {
    "tumbo", "fennic", "dorli", "star", "flower", "pocketo", "dog",   "cat",    "pig",  "swan",
    "face",  "plane",  "boat",  "car",  "heart",  "coin",    "plant", "maskel", "ghost"};

}

std::string_view InstrumentNames::GetInstName(std::int32_t instrument)
{
  if (instrument < 0 || instrument >= static_cast<std::int32_t>(InstrumentKeys.size()))
    return {};
  return InstrumentKeys[static_cast<std::size_t>(instrument)];
}

std::int32_t InstrumentNames::GetInstValue(QStringView name)
{
  // Example: xcat gives -1 - 7 = -8, and a lone x or an unknown key gives NoInstrument.
  const bool muted = name.startsWith(u'x');
  const QStringView key = muted ? name.sliced(1) : name;
  const auto found = std::find_if(InstrumentKeys.begin(), InstrumentKeys.end(), [key](std::string_view candidate) {
    return QLatin1String(candidate.data(), static_cast<qsizetype>(candidate.size())) == key;
  });
  if (found == InstrumentKeys.end())
    return NoInstrument;
  const auto number = static_cast<std::int32_t>(found - InstrumentKeys.begin());
  return muted ? -1 - number : number;
}
