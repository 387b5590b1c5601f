#pragma once

#include <QStringView>

#include <cstdint>
#include <string_view>

// The song file's element names of instrument values: the instrument's key, and "x" before it
// for a mute mark of that instrument.
namespace InstrumentNames {

// What GetInstValue gives for a name that is no instrument's.
inline constexpr std::int32_t NoInstrument = -10000;

// The key of an instrument number; empty for any other number.
std::string_view GetInstName(std::int32_t instrument);
// The instrument value of an element name, negative for a mute mark; NoInstrument for others.
std::int32_t GetInstValue(QStringView name);

}
