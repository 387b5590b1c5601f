#pragma once

#include <QImage>

// The tool bar and scroll bar buttons: a pixel-drawn rounded key cap with a glyph on it.
namespace ButtonArt {

enum class Bevel { Raised, Sunken };

// A tool bar button on the key colour, so both top corners hold the key whichever one
// the tool bar reads; a sunken button carries its glyph one pixel down and right.
QImage ToolButton(int width, int height, const QImage& glyph, QRgb face, Bevel bevel);

// A scroll bar button 23 by 19 on pure white, which the scroll bar leaves transparent.
QImage ScrollButton(const QImage& glyph, Bevel bevel);

}
