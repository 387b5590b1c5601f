#include "LogoArt.h"

#include "ArtPalette.h"
#include "PixelGrid.h"

namespace {

constexpr int Width = 472;
constexpr int Height = 87;
constexpr int EmblemScale = 4;
constexpr int WordScale = 7;
constexpr int Gap = 20;

QImage Enlarged(const QImage& grid, int scale)
{
  return grid.scaled(grid.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}

QImage LogoPicture(const QString& gridFolder)
{
  const QImage emblem = Enlarged(PixelGrid::Read(gridFolder, QStringLiteral("logo_emblem")), EmblemScale);
  const QImage word = Enlarged(PixelGrid::Read(gridFolder, QStringLiteral("logo_word")), WordScale);
  QImage picture(Width, Height, QImage::Format_RGB32);
  picture.fill(ArtPalette::White);
  const int left = (Width - emblem.width() - Gap - word.width()) / 2;
  PixelGrid::Stamp(picture, emblem, left, (Height - emblem.height()) / 2);
  PixelGrid::Stamp(picture, word, left + emblem.width() + Gap, (Height - word.height()) / 2);
  return picture;
}
