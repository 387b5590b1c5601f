#include "view/SeqSprite.h"

namespace {

constexpr Color MaskTransparent = 0xFFFFFF;

void SetBlock(Picture& picture, int x, int y, Color color)
{
  picture.SetPixel(2 * x, 2 * y, color);
  picture.SetPixel(2 * x + 1, 2 * y, color);
  picture.SetPixel(2 * x, 2 * y + 1, color);
  picture.SetPixel(2 * x + 1, 2 * y + 1, color);
}

}

SeqSprite::SeqSprite(const Picture& source, int keyX, int keyY, bool makeDouble)
    : ResPicture(source.Width(), source.Height()), MutePicture(0, 0), ResPictureDouble(0, 0)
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
  for (int row = 0; row < shape.Height(); ++row) {
    for (int column = 0; column < shape.Width(); ++column) {
      const int targetX = x + column;
      const int targetY = y + row;
      // Clipped: a shadow reaching past the target's edge darkens only what lies inside.
      if (!shape.MaskOpaque(column, row) || targetX < 0 || targetY < 0 ||
          targetX >= target.Width() || targetY >= target.Height())
        continue;
      const Color pixel = target.Pixel(targetX, targetY);
      target.SetPixel(targetX, targetY,
                      RGB(static_cast<int>(Red(pixel) / 2.0), static_cast<int>(Green(pixel) / 2.0),
                          static_cast<int>(Blue(pixel) / 2.0)));
    }
  }
}

void SeqSprite::PaintSprite(Picture& target, int x, int y, bool useDouble) const
{
  target.DrawPicture(useDouble ? ResPictureDouble : ResPicture, x, y);
}
