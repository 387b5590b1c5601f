/*
 * Composes a single review image on the staff colour. At the top is a full-size preview of a
 * stretch of score built from the pictures, and below it comes one labelled cell per picture. Each
 * cell is enlarged by a whole-number factor, and instruments appear beside their grey muted copy.
 * The cells are first placed in left-to-right rows so that the sheet's height is known before any
 * painting. The preview finds pictures by file name and therefore needs ViolinKey, sharp, flat,
 * VolumeBar, both bookmark flags and TumboRunning to be present.
 */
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
  // A key-coloured picture takes its transparent colour from its own top-left pixel. The
  // comparison sets the alpha byte on both sides, so only the RGB has to match, and matching
  // pixels become fully transparent.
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
      // The weights 1/3, 1/2 and 1/6 are 2:3:1 over 6, and the sum is then scaled by 2/3. White
      // (255, 255, 255) therefore becomes 255 * 2/3 = 170. Transparent pixels are skipped so that
      // they stay clear.
      const int value =
          static_cast<int>((((qRed(colour) / 3.0 + qGreen(colour) / 2.0) + qBlue(colour) / 6.0) * 2.0) / 3.0);
      grey.setPixel(x, y, qRgb(value, value, value));
    }
  return grey;
}

QImage Doubled(const QImage& picture)
{
  // Fast transformation doubles pixels by nearest neighbour, which keeps pixel art sharp without
  // blending.
  return picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A stretch of the score at its real size, laid out as the score view lays it out, to
// judge the pictures where they stand together.
QImage ScorePreview(const std::vector<Artwork>& artwork)
{
  // Dereferences the find_if result, so the named file has to be in the list.
  const auto find = [&](const QString& file) -> const Artwork& {
    return *std::find_if(artwork.begin(), artwork.end(), [&](const Artwork& art) { return art.File == file; });
  };
  const QRgb guide = qRgb(166, 198, 183);
  const QImage& clef = find(QStringLiteral("ViolinKey.png")).Picture;
  const int margin = clef.width();

  // Rows 50 to 326 hold the staff area, rows 327 and 328 a black rule, and the volume strip lies
  // below them down to row 376. The clef is pasted starting at row 68.
  QImage view(960, 377, QImage::Format_ARGB32);
  view.fill(ArtPalette::White);
  QPainter painter(&view);
  painter.fillRect(0, 50, 960, 277, QColor(ArtPalette::Staff));
  for (int row : {68, 98, 278, 308})
    painter.fillRect(0, row, 960, 4, QColor(guide));
  for (int line = 0; line < 5; ++line)
    painter.fillRect(margin, 128 + 30 * line, 960 - margin, 4, Qt::black);
  painter.fillRect(0, 327, 960, 2, Qt::black);
  for (int y = 0; y < clef.height(); ++y)
    for (int x = 0; x < clef.width(); ++x) {
      const QRgb colour = clef.pixel(x, y);
      const bool dark = qRed(colour) < 200 && qGreen(colour) < 200 && qBlue(colour) < 200;
      // White clef pixels are skipped. Dark pixels are always drawn, but lighter smoothing pixels
      // are not drawn over the guide rows, so those rows still show through the clef's soft edges.
      if ((colour & 0xFFFFFF) != 0xFFFFFF && (dark || (view.pixel(x, y + 68) & 0xFFFFFF) != (guide & 0xFFFFFF)))
        view.setPixel(x, y + 68, colour);
    }

  const QImage sharp = AsShown(find(QStringLiteral("sharp.png"))), flat = AsShown(find(QStringLiteral("flat.png")));
  const QImage bar = find(QStringLiteral("VolumeBar.png")).Picture;
  std::vector<const Artwork*> instruments;
  for (const Artwork& art : artwork)
    if (art.Instrument)
      instruments.push_back(&art);
  for (int column = 0; column < 14; ++column) {
    // x is the right edge of the column's 60-pixel slot. Sprites are drawn at double size, with
    // their right edge at x and their bottom at y.
    const int x = margin + 60 * column + 59;
    for (int note = 0; note < 2; ++note) {
      const size_t instrument = static_cast<size_t>(column + 14 * note) % instruments.size();
      // For example, column 3, note 1 gives position (15 + 7 + 2) % 17 = 7 and y = 310 - 105 =
      // 205.
      const int position = (column * 5 + note * 7 + 2) % 17;
      const int y = 310 - 15 * position;
      const QImage shown = AsShown(*instruments[instrument]);
      painter.drawImage(x - 2 * shown.width(), y - shown.height(),
                        Doubled(column == 6 && note == 0 ? MutedCopy(shown) : shown));
      if ((column + note) % 4 == 1)
        painter.drawImage(x - 46, y - 11, sharp);
      if ((column + note) % 4 == 3)
        painter.drawImage(x - 42, y - 10, flat);
    }
    if (column == 2 || column == 9) {
      const QImage flag = AsShown(
          find(column == 2 ? QStringLiteral("bookmark_big_blue.png") : QStringLiteral("bookmark_big_orange.png")));
      painter.drawImage(x - flag.width(), 0, flag);
    }
    // The bar has three rows per volume step and stands on row 377. Column 0 gets volume 3, a
    // nine-row bar starting at row 368.
    const int volume = column + 3;
    painter.drawImage(QPoint(x - 17, 377 - 3 * volume), bar, QRect(0, 0, 4, 3 * volume));
  }
  painter.drawImage(515, 8, Doubled(AsShown(find(QStringLiteral("TumboRunning.png")))));
  return view;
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
    // The scale is the largest whole factor that keeps the longer side within 160, held between 1
    // and 6. A 20-pixel side gives 8, which is capped to 6, and a 259-pixel side gives 0, which is
    // raised to 1.
    const int side = std::max(art.Picture.width(), art.Picture.height());
    Cell cell{QStringLiteral("%1 %2x%3").arg(art.File).arg(art.Picture.width()).arg(art.Picture.height()),
              {AsShown(art)},
              std::clamp(Largest / side, 1, 6)};
    if (art.Instrument)
      cell.Pictures.push_back(MutedCopy(cell.Pictures.front()));
    cells.push_back(cell);
  }

  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);

  // Lay the cells out in rows, left to right, before painting, to know the height.
  struct Placed {
    const Cell* Of;
    QPoint At;
  };
  std::vector<Placed> placed;
  const QImage preview = ScorePreview(artwork);
  QPoint at(Margin, 2 * Margin + preview.height());
  int rowHeight = 0;
  for (const Cell& cell : cells) {
    int width = 0, height = 0;
    for (const QImage& picture : cell.Pictures) {
      width += picture.width() * cell.Scale + Margin / 2;
      height = std::max(height, picture.height() * cell.Scale);
    }
    // A cell is as wide as its scaled pictures plus half-margin gaps, and never narrower than its
    // label.
    width = std::max(width, metrics.horizontalAdvance(cell.Label));
    // A cell that would cross the right margin starts a new row. The new row sits below the
    // tallest picture of the previous row, plus the label height and a margin.
    if (at.x() + width > SheetWidth - Margin) {
      at = QPoint(Margin, at.y() + rowHeight + LabelHeight + Margin);
      rowHeight = 0;
    }
    placed.push_back({&cell, at});
    at.rx() += width + Margin;
    rowHeight = std::max(rowHeight, height);
  }

  // After the loop, at and rowHeight describe the last row, so together they give the height the
  // sheet needs.
  QImage sheet(SheetWidth, at.y() + rowHeight + LabelHeight + Margin, QImage::Format_RGB32);
  sheet.fill(ArtPalette::Staff);
  QPainter painter(&sheet);
  painter.setFont(font);
  painter.drawImage(Margin, Margin, preview);
  for (const Placed& place : placed) {
    int x = place.At.x(), bottom = place.At.y();
    for (const QImage& picture : place.Of->Pictures) {
      const QRect target(x, place.At.y(), picture.width() * place.Of->Scale, picture.height() * place.Of->Scale);
      painter.drawImage(target, picture);
      x += target.width() + Margin / 2;
      bottom = std::max(bottom, target.bottom());
    }
    // Each label is drawn 16 pixels below the lowest edge of the cell's pictures.
    painter.drawText(QPoint(place.At.x(), bottom + 16), place.Of->Label);
  }
  return sheet;
}
