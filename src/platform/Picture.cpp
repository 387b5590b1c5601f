/*
 * Implements Picture on an RGB32 QImage whose pixels are written with the alpha byte set and read
 * with it masked off. Each drawing method clips its rectangle with ClipSpan, writes scan lines
 * directly and then records the written area with MarkChanged, so TakeChangedRect can report only
 * what changed. DrawPicture picks a row copier by the source's mask and Transparent flag and
 * scales by nearest pixel. Text goes through QPainter with an unantialiased font, and rounded
 * shapes are built from one-row FillRect spans.
 */
#include "platform/Picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// RGB32 pixels carry 0xFF in their top byte; it is or-ed into every colour this file writes
// itself.
constexpr QRgb Opaque = 0xFF000000;
// Also serves as the mask of the three colour bytes: color & White drops anything above 24 bits.
constexpr Color White = 0xFFFFFF;

QFont TextFont(int size)
{
  // Debian's fonts-dejavu-core; Qt falls back to another sans font without it.
  QFont font(QStringLiteral("DejaVu Sans"));
  // Qt ignores a pixel size below 1, so a TextSize of 0 or less draws at 1 pixel.
  font.setPixelSize(std::max(size, 1));
  // Without antialiasing every glyph pixel is exactly the fore colour.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The source column under each target column first..end - 1 of a scaled draw, -1 where it
// falls outside the source: one division per column instead of one per pixel.
std::vector<int> SourceColumns(int first, int end, int x, int width, int sourceX, int sourceWidth, int sourceLimit)
{
  std::vector<int> columns;
  columns.reserve(static_cast<std::size_t>(end - first));
  for (int targetX = first; targetX < end; ++targetX) {
    // 64-bit so the product cannot overflow; e.g. 4 source columns from sourceX 10 drawn into 8
    // target columns at x 0: target 5 reads 10 + 5 * 4 / 8 = 12, so each source column appears
    // twice.
    const std::int64_t column = sourceX + (std::int64_t{targetX} - x) * sourceWidth / width;
    columns.push_back(column < 0 || column >= sourceLimit ? -1 : static_cast<int>(column));
  }
  return columns;
}

// Copies the source columns first..end - 1 of one row onto the target columns shifted by
// shift, leaving out pixels under a mask pixel other than black and, when WhiteLeftOut, pure
// white ones. Every target pixel is written back, through a bit mask rather than a branch,
// so the compiler can vectorize the loop.
template <bool Masked, bool WhiteLeftOut>
void CopyRow(QRgb* to, const QRgb* from, const QRgb* mask, int first, int end, int shift)
{
  for (int column = first; column < end; ++column) {
    const QRgb pixel = from[column];
    bool leftOut = false;
    // Any bit in the mask's colour bytes leaves the pixel out, so only pure black in the mask
    // draws.
    if constexpr (Masked)
      leftOut = (mask[column] & White) != 0;
    if constexpr (WhiteLeftOut)
      leftOut = leftOut | ((pixel & White) == White);
    // keep is all ones when the pixel is left out and zero otherwise, so the next lines either
    // keep the old target or take the source pixel with its alpha forced on.
    const QRgb keep = 0u - static_cast<QRgb>(leftOut);
    // Source column c lands on target column c + shift; the scaled caller passes to + targetX with
    // shift -column so a single pixel lands at targetX.
    QRgb& target = to[column + shift];
    target = (target & keep) | ((pixel | Opaque) & ~keep);
  }
}

// The part [first, last) of 0..limit that the span start..start + length - 1 covers.
std::pair<int, int> ClipSpan(std::int64_t start, std::int64_t length, int limit)
{
  // 64-bit so start + length cannot overflow; e.g. start -3, length 10, limit 5 gives [0, 5),
  // start 7 gives the empty [5, 5), and start 2, length -4 gives the empty [2, 2) through max.
  const std::int64_t first = std::clamp<std::int64_t>(start, 0, limit);
  const std::int64_t last = std::clamp<std::int64_t>(start + length, 0, limit);
  return {static_cast<int>(first), static_cast<int>(std::max(first, last))};
}

}

