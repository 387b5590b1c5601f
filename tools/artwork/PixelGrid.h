#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// Pixel art kept as text: one line per row, one palette symbol per pixel.
namespace PixelGrid {

// Reads <folder>/<name>.txt; throws std::runtime_error naming the file and row when the
// grid is ragged, empty or uses a symbol outside the palette.
QImage Read(const QString& folder, const QString& name);

// A copy with every colour found in the map replaced by its partner.
QImage Recoloured(const QImage& picture, const QHash<QRgb, QRgb>& colours);

// Draws the glyph onto the target with its top-left corner at (x, y), leaving out the
// key colour.
void Stamp(QImage& target, const QImage& glyph, int x, int y);

}
