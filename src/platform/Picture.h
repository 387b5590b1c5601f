#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

// A 24-bit colour &hRRGGBB.
using Color = std::uint32_t;

constexpr Color RGB(int red, int green, int blue)
{
  return (static_cast<Color>(red & 0xFF) << 16) | (static_cast<Color>(green & 0xFF) << 8) |
         static_cast<Color>(blue & 0xFF);
}
constexpr int Red(Color color)
{
  return static_cast<int>((color >> 16) & 0xFF);
}
constexpr int Green(Color color)
{
  return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int Blue(Color color)
{
  return static_cast<int>(color & 0xFF);
}

// A 32-bit picture and its drawing surface. Every operation draws exactly the pixels it
// names and clips to the picture; nothing is antialiased, so colours stay exact.
// Rectangles are (left, top, width, height) and cover columns left to left + width - 1 and
// rows top to top + height - 1.
class Picture {
public:
  // Exactly that size, every pixel white.
  Picture(int width, int height);
  // A copy of the image's pixels at 32 bits; alpha is dropped.
  explicit Picture(const QImage& image);
  // The picture in the file, or nothing when it is missing or no readable picture.
  static std::shared_ptr<Picture> Open(const QString& path);

  Picture(const Picture& other);
  Picture& operator=(const Picture& other);
  Picture(Picture&&) noexcept = default;
  Picture& operator=(Picture&&) noexcept = default;
  ~Picture();

  int Width() const { return Pixels.width(); }
  int Height() const { return Pixels.height(); }

  // Outside the picture a read gives black and a write does nothing.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // Sets the row's pixels from x on to those given, in one pass; clipped like SetPixel.
  void SetRow(int x, int y, std::span<const Color> pixels);

  // The mask: same size, black where this picture is drawn, any other colour where it is
  // left out. Made all black on the first request.
  Picture& Mask();
  bool HasMask() const { return OwnMask != nullptr; }
  // Whether the pixel is drawn as far as the mask goes (true without a mask).
  bool MaskOpaque(int x, int y) const;

  // Drawing leaves out this picture's pure white pixels.
  bool Transparent = false;

  // Drawing state, kept between calls.
  Color ForeColor = 0x000000;
  int TextSize = 12;

  // Copies the source rectangle (sourceX, sourceY, sourceWidth, sourceHeight) onto the
  // destination rectangle (x, y, width, height), scaled by nearest pixel, leaving out what
  // the source's mask and Transparent setting leave out. Omitted sizes: the destination
  // is the source picture's size, the source rectangle is the destination's size.
  // Source pixels outside the source picture are not drawn.
  void DrawPicture(const Picture& source, int x, int y);
  void DrawPicture(const Picture& source, int x, int y, int width, int height, int sourceX, int sourceY);
  void DrawPicture(const Picture& source, int x, int y, int width, int height, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight);

  // In the fore colour.
  void FillRect(int x, int y, int width, int height);
  void DrawRect(int x, int y, int width, int height);
  // Corners are quarters of an ellipse cornerWidth by cornerHeight.
  void FillRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight);
  void DrawRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight);
  // Both end points included.
  void DrawLine(int x1, int y1, int x2, int y2);

  // One line in the fore colour at TextSize pixels, its left end at x and its baseline at
  // y; the second form draws only inside clip.
  void DrawString(const QString& text, int x, int y);
  void DrawString(const QString& text, int x, int y, const QRect& clip);
  int StringWidth(const QString& text) const;

  // Recolours the 4-connected region of pixels that have exactly the start pixel's colour.
  void FloodFill(int x, int y, Color color);

  // The pixels, for handing to Qt (format RGB32).
  const QImage& Image() const { return Pixels; }

  // A rectangle holding every pixel written since the picture was made or since the last
  // call, which starts it afresh: a picture composed off screen shows only what changed.
  QRect TakeChangedRect();

private:
  void FillSpans(int x, int y, int width, int height, int cornerWidth, int cornerHeight, bool outlineOnly);
  void MarkChanged(int x, int y, int width, int height);

  QImage Pixels;
  std::unique_ptr<Picture> OwnMask;
  QRect Changed;
};