// Negative sizes become 0; Changed starts as the whole picture, so the first TakeChangedRect
// reports every pixel.
Picture::Picture(int width, int height)
    : Pixels(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
    , Changed(Pixels.rect())
{
  Pixels.fill(Opaque | White);
}

Picture::Picture(const QImage& image)
    : Picture(image.width(), image.height())
{
  // Transparent parts of the file read white, as on a new picture.
  if (image.isNull())
    return;
  // Painting onto the RGB32 pixels converts any image format and blends its alpha over the white
  // fill.
  QPainter painter(&Pixels);
  painter.drawImage(0, 0, image);
}

std::shared_ptr<Picture> Picture::Open(const QString& path)
{
  QImage image;
  // A load failure gives nullptr rather than an empty picture, so callers can tell there is no
  // picture.
  if (!image.load(path) || image.isNull())
    return nullptr;
  return std::make_shared<Picture>(image);
}

// The mask is held by unique_ptr, so a copy makes its own copy of it.
Picture::Picture(const Picture& other)
    : Transparent(other.Transparent)
    , ForeColor(other.ForeColor)
    , TextSize(other.TextSize)
    , Pixels(other.Pixels)
    , OwnMask(other.OwnMask ? std::make_unique<Picture>(*other.OwnMask) : nullptr)
    , Changed(other.Changed)
{
}

Picture& Picture::operator=(const Picture& other)
{
  if (this != &other) {
    // Building the copy first means a throw while copying leaves this picture as it was; the move
    // that follows is noexcept.
    Picture copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Picture::~Picture() = default;

Color Picture::Pixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= Width() || y >= Height())
    return 0;
  // Alpha is masked off, so the result always fits in 24 bits.
  return reinterpret_cast<const QRgb*>(Pixels.constScanLine(y))[x] & White;
}

void Picture::SetPixel(int x, int y, Color color)
{
  if (x < 0 || y < 0 || x >= Width() || y >= Height())
    return;
  reinterpret_cast<QRgb*>(Pixels.scanLine(y))[x] = Opaque | (color & White);
  MarkChanged(x, y, 1, 1);
}

void Picture::SetRow(int x, int y, std::span<const Color> pixels)
{
  if (y < 0 || y >= Height())
    return;
  // column - x indexes the given colours; e.g. x -2 with 5 colours writes columns 0 to 2 from
  // colours 2 to 4.
  const auto [firstX, endX] = ClipSpan(x, static_cast<std::int64_t>(pixels.size()), Width());
  auto* line = reinterpret_cast<QRgb*>(Pixels.scanLine(y));
  for (int column = firstX; column < endX; ++column)
    line[column] = Opaque | (pixels[static_cast<std::size_t>(column - x)] & White);
  // A row clipped away entirely gives a zero width, which marks nothing.
  MarkChanged(firstX, y, endX - firstX, 1);
}

Picture& Picture::Mask()
{
  // Made only on request, so HasMask stays false and DrawPicture keeps its unmasked paths until
  // then.
  if (!OwnMask) {
    OwnMask = std::make_unique<Picture>(Width(), Height());
    // Filled black where a new Picture is white, so a fresh mask leaves every pixel drawn.
    OwnMask->Pixels.fill(Opaque);
  }
  return *OwnMask;
}

bool Picture::MaskOpaque(int x, int y) const
{
  // Pixel gives black outside the picture, so points outside count as opaque.
  return !OwnMask || OwnMask->Pixel(x, y) == 0;
}

void Picture::DrawPicture(const Picture& source, int x, int y)
{
  DrawPicture(source, x, y, source.Width(), source.Height(), 0, 0);
}

void Picture::DrawPicture(const Picture& source, int x, int y, int width, int height, int sourceX, int sourceY)
{
  DrawPicture(source, x, y, width, height, sourceX, sourceY, width, height);
}

void Picture::DrawPicture(const Picture& source, int x, int y, int width, int height, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight)
{
  // Any empty or negative destination or source size draws nothing.
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
    return;
  // Drawing a picture onto itself could read rows it has already overwritten, so it draws from a
  // copy.
  if (&source == this) {
    const Picture copy(source);
    DrawPicture(copy, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
    return;
  }
  const auto [firstX, endX] = ClipSpan(x, width, Width());
  const auto [firstY, endY] = ClipSpan(y, height, Height());
  const bool scaled = width != sourceWidth || height != sourceHeight;
  // With neither mask nor Transparent every source pixel is drawn, so unscaled rows can be copied
  // with memcpy.
  const bool everyPixel = !source.OwnMask && !source.Transparent;
  // Unscaled, target column t shows source column t - shift; the columns inside the source
  // are worked out once. Scaled, each target column's source column is looked up.
  const auto [fromX, endFromX] = ClipSpan(std::int64_t{sourceX} + (firstX - x), endX - firstX, source.Width());
  // e.g. x 10, sourceX 3: shift 7, and fromX to endFromX are the destination's clipped columns
  // moved into the source and clipped again to the source's width.
  const int shift = static_cast<int>(std::int64_t{x} - sourceX);
  // Chosen once per call so the pixel loop tests neither the mask nor Transparent; each instance
  // names a plain function, so this is a function pointer.
  const auto copyRow = source.OwnMask ? (source.Transparent ? CopyRow<true, true> : CopyRow<true, false>)
                                      : (source.Transparent ? CopyRow<false, true> : CopyRow<false, false>);
  const std::vector<int> columns =
      scaled ? SourceColumns(firstX, endX, x, width, sourceX, sourceWidth, source.Width()) : std::vector<int>();
  for (int targetY = firstY; targetY < endY; ++targetY) {
    // Rows map by the same nearest-pixel rule as columns; unscaled this is sourceY + targetY - y,
    // and a target row whose source row is outside the source stays as it was.
    const std::int64_t rowY = sourceY + (std::int64_t{targetY} - y) * sourceHeight / height;
    if (rowY < 0 || rowY >= source.Height())
      continue;
    const int fromY = static_cast<int>(rowY);
    const auto* from = reinterpret_cast<const QRgb*>(source.Pixels.constScanLine(fromY));
    const auto* mask =
        source.OwnMask ? reinterpret_cast<const QRgb*>(source.OwnMask->Pixels.constScanLine(fromY)) : nullptr;
    auto* to = reinterpret_cast<QRgb*>(Pixels.scanLine(targetY));
    if (scaled) {
      for (int targetX = firstX; targetX < endX; ++targetX)
        if (const int column = columns[targetX - firstX]; column >= 0)
          copyRow(to + targetX, from, mask, column, column + 1, -column);
    } else if (everyPixel) {
      // The clipped source span is empty when the destination lies wholly beside the source.
      if (endFromX > fromX)
        std::memcpy(to + fromX + shift, from + fromX, sizeof(QRgb) * (endFromX - fromX));
    } else {
      copyRow(to, from, mask, fromX, endFromX, shift);
    }
  }
  // A scaled draw marks its whole clipped destination, rows and columns that read outside the
  // source included; an unscaled one marks only the columns it copied.
  if (scaled)
    MarkChanged(firstX, firstY, endX - firstX, endY - firstY);
  else
    MarkChanged(fromX + shift, firstY, endFromX - fromX, endY - firstY);
}

void Picture::FillRect(int x, int y, int width, int height)
{
  if (width <= 0 || height <= 0)
    return;
  const auto [firstX, endX] = ClipSpan(x, width, Width());
  const auto [firstY, endY] = ClipSpan(y, height, Height());
  for (int row = firstY; row < endY; ++row) {
    auto* line = reinterpret_cast<QRgb*>(Pixels.scanLine(row));
    // The fore colour is cut to 24 bits and given the alpha byte before it is written.
    std::fill(line + firstX, line + endX, Opaque | (ForeColor & White));
  }
  MarkChanged(firstX, firstY, endX - firstX, endY - firstY);
}

void Picture::DrawRect(int x, int y, int width, int height)
{
  if (width <= 0 || height <= 0)
    return;
  // Four one-pixel-thick FillRects, each clipped on its own; a width or height of 1 paints the
  // same pixels twice in one colour.
  FillRect(x, y, width, 1);
  FillRect(x, y + height - 1, width, 1);
  FillRect(x, y, 1, height);
  FillRect(x + width - 1, y, 1, height);
}

void Picture::FillRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight)
{
  FillSpans(x, y, width, height, cornerWidth, cornerHeight, false);
}

void Picture::DrawRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight)
{
  FillSpans(x, y, width, height, cornerWidth, cornerHeight, true);
}

