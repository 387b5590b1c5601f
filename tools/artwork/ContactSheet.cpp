#include "ContactSheet.h"

#include "ArtPalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int SheetWidth = 1500;
constexpr int Margin = 16;
constexpr int LabelHeight = 30;
constexpr int Largest = 160;  // pictures are enlarged up to this size, by whole steps

// The picture as the program shows it: its transparent colour let through.
QImage AsShown(const Artwork& art)
{
  QImage shown = art.Picture.convertToFormat(QImage::Format_ARGB32);
  if (art.Shown == Artwork::Transparency::None)
    return shown;
  const QRgb clear = art.Shown == Artwork::Transparency::KeyColour ? art.Picture.pixel(0, 0) : ArtPalette::White;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if ((shown.pixel(x, y) | 0xFF000000u) == (clear | 0xFF000000u))
        shown.setPixel(x, y, 0);
  return shown;
}

// The muted copy as the sprites make it: a 2:3:1 weighted grey scaled by 2/3.
QImage MutedCopy(const QImage& shown)
{
  QImage grey = shown;
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb colour = grey.pixel(x, y);
      if (qAlpha(colour) == 0)
        continue;
      const int value = static_cast<int>((((qRed(colour) / 3.0 + qGreen(colour) / 2.0) + qBlue(colour) / 6.0) * 2.0) / 3.0);
      grey.setPixel(x, y, qRgb(value, value, value));
    }
  return grey;
}

struct Cell {
  QString Label;
  std::vector<QImage> Pictures;
  int Scale;
};

}

QImage ContactSheet(const std::vector<Artwork>& artwork)
{
  std::vector<Cell> cells;
  for (const Artwork& art : artwork) {
    const int side = std::max(art.Picture.width(), art.Picture.height());
    Cell cell{QStringLiteral("%1 %2x%3").arg(art.File).arg(art.Picture.width()).arg(art.Picture.height()),
              {AsShown(art)}, std::clamp(Largest / side, 1, 6)};
    if (art.Instrument)
      cell.Pictures.push_back(MutedCopy(cell.Pictures.front()));
    cells.push_back(cell);
  }

  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);

  // Lay the cells out in rows, left to right, before painting, to know the height.
  struct Placed { const Cell* Of; QPoint At; };
  std::vector<Placed> placed;
  QPoint at(Margin, Margin);
  int rowHeight = 0;
  for (const Cell& cell : cells) {
    int width = 0, height = 0;
    for (const QImage& picture : cell.Pictures) {
      width += picture.width() * cell.Scale + Margin / 2;
      height = std::max(height, picture.height() * cell.Scale);
    }
    width = std::max(width, metrics.horizontalAdvance(cell.Label));
    if (at.x() + width > SheetWidth - Margin) {
      at = QPoint(Margin, at.y() + rowHeight + LabelHeight + Margin);
      rowHeight = 0;
    }
    placed.push_back({&cell, at});
    at.rx() += width + Margin;
    rowHeight = std::max(rowHeight, height);
  }

  QImage sheet(SheetWidth, at.y() + rowHeight + LabelHeight + Margin, QImage::Format_RGB32);
  sheet.fill(ArtPalette::Staff);
  QPainter painter(&sheet);
  painter.setFont(font);
  for (const Placed& place : placed) {
    int x = place.At.x(), bottom = place.At.y();
    for (const QImage& picture : place.Of->Pictures) {
      const QRect target(x, place.At.y(), picture.width() * place.Of->Scale, picture.height() * place.Of->Scale);
      painter.drawImage(target, picture);
      x += target.width() + Margin / 2;
      bottom = std::max(bottom, target.bottom());
    }
    painter.drawText(QPoint(place.At.x(), bottom + 16), place.Of->Label);
  }
  return sheet;
}
