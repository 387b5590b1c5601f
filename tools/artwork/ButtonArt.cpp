/*
 * Builds button pictures in three steps: it fills a canvas with the colour to be shown as
 * transparent, draws a key cap inside a rectangle and stamps a glyph centred on that cap. Tool
 * buttons cover their whole canvas with the cap on the key colour. Scroll buttons use a fixed 23
 * by 19 white canvas with the cap inset by one pixel. The outline and bevel colours are read once
 * from the shared palette.
 */
#include "ButtonArt.h"

#include "ArtPalette.h"
#include "PixelGrid.h"

namespace ButtonArt {

namespace {

const QRgb Ink = *ArtPalette::Colour('k');
const QRgb Light = *ArtPalette::Colour('w');
const QRgb Shade = *ArtPalette::Colour('F');

// Draws a cap into the rectangle (left, top, width, height) of the picture: an ink
// outline with cut corners, the face, and a one-pixel bevel.
void DrawCap(QImage& picture, QRect cap, QRgb face, Bevel bevel)
{
  const QRgb upperLeft = bevel == Bevel::Raised ? Light : Shade;
  const QRgb lowerRight = bevel == Bevel::Raised ? Shade : Light;
  for (int y = cap.top(); y <= cap.bottom(); ++y)
    for (int x = cap.left(); x <= cap.right(); ++x) {
      const int fromLeft = x - cap.left(), fromTop = y - cap.top();
      const int fromRight = cap.right() - x, fromBottom = cap.bottom() - y;
      const int fromSide = std::min(fromLeft, fromRight), fromEnd = std::min(fromTop, fromBottom);
      // Each corner loses the three pixels whose distances from its side and end add up to less
      // than 2. For example, (0,0), (1,0) and (0,1) keep the background, while (2,0), (1,1) and
      // (0,2) become ink, which forms the cut corner.
      if (fromSide + fromEnd < 2)
        continue;  // the rounded corner stays background
      QRgb colour = face;
      // The ring one pixel inside is checked for the upper and left sides first. So the top-right
      // and bottom-left inner pixels take the upper-left bevel colour. Raised caps are light there
      // and shaded at the lower right, and sunken caps swap the two.
      if (fromSide == 0 || fromEnd == 0 || fromSide + fromEnd == 2)
        colour = Ink;
      else if (fromLeft == 1 || fromTop == 1)
        colour = upperLeft;
      else if (fromRight == 1 || fromBottom == 1)
        colour = lowerRight;
      picture.setPixel(x, y, colour);
    }
}

void StampCentred(QImage& picture, QRect cap, const QImage& glyph, Bevel bevel)
{
  // A sunken glyph moves one pixel right and down to look pressed in. Integer centring sits an odd
  // leftover toward the top left: a 20-wide glyph on a 36-wide cap starts at 8.
  const int push = bevel == Bevel::Sunken ? 1 : 0;
  PixelGrid::Stamp(picture, glyph, cap.left() + (cap.width() - glyph.width()) / 2 + push,
                   cap.top() + (cap.height() - glyph.height()) / 2 + push);
}

}

QImage ToolButton(int width, int height, const QImage& glyph, QRgb face, Bevel bevel)
{
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(ArtPalette::Key);
  const QRect cap(0, 0, width, height);
  DrawCap(picture, cap, face, bevel);
  StampCentred(picture, cap, glyph, bevel);
  return picture;
}

QImage ScrollButton(const QImage& glyph, Bevel bevel)
{
  QImage picture(23, 19, QImage::Format_RGB32);
  picture.fill(ArtPalette::White);
  const QRect cap(1, 1, 21, 17);
  // The raised scroll cap uses the button face 'f' and the pressed one the grey 'g'.
  DrawCap(picture, cap, bevel == Bevel::Raised ? *ArtPalette::Colour('f') : *ArtPalette::Colour('g'), bevel);
  StampCentred(picture, cap, glyph, bevel);
  return picture;
}

}