void Picture::FillSpans(int x, int y, int width, int height, int cornerWidth, int cornerHeight, bool outlineOnly)
{
  if (width <= 0 || height <= 0)
    return;
  // Row r of the shape covers columns Inset(r) to width - 1 - Inset(r): a pixel belongs to a
  // corner when its centre lies inside the corner's ellipse.
  const double a = std::min(cornerWidth, width) / 2.0;
  const double b = std::min(cornerHeight, height) / 2.0;
  const auto Inset = [&](int r) {
    // The distance of the row's pixel centres from the nearer top or bottom edge, so the top and
    // bottom rows get the same inset.
    const double centre = std::min(r, height - 1 - r) + 0.5;
    if (a <= 0 || b <= 0 || centre >= b)
      return 0;
    const double dy = (b - centre) / b;
    // reach is the ellipse's half-width at that height; e.g. a = b = 4, row 0: dy = 0.875, reach ≈
    // 1.94, ceil(4 - 1.94 - 0.5) = 2, so the row starts at column 2, whose centre 2.5 lies within
    // 1.94 of the ellipse's centre at 4.
    const double reach = a * std::sqrt(1.0 - dy * dy);
    return std::max(0, static_cast<int>(std::ceil(a - reach - 0.5)));
  };
  const auto Span = [&](int first, int last, int row) {
    if (last >= first)
      FillRect(x + first, y + row, last - first + 1, 1);
  };
  // Only rows inside the picture are visited: r runs from -y to Height() - y - 1, clipped to 0 to
  // height - 1.
  const auto [firstRow, endRow] = ClipSpan(-std::int64_t{y}, Height(), height);
  for (int r = firstRow; r < endRow; ++r) {
    const int left = Inset(r);
    const int right = width - 1 - left;
    if (right < left)
      continue;
    // Filled shapes take every row whole; the outline takes its top and bottom rows whole.
    if (!outlineOnly || r == 0 || r == height - 1) {
      Span(left, right, r);
      continue;
    }
    // The outline is every pixel of the shape with a neighbour outside it, so a 4-connected
    // flood fill inside stops at it.
    const int neighbour = std::max(Inset(r - 1), Inset(r + 1));
    // A side pixel is outline when the row above or below is inset further, so each side runs from
    // left to one before the larger neighbouring inset, at least the pixel at left; e.g. left 0
    // and neighbour 3 give columns 0 to 2.
    const int reach = std::min(std::max(neighbour - 1, left), right);
    Span(left, reach, r);
    // Mirrors the left span; on a narrow row the two may overlap, painting the same pixels twice
    // in one colour.
    Span(std::max(width - 1 - reach, left), right, r);
  }
}

