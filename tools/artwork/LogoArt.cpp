/*
 * Builds the About window's logo strip and the program icons from text pixel grids, enlarging by
 * whole-pixel factors only. LogoPicture places the enlarged emblem and word mark side by side,
 * centred, on white. IconPicture scales the emblem to an exact icon size and makes its
 * key-coloured pixels transparent.
 */
#include "LogoArt.h"

#include "ArtPalette.h"
#include "PixelGrid.h"

#include <stdexcept>

namespace {

constexpr int Width = 472;
constexpr int Height = 87;
constexpr int EmblemScale = 4;
constexpr int WordScale = 7;
constexpr int Gap = 20;

QImage Enlarged(const QImage& grid, int scale)
{
  // Fast transformation is nearest-neighbour, so each grid pixel becomes a sharp square block.
  return grid.scaled(grid.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}

QImage LogoPicture(const QString& gridFolder)
{
  const QImage emblem = Enlarged(PixelGrid::Read(gridFolder, QStringLiteral("logo_emblem")), EmblemScale);
  const QImage word = Enlarged(PixelGrid::Read(gridFolder, QStringLiteral("logo_word")), WordScale);
  QImage picture(Width, Height, QImage::Format_RGB32);
  picture.fill(ArtPalette::White);
  // If the pair is wider than the strip, left goes negative, and Stamp drops the pixels that fall
  // outside.
  const int left = (Width - emblem.width() - Gap - word.width()) / 2;
  PixelGrid::Stamp(picture, emblem, left, (Height - emblem.height()) / 2);
  PixelGrid::Stamp(picture, word, left + emblem.width() + Gap, (Height - word.height()) / 2);
  return picture;
}

QImage IconPicture(const QString& gridFolder, int size)
{
  const QImage emblem = PixelGrid::Read(gridFolder, QStringLiteral("logo_emblem"));
  // Whole steps only, so the pixel art stays crisp at every size.
  if (emblem.width() != emblem.height() || size % emblem.width() != 0)
    throw std::runtime_error(QStringLiteral("logo_emblem: %1x%2 does not enlarge to a %3-pixel icon")
                                 .arg(emblem.width())
                                 .arg(emblem.height())
                                 .arg(size)
                                 .toStdString());
  // ARGB32 is needed because RGB32 ignores alpha. For example, a 16-wide emblem at size 48 is
  // enlarged by 3.
  QImage icon = Enlarged(emblem, size / emblem.width()).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x)
      if (icon.pixel(x, y) == ArtPalette::Key)
        icon.setPixel(x, y, qRgba(0, 0, 0, 0));
  return icon;
}
