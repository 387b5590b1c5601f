#include "view/SeqSprite.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr Color MaskTransparent = 0xFFFFFF;
// The bits that stay in each channel after a shift right by one.
constexpr Color HalfChannels = 0x7F7F7F;

// The part [first, end) of 0..size - 1 that lies inside 0..limit - 1 once moved by offset.
std::pair<int, int> Inside(int offset, int size, int limit)
{
  const std::int64_t first = std::clamp<std::int64_t>(-std::int64_t{offset}, 0, size);
  const std::int64_t end = std::clamp<std::int64_t>(std::int64_t{limit} - offset, first, size);
  return {static_cast<int>(first), static_cast<int>(end)};
}

void SetBlock(Picture& picture, int x, int y, Color color)
{
  picture.SetPixel(2 * x, 2 * y, color);
  picture.SetPixel(2 * x + 1, 2 * y, color);
  picture.SetPixel(2 * x, 2 * y + 1, color);
  picture.SetPixel(2 * x + 1, 2 * y + 1, color);
}

}

SeqSprite::SeqSprite(const Picture& source, int keyX, int keyY, bool makeDouble)
    : ResPicture(source.Width(), source.Height())
    , MutePicture(0, 0)
    , ResPictureDouble(0, 0)
{
  // Drawn onto a new (white) picture: the copy shows what the source shows when drawn.
  ResPicture.DrawPicture(source, 0, 0);
  const Color key = ResPicture.Pixel(keyX, keyY);
  Picture& mask = ResPicture.Mask();
  for (int x = 0; x < ResPicture.Width(); ++x)
    for (int y = 0; y < ResPicture.Height(); ++y)
      if (ResPicture.Pixel(x, y) == key)
        mask.SetPixel(x, y, MaskTransparent);
  if (!makeDouble)
    return;

  MutePicture = Picture(2 * ResPicture.Width(), 2 * ResPicture.Height());
  ResPictureDouble = Picture(2 * ResPicture.Width(), 2 * ResPicture.Height());
  Picture& muteMask = MutePicture.Mask();
  Picture& doubleMask = ResPictureDouble.Mask();
  for (int x = 0; x < ResPicture.Width(); ++x) {
    for (int y = 0; y < ResPicture.Height(); ++y) {
      if (mask.Pixel(x, y) == 0) {
        const Color color = ResPicture.Pixel(x, y);
        const int grey = GreyValue(color);
        SetBlock(MutePicture, x, y, RGB(grey, grey, grey));
        SetBlock(ResPictureDouble, x, y, color);
      } else {
        SetBlock(muteMask, x, y, MaskTransparent);
        SetBlock(doubleMask, x, y, MaskTransparent);
      }
    }
  }
}

int SeqSprite::GreyValue(Color color)
{
  // The order of the operations is part of the result: truncation makes (2, 1, 2) grey 0.
  const double red = Red(color);
  const double green = Green(color);
  const double blue = Blue(color);
  return static_cast<int>((((red / 3 + green / 2) + blue / 6) * 2) / 3);
}

void SeqSprite::PaintMutePicture(Picture& target, int x, int y) const
{
  target.DrawPicture(MutePicture, x, y);
}

void SeqSprite::PaintShadow(Picture& target, int x, int y, bool useDouble) const
{
  const Picture& shape = useDouble ? ResPictureDouble : ResPicture;
  // Clipped: a shadow reaching past the target's edge darkens only what lies inside.
  const auto [firstRow, endRow] = Inside(y, shape.Height(), target.Height());
  const auto [firstColumn, endColumn] = Inside(x, shape.Width(), target.Width());
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = firstColumn; column < endColumn; ++column) {
      if (!shape.MaskOpaque(column, row))
        continue;
      // Each channel halved and truncated: the shift is exact for channels of 0 to 255.
      const Color pixel = target.Pixel(x + column, y + row);
      target.SetPixel(x + column, y + row, (pixel >> 1) & HalfChannels);
    }
  }
}

void SeqSprite::PaintSprite(Picture& target, int x, int y, bool useDouble) const
{
  target.DrawPicture(useDouble ? ResPictureDouble : ResPicture, x, y);
}