void Picture::DrawLine(int x1, int y1, int x2, int y2)
{
  // Bresenham's line for all directions with one error term, in 64 bits so distant end points
  // cannot overflow; e.g. (0,0) to (3,1) sets (0,0), (1,0), (2,1), (3,1).
  const std::int64_t dx = std::abs(std::int64_t{x2} - x1);
  const std::int64_t dy = -std::abs(std::int64_t{y2} - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  std::int64_t error = dx + dy;
  for (;;) {
    // Each point goes through SetPixel, so points outside the picture are stepped over unwritten
    // and each written one is marked changed.
    SetPixel(x1, y1, ForeColor);
    if (x1 == x2 && y1 == y2)
      return;
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y1 += stepY;
    }
  }
}

void Picture::DrawString(const QString& text, int x, int y)
{
  DrawString(text, x, y, Pixels.rect());
}

void Picture::DrawString(const QString& text, int x, int y, const QRect& clip)
{
  const QFont font = TextFont(TextSize);
  {
    // The painter ends with this block, so its drawing is finished before the changed area is
    // worked out.
    QPainter painter(&Pixels);
    painter.setClipRect(clip);
    painter.setFont(font);
    // The pen is opaque and cut to 24 bits like every other drawing colour.
    painter.setPen(QColor::fromRgb(Opaque | (ForeColor & White)));
    painter.drawText(QPoint(x, y), text);
  }
  // The glyphs' box and the line's, with a margin for what a font draws beyond its metrics.
  const QFontMetrics metrics(font);
  // The advance box from the ascent above the baseline; the glyphs' bounding box can reach beyond
  // it, hence the union below.
  const QRect line(x, y - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
  const int margin = font.pixelSize();
  // Padded by one font size on each side, then clipped to clip and the picture; e.g. TextSize 12
  // widens the box by 12 pixels each way.
  const QRect drawn = (metrics.boundingRect(text).translated(x, y) | line).adjusted(-margin, -margin, margin, margin) &
                      clip & Pixels.rect();
  MarkChanged(drawn.x(), drawn.y(), drawn.width(), drawn.height());
}

int Picture::StringWidth(const QString& text) const
{
  // Same font as DrawString, so the width matches the advance DrawString uses.
  return QFontMetrics(TextFont(TextSize)).horizontalAdvance(text);
}

void Picture::FloodFill(int x, int y, Color color)
{
  if (x < 0 || y < 0 || x >= Width() || y >= Height())
    return;
  // Colours are compared with the alpha byte forced on, so alpha never splits a region.
  const QRgb from = Opaque | Pixel(x, y);
  const QRgb to = Opaque | (color & White);
  // Filling with the start colour would keep finding matching pixels and never finish, so it
  // returns at once.
  if (from == to)
    return;
  const auto Row = [this](int row) { return reinterpret_cast<QRgb*>(Pixels.scanLine(row)); };
  // Scan-line fill: each popped seed fills its whole run, then seeds the runs above and below.
  std::vector<std::pair<int, int>> seeds{{x, y}};
  QRect filled;
  while (!seeds.empty()) {
    const auto [seedX, row] = seeds.back();
    seeds.pop_back();
    QRgb* line = Row(row);
    // A seed may already have been filled by an earlier run before it is popped; this check skips
    // it.
    if ((line[seedX] | Opaque) != from)
      continue;
    int left = seedX;
    while (left > 0 && (line[left - 1] | Opaque) == from)
      --left;
    int right = seedX;
    while (right + 1 < Width() && (line[right + 1] | Opaque) == from)
      ++right;
    std::fill(line + left, line + right + 1, to);
    filled |= QRect(left, row, right + 1 - left, 1);
    // Each matching run above or below gets one seed, at its leftmost column within left to right;
    // popping that seed widens it to the full run.
    for (const int next : {row - 1, row + 1}) {
      if (next < 0 || next >= Height())
        continue;
      const QRgb* other = Row(next);
      bool inRun = false;
      for (int column = left; column <= right; ++column) {
        const bool matches = (other[column] | Opaque) == from;
        if (matches && !inRun)
          seeds.emplace_back(column, next);
        inRun = matches;
      }
    }
  }
  // filled starts as a null QRect, and the union with a null rectangle is the other one, so it
  // grows from the first run.
  MarkChanged(filled.x(), filled.y(), filled.width(), filled.height());
}

QRect Picture::TakeChangedRect()
{
  // Hands back the rectangle and leaves an empty one, so the next call reports only later writes.
  return std::exchange(Changed, QRect());
}

void Picture::MarkChanged(int x, int y, int width, int height)
{
  // Empty or negative sizes mark nothing, which covers fully clipped draws.
  if (width > 0 && height > 0)
    Changed |= QRect(x, y, width, height);
}
