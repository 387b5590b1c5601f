#pragma once

#include "platform/Picture.h"

// The program's colours, each named once.
namespace Palette {

inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Black = 0x000000;

// The bars around the score view: the instrument bar, the tool bar and the scroll bar.
inline constexpr Color BarBackground = 0xB8D6CF;
// Inside the tool bar's frames and the scroll bar's button area.
inline constexpr Color FrameInside = 0xDDDDDD;
inline constexpr Color FrameShadow = 0x878787;

// The instrument bar's boxes: free and held instruments.
inline constexpr Color FreeOuter = 0x6666FF;
inline constexpr Color FreeInner = 0x9999FF;
inline constexpr Color HeldOuter = 0x009900;
inline constexpr Color HeldInner = 0x00BB00;

// The staff.
inline constexpr Color Staff = 0xC8E8E0;
inline constexpr Color Guide = 0xA6C6B7;
inline constexpr Color FirstBeat = 0xF49915;

// The scroll bar's markers and box.
inline constexpr Color MarkerDark = 0x000099;
inline constexpr Color MarkerLight = 0x1111FF;
inline constexpr Color BoxTop = 0x3333FF;
inline constexpr Color BoxBottom = MarkerDark;
inline constexpr Color BoxInside = 0x1111DD;

}
