#include "ClefArt.h"

#include "ArtPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The margin is this wide: the playback's hand-over from the clef to the scrolling
// staff is laid out for it.
constexpr int Width = 110;
// The view copies the clef from its row 68 down to the last staff row, 326.
constexpr int Height = 259;
// The five staff lines in clef rows: the view's rows 128 + 30i, four rows thick.
constexpr int FirstLine = 60;
constexpr int LineStep = 30;
constexpr int LineThickness = 4;

QPainterPath ClefStroke()
{
  QPainterPath path(QPointF(56, 152));
  path.cubicTo(66, 148, 66, 132, 54, 131);  // the inner turn of the curl round the G line
  path.cubicTo(38, 130, 31, 146, 35, 160);
  path.cubicTo(39, 176, 58, 183, 71, 175);
  path.cubicTo(84, 166, 84, 144, 70, 134);  // up the right side
  path.cubicTo(57, 124, 41, 110, 41, 84);   // the rising back
  path.cubicTo(41, 58, 52, 32, 63, 22);
  path.cubicTo(71, 14, 76, 28, 69, 44);  // the top loop
  path.cubicTo(62, 58, 49, 66, 49, 92);
  path.cubicTo(50, 140, 55, 180, 57, 210);  // the stem down through the curl
  path.cubicTo(59, 228, 45, 237, 35, 227);  // the hook at the foot
  return path;
}

}

QImage ClefPicture()
{
  // Drawn on the staff colour so that smoothed edges blend into the staff they will
  // stand on; the untouched staff colour then becomes white, which the view leaves out.
  QImage picture(Width, Height, QImage::Format_RGB32);
  picture.fill(ArtPalette::Staff);
  QPainter painter(&picture);
  for (int line = 0; line < 5; ++line)
    painter.fillRect(QRect(4, FirstLine + LineStep * line, Width - 4, LineThickness), Qt::black);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(*ArtPalette::Colour('k'));
  painter.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(ClefStroke());
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawEllipse(QPointF(38, 222), 7, 7);
  painter.end();

  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (picture.pixel(x, y) == ArtPalette::Staff)
        picture.setPixel(x, y, ArtPalette::White);
  return picture;
}
