/*
 * Loads pixel art kept as text into RGB32 images and edits them. Read maps each Latin-1 symbol
 * through ArtPalette::Colour and throws runtime_error, prefixed with the file path, on a bad grid.
 * Recoloured swaps colours through a map. Stamp copies every non-key pixel onto a target and clips
 * at its edges.
 */
#include "PixelGrid.h"

#include "ArtPalette.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace PixelGrid {

namespace {

[[noreturn]] void Fail(const QString& path, const QString& why)
{
  throw std::runtime_error(QStringLiteral("%1: %2").arg(path, why).toStdString());
}

}

QImage Read(const QString& folder, const QString& name)
{
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    Fail(path, file.errorString());
  QStringList rows = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
  // A final newline leaves empty trailing entries; "ab\ncd\n" becomes two rows, not three. Empty
  // rows inside the grid stay and fail the width check.
  while (!rows.isEmpty() && rows.last().isEmpty())
    rows.removeLast();
  if (rows.isEmpty() || rows.first().isEmpty())
    Fail(path, QStringLiteral("empty grid"));

  // The first row sets the width every later row must match.
  QImage picture(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    const QString& row = rows.at(y);
    if (row.size() != picture.width())
      Fail(path, QStringLiteral("row %1 is %2 wide, not %3").arg(y + 1).arg(row.size()).arg(picture.width()));
    for (int x = 0; x < picture.width(); ++x) {
      const auto colour = ArtPalette::Colour(row.at(x).toLatin1());
      if (!colour)
        Fail(path, QStringLiteral("row %1 column %2: unknown symbol '%3'").arg(y + 1).arg(x + 1).arg(row.at(x)));
      picture.setPixel(x, y, *colour);
    }
  }
  return picture;
}

QImage Recoloured(const QImage& picture, const QHash<QRgb, QRgb>& colours)
{
  // The converted copy leaves the input untouched; colours missing from the map stay as they are.
  QImage result = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x) {
      const auto found = colours.constFind(result.pixel(x, y));
      if (found != colours.constEnd())
        result.setPixel(x, y, *found);
    }
  return result;
}

void Stamp(QImage& target, const QImage& glyph, int x, int y)
{
  for (int row = 0; row < glyph.height(); ++row)
    for (int column = 0; column < glyph.width(); ++column) {
      const QRgb colour = glyph.pixel(column, row);
      // valid() skips target pixels outside the image, so a glyph may overhang any edge.
      if (colour != ArtPalette::Key && target.valid(x + column, y + row))
        target.setPixel(x + column, y + row, colour);
    }
}

}
