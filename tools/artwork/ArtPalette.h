#pragma once

#include <QRgb>

#include <optional>

// The one palette every picture is drawn from, so the set reads as one style.
namespace ArtPalette {

// The background of every sprite picture; no figure uses it, since the program makes
// every pixel of exactly this colour transparent.
inline constexpr QRgb Key = 0xFFFF00FFu;
// Drawn as transparent in the scroll buttons; figures use the cream highlight instead.
inline constexpr QRgb White = 0xFFFFFFFFu;
// The score view's staff area, behind the clef and the contact sheet.
inline constexpr QRgb Staff = 0xFFC8E8E0u;

// The colour a grid symbol stands for; nothing for an unknown symbol.
std::optional<QRgb> Colour(char symbol);

}
