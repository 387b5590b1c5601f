/*
 * Tests the Picture drawing surface: pixel access, rectangles, lines, rounded rectangles, flood
 * fill, scaled copies with masks and transparency, text, PNG loading and the changed-rectangle
 * record. Most checks compare every pixel against a rule given as a predicate, or compare the sets
 * of pixels of one colour. A new picture is white and drawing uses ForeColor, so Inked gives a
 * white picture that draws in Ink, and every Ink pixel is one the drawing wrote.
 */
#include "platform/Picture.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace {

constexpr Color White = 0xFFFFFF;
constexpr Color Ink = 0x123456;

// Every pixel of the picture is Ink where inside(x, y) and white elsewhere.
void ExpectInkExactly(const Picture& picture, const std::function<bool(int, int)>& inside)
{
  // ASSERT inside the loop ends this check at the first wrong pixel instead of reporting every
  // one.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      ASSERT_EQ(picture.Pixel(x, y), inside(x, y) ? Ink : White) << "at " << x << ", " << y;
}

bool InRect(int x, int y, int left, int top, int right, int bottom)
{
  // Bounds are inclusive, so a right below left selects nothing.
  return x >= left && x <= right && y >= top && y <= bottom;
}

Picture Inked(int width, int height)
{
  Picture picture(width, height);
  picture.ForeColor = Ink;
  return picture;
}

// The pixels of the colour, as (x, y) pairs.
std::set<std::pair<int, int>> PixelsOf(const Picture& picture, Color color)
{
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Pixel(x, y) == color)
        found.emplace(x, y);
  return found;
}

}

TEST(Picture, NewPictureIsWhiteAndPixelAccessStaysInside)
{
  Picture picture(7, 5);
  EXPECT_EQ(picture.Width(), 7);
  EXPECT_EQ(picture.Height(), 5);
  EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
  ExpectInkExactly(picture, [](int, int) { return false; });

  picture.SetPixel(6, 4, Ink);
  EXPECT_EQ(picture.Pixel(6, 4), Ink);
  // Writes outside the picture are dropped and reads outside give 0, so a stray coordinate neither
  // changes nor reveals any pixel.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {7, 0}, {0, 5}}) {
    picture.SetPixel(x, y, Ink);
    EXPECT_EQ(picture.Pixel(x, y), 0u);
  }
  ExpectInkExactly(picture, [](int x, int y) { return x == 6 && y == 4; });
}

TEST(Picture, ColourParts)
{
  // RGB packs red into the highest of the three bytes: 200 is C8, 232 is E8 and 224 is E0.
  EXPECT_EQ(RGB(200, 232, 224), 0xC8E8E0u);
  EXPECT_EQ(Red(0xF49915), 244);
  EXPECT_EQ(Green(0xF49915), 153);
  EXPECT_EQ(Blue(0xF49915), 21);
}

TEST(Picture, RectanglesCoverExactlyWidthByHeightPixelsClippedToThePicture)
{
  struct Case {
    int x, y, width, height;
    int left, top, right, bottom;  // expected, inclusive; right < left for none
  };
  // {-3, -2, 5, 4} reaches x -3..1 and y -2..1, which clips to 0..1 both ways. A zero or negative
  // size, or a rectangle wholly left of the picture, covers nothing.
  const Case cases[] = {
      {2, 3, 5, 4, 2, 3, 6, 6},   {0, 0, 1, 1, 0, 0, 0, 0},    {-3, -2, 5, 4, 0, 0, 1, 1},   {8, 8, 10, 10, 8, 8, 9, 9},
      {3, 3, 0, 4, 0, 0, -1, -1}, {3, 3, 4, -1, 0, 0, -1, -1}, {-20, 2, 5, 2, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rect " << c.x << ", " << c.y << ", " << c.width << ", " << c.height);
    Picture filled = Inked(10, 10);
    filled.FillRect(c.x, c.y, c.width, c.height);
    ExpectInkExactly(filled, [&](int x, int y) { return InRect(x, y, c.left, c.top, c.right, c.bottom); });

    Picture outline = Inked(10, 10);
    outline.DrawRect(c.x, c.y, c.width, c.height);
    // The outline lies on the unclipped edges, so a rectangle hanging off the picture draws only
    // the sides that fall inside it.
    const int right = c.x + c.width - 1;
    const int bottom = c.y + c.height - 1;
    ExpectInkExactly(outline, [&](int x, int y) {
      return InRect(x, y, c.left, c.top, c.right, c.bottom) && (x == c.x || x == right || y == c.y || y == bottom);
    });
  }
}

TEST(Picture, LinesIncludeBothEndsAndStayConnected)
{
  Picture row = Inked(12, 6);
  // Both ends are drawn, so a row from 0 to 11 fills all 12 pixels.
  row.DrawLine(0, 2, 11, 2);
  ExpectInkExactly(row, [](int, int y) { return y == 2; });

  Picture diagonal = Inked(6, 6);
  diagonal.DrawLine(5, 5, 0, 0);
  ExpectInkExactly(diagonal, [](int x, int y) { return x == y; });

  Picture steep = Inked(10, 10);
  // A steep line from (1, 0) to (4, 9) spans 10 rows, so exactly 10 pixels means one per row with
  // no gaps or doubles.
  steep.DrawLine(1, 0, 4, 9);
  const auto ink = PixelsOf(steep, Ink);
  EXPECT_EQ(ink.size(), 10u) << "one pixel per row";
  EXPECT_TRUE(ink.count({1, 0}) && ink.count({4, 9}));

  Picture clipped = Inked(4, 4);
  // Ends far outside the picture are clipped rather than refused.
  clipped.DrawLine(-5, 1, 100, 1);
  ExpectInkExactly(clipped, [](int, int y) { return y == 1; });
}

TEST(Picture, RoundRectOutlineKeepsToItsRectangleAndClosesItsInside)
{
  // The scroll bar's frame: three outlines, then a fill of the inside.
  Picture frame(960, 43);
  frame.FloodFill(0, 0, 0xB8D6CF);
  frame.ForeColor = 0x000000;
  // The overlapping outlines close a wall around the inside, so the fill started at (20, 20) must
  // stay within x 7..952 and y 17..35.
  frame.DrawRoundRect(5, 15, 950, 23, 12, 12);
  frame.DrawRoundRect(6, 16, 948, 21, 10, 10);
  frame.DrawRoundRect(6, 16, 948, 21, 12, 12);
  frame.FloodFill(20, 20, 0xDDDDDD);

  const auto grey = PixelsOf(frame, 0xDDDDDD);
  // Inside is x 7 to 952, y 17 to 35, less the rounded corners.
  for (int y = 17; y <= 35; ++y)
    for (int x = 7; x <= 952; ++x)
      if ((x >= 13 && x <= 946) || (y >= 23 && y <= 29)) {
        ASSERT_TRUE(grey.count({x, y})) << "inside at " << x << ", " << y;
      }
  for (const auto& [x, y] : grey)
    ASSERT_TRUE(InRect(x, y, 7, 17, 952, 35)) << "fill leaked to " << x << ", " << y;
  for (const auto& [x, y] : PixelsOf(frame, 0x000000))
    ASSERT_TRUE(InRect(x, y, 5, 15, 954, 37)) << "outline at " << x << ", " << y;
  // Rounded: the corners of the bounding rectangle stay background, the edges' middles are drawn.
  EXPECT_EQ(frame.Pixel(5, 15), 0xB8D6CFu);
  EXPECT_EQ(frame.Pixel(954, 37), 0xB8D6CFu);
  EXPECT_EQ(frame.Pixel(480, 15), 0x000000u);
  EXPECT_EQ(frame.Pixel(5, 26), 0x000000u);
}

TEST(Picture, RoundRectFillIsTheOutlineWithItsInside)
{
  // Each outline, flood-filled from its centre, must equal the filled shape. Corner 12 on a 5 by 5
  // box is larger than the box, corner 0 has no rounding, and a corner below 4 leaves the top-left
  // pixel inked.
  for (const auto& [width, height, corner] : {std::tuple{20, 12, 8}, {9, 30, 7}, {5, 5, 12}, {6, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height << " corner " << corner);
    Picture filled = Inked(width + 4, height + 4);
    filled.FillRoundRect(2, 2, width, height, corner, corner);
    Picture outlined = Inked(width + 4, height + 4);
    outlined.DrawRoundRect(2, 2, width, height, corner, corner);
    outlined.FloodFill(2 + width / 2, 2 + height / 2, Ink);
    EXPECT_EQ(PixelsOf(outlined, Ink), PixelsOf(filled, Ink));
    const bool rounded = corner >= 4;
    EXPECT_EQ(filled.Pixel(2, 2), rounded ? White : Ink);
  }

  // Only the rows inside the picture are worked out.
  Picture tall = Inked(10, 10);
  // Left 2 and width 5 put the sides at x 2 and 6; the top and bottom lie far outside, so only the
  // sides show.
  tall.DrawRoundRect(2, -1000000000, 5, 2000000000, 4, 4);
  ExpectInkExactly(tall, [](int x, int) { return x == 2 || x == 6; });
}

TEST(Picture, FloodFillRecoloursTheFourConnectedRegionOfExactlyTheStartColour)
{
  Picture picture(8, 8);
  // A diagonal wall: 8-connected pixels stop a 4-connected fill.
  for (int i = 0; i < 8; ++i)
    picture.SetPixel(i, 7 - i, 0x000000);
  // A pixel one unit off the start colour is a wall too.
  picture.SetPixel(1, 1, 0xFFFFFE);
  picture.FloodFill(0, 0, Ink);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Pixels with x + y below 7 lie on the start side of the wall and become Ink, except the
      // near-white (1, 1). The wall itself is x + y = 7, and everything beyond it stays white.
      const Color expected = x + y < 7 ? (x == 1 && y == 1 ? 0xFFFFFE : Ink) : (x + y == 7 ? 0x000000 : White);
      ASSERT_EQ(picture.Pixel(x, y), expected) << x << ", " << y;
    }

  picture.FloodFill(7, 7, White);  // same colour: nothing to do
  picture.FloodFill(-1, 3, Ink);   // outside: nothing
  EXPECT_EQ(picture.Pixel(7, 7), White);
}

TEST(Picture, FloodFillCoversALargeWindingRegion)
{
  // A comb of walls makes one long snake; the fill must not run out of stack.
  Picture picture(960, 377);
  picture.ForeColor = 0x000000;
  // The walls at odd x alternate between starting at row 0 and row 1, leaving a gap at the bottom
  // or the top. The single open region therefore snakes across the whole width.
  for (int x = 1; x < 959; x += 2)
    picture.FillRect(x, x % 4 == 1 ? 0 : 1, 1, 376);
  picture.FloodFill(0, 0, Ink);
  EXPECT_EQ(picture.Pixel(958, 376), Ink);
  EXPECT_EQ(picture.Pixel(959, 0), Ink);
  EXPECT_EQ(picture.Pixel(1, 100), 0x000000u);
}

TEST(Picture, DrawPictureLeavesOutMaskedAndTransparentPixelsAndClips)
{
  // Row 0 holds red, green and near white; row 1 is pure white, so it shows only how white is
  // treated.
  Picture source(3, 2);
  source.SetPixel(0, 0, 0xFF0000);
  source.SetPixel(1, 0, 0x00FF00);
  source.SetPixel(2, 0, 0xFFFFFE);  // near white: always drawn
  // (0, 1) to (2, 1) stay pure white.

  Picture plain(5, 4);
  // The default ForeColor fills the target black, so any white pixel afterwards came from the
  // source.
  plain.FillRect(0, 0, 5, 4);
  plain.DrawPicture(source, 1, 1);
  EXPECT_EQ(plain.Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(plain.Pixel(3, 1), 0xFFFFFEu);
  EXPECT_EQ(plain.Pixel(1, 2), White) << "Transparent is off by default";
  EXPECT_EQ(plain.Pixel(4, 1), 0x000000u);

  source.Transparent = true;
  Picture transparent(5, 4);
  transparent.FillRect(0, 0, 5, 4);
  transparent.DrawPicture(source, 1, 1);
  // With Transparent set, pure white source pixels are left out, while near white 0xFFFFFE is
  // still drawn.
  EXPECT_EQ(transparent.Pixel(3, 1), 0xFFFFFEu);
  EXPECT_EQ(transparent.Pixel(1, 2), 0x000000u) << "pure white left out";

  source.Transparent = false;
  EXPECT_FALSE(source.HasMask());
  // Mask() makes the mask on first use, all black, and HasMask reports it from then on. A white
  // mask pixel leaves that source pixel out.
  Picture& mask = source.Mask();
  EXPECT_TRUE(source.HasMask());
  ASSERT_EQ(mask.Width(), 3);
  EXPECT_EQ(mask.Pixel(2, 1), 0x000000u) << "a new mask is all black";
  mask.SetPixel(1, 0, 0xFFFFFF);
  Picture masked(5, 4);
  masked.FillRect(0, 0, 5, 4);
  masked.DrawPicture(source, 1, 1);
  EXPECT_EQ(masked.Pixel(2, 1), 0x000000u) << "under a white mask pixel";
  EXPECT_EQ(masked.Pixel(1, 1), 0xFF0000u);

  // Clipped at every edge; nothing outside the target is touched (ASan would see it).
  Picture small(2, 2);
  small.DrawPicture(source, -2, -1);
  EXPECT_EQ(small.Pixel(0, 0), White);
  small.DrawPicture(source, 1, 1);
  EXPECT_EQ(small.Pixel(1, 1), 0xFF0000u);
  // An extreme rectangle far off the target must draw nothing and touch nothing outside the
  // target.
  small.DrawPicture(source, 1000000000, -1000000000, 2000000000, 2000000000, 0, 0, 3, 2);
}

TEST(Picture, DrawPictureScalesByNearestPixelAndSkipsSourceOutsideItsPicture)
{
  Picture source(2, 2);
  source.SetPixel(0, 0, 0x010101);
  source.SetPixel(1, 0, 0x020202);
  source.SetPixel(0, 1, 0x030303);
  source.SetPixel(1, 1, 0x040404);

  Picture doubled(4, 4);
  // Doubling maps target pixel (x, y) to source pixel (x / 2, y / 2).
  doubled.DrawPicture(source, 0, 0, 4, 4, 0, 0, 2, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      ASSERT_EQ(doubled.Pixel(x, y), source.Pixel(x / 2, y / 2)) << x << ", " << y;

  Picture halved(1, 1);
  // Target (0, 0) reads 2 + 0 * 2 / 1 = 2 on each axis, which is doubled's (2, 2) and holds source
  // (1, 1).
  halved.DrawPicture(doubled, 0, 0, 1, 1, 2, 2, 2, 2);
  EXPECT_EQ(halved.Pixel(0, 0), 0x040404u);

  // A source rectangle larger than the source (a short volume-bar picture) draws what exists.
  Picture target(4, 4);
  target.FillRect(0, 0, 4, 4);
  // The source rectangle starting at (1, 1) reaches past the 2 by 2 source. Only target (0, 0)
  // maps to an existing pixel, so the rest stays black.
  target.DrawPicture(source, 0, 0, 4, 4, 1, 1);
  EXPECT_EQ(target.Pixel(0, 0), 0x040404u);
  EXPECT_EQ(target.Pixel(1, 0), 0x000000u);
  EXPECT_EQ(target.Pixel(0, 1), 0x000000u);
  target.DrawPicture(source, 0, 0, 3, -6, 0, 0);  // negative height: nothing
  EXPECT_EQ(target.Pixel(1, 1), 0x000000u);

  // A picture drawn into itself reads the pixels from before the draw.
  Picture self(3, 1);
  self.SetPixel(0, 0, 0x111111);
  self.SetPixel(1, 0, 0x222222);
  // Target pixels 1 and 2 must read source pixels 0 and 1 as they were; reading pixel 1 after it
  // was overwritten would put 0x111111 in both.
  self.DrawPicture(self, 1, 0, 2, 1, 0, 0);
  EXPECT_EQ(self.Pixel(1, 0), 0x111111u);
  EXPECT_EQ(self.Pixel(2, 0), 0x222222u);
}

TEST(Picture, CopiesOwnTheirPixelsAndMask)
{
  Picture original(2, 2);
  original.Mask().SetPixel(0, 0, White);
  original.Transparent = true;
  // Transparent and the mask go with the copy, but changes to the copy's pixels or mask must not
  // reach the original.
  Picture copy(original);
  copy.SetPixel(1, 1, Ink);
  copy.Mask().SetPixel(1, 1, White);
  EXPECT_TRUE(copy.Transparent);
  EXPECT_FALSE(copy.MaskOpaque(0, 0));
  EXPECT_EQ(original.Pixel(1, 1), White);
  EXPECT_TRUE(original.MaskOpaque(1, 1));
}

TEST(Picture, TextIsDrawnInTheForeColourOnItsBaselineFromItsLeftEnd)
{
  // Two sizes check that glyph height follows TextSize: digits are about 0.73 of the size tall,
  // within 2.5 pixels.
  for (const int size : {10, 14}) {
    SCOPED_TRACE(size);
    Picture picture = Inked(120, 40);
    picture.TextSize = size;
    picture.DrawString(QStringLiteral("128"), 10, 30);
    const auto ink = PixelsOf(picture, Ink);
    ASSERT_FALSE(ink.empty());
    // Every pixel must be either Ink or white, so the text is drawn with no blended in-between
    // colours.
    EXPECT_EQ(ink.size() + PixelsOf(picture, White).size(), 120u * 40u) << "no blended pixels";
    int top = 40, bottom = 0, left = 120;
    for (const auto& [x, y] : ink) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
    }
    EXPECT_EQ(bottom, 29) << "digits stand on the baseline";
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 12);
    EXPECT_NEAR(bottom - top + 1, size * 0.73, 2.5) << "digit height follows the text size";
    // 2 * size / 2 is just size, so three digits must be wider than the text size.
    EXPECT_GT(picture.StringWidth(QStringLiteral("128")), 2 * size / 2);
  }
}

TEST(Picture, ClippedTextStaysInsideItsClip)
{
  Picture picture = Inked(200, 30);
  picture.TextSize = 10;
  // The clip (20, 0, 20, 30) allows only x 20 to 39, although the string starts at 5.
  picture.DrawString(QStringLiteral("OVER 9000!"), 5, 20, QRect(20, 0, 20, 30));
  const auto ink = PixelsOf(picture, Ink);
  ASSERT_FALSE(ink.empty());
  for (const auto& [x, y] : ink)
    ASSERT_TRUE(x >= 20 && x < 40) << x;
}

TEST(Picture, OpenReadsPngFilesAndRefusesWhatIsNoPicture)
{
  TempFolder folder;
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, 0xFF102030);
  image.setPixel(1, 0, 0x00000000);  // fully transparent reads white
  image.setPixel(2, 0, 0xFFFFFFFF);
  ASSERT_TRUE(image.save(folder.File("a.png")));
  // Open returns a null pointer when the file is missing or not a picture it can read.
  const auto picture = Picture::Open(folder.File("a.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 3);
  // The alpha byte of 0xFF102030 is dropped, leaving 0x102030. The loaded picture has neither
  // Transparent set nor a mask.
  EXPECT_EQ(picture->Pixel(0, 0), 0x102030u);
  EXPECT_EQ(picture->Pixel(1, 0), White);
  EXPECT_FALSE(picture->Transparent);
  EXPECT_FALSE(picture->HasMask());

  EXPECT_EQ(Picture::Open(folder.File("missing.png")), nullptr);
  QFile text(folder.File("text.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  EXPECT_EQ(Picture::Open(folder.File("text.png")), nullptr);
}

TEST(Picture, DrawPictureGivesThePixelsOfTheNearestPixelRule)
{
  // Each target pixel (tx, ty) of the destination rectangle shows source pixel
  // (sourceX + (tx - x) * sourceWidth / width, sourceY + (ty - y) * sourceHeight / height),
  // unless that lies outside the source or is left out by the mask or Transparent.
  Picture source(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      source.SetPixel(x, y, (x + y) % 4 == 0 ? White : RGB(30 * x, 40 * y, 7));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      if ((x * 3 + y) % 5 == 0)
        source.Mask().SetPixel(x, y, (x + y) % 2 ? White : 0x010000);
  const struct {
    int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
  } cases[] = {
      {2, 3, 7, 5, 0, 0, 7, 5},   {-3, -2, 7, 5, 0, 0, 7, 5}, {8, 6, 7, 5, 0, 0, 7, 5},   {1, 1, 4, 3, 2, 1, 4, 3},
      {0, 0, 9, 7, -2, -1, 9, 7}, {3, 2, 14, 10, 0, 0, 7, 5}, {-5, 1, 17, 9, 1, 0, 6, 5}, {1, 1, 3, 2, 0, 0, 7, 5},
      {2, 0, 10, 11, 3, 2, 5, 4}, {4, 4, 5, 5, 5, 3, 4, 4},
  };
  for (const bool transparent : {false, true}) {
    source.Transparent = transparent;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ") " << c.width << "x" << c.height << " from ("
                                      << c.sourceX << ", " << c.sourceY << ") " << c.sourceWidth << "x"
                                      << c.sourceHeight << (transparent ? ", transparent" : ""));
      Picture drawn = Inked(12, 10);
      drawn.FillRect(0, 0, 12, 10);
      // The copy taken before drawing is where the expected result is built, pixel by pixel.
      Picture expected = drawn;
      drawn.DrawPicture(source, c.x, c.y, c.width, c.height, c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight);
      // Only target pixels inside both the destination rectangle and the 12 by 10 picture are
      // worked out. Integer division gives the nearest-pixel rule: with width 14 from a source
      // width of 7, an offset of 5 maps to source 5 * 7 / 14 = 2.
      for (int ty = std::max(c.y, 0); ty < std::min(c.y + c.height, 10); ++ty) {
        for (int tx = std::max(c.x, 0); tx < std::min(c.x + c.width, 12); ++tx) {
          const int sx = c.sourceX + (tx - c.x) * c.sourceWidth / c.width;
          const int sy = c.sourceY + (ty - c.y) * c.sourceHeight / c.height;
          if (sx < 0 || sy < 0 || sx >= 7 || sy >= 5 || !source.MaskOpaque(sx, sy) ||
              (transparent && source.Pixel(sx, sy) == White))
            continue;
          expected.SetPixel(tx, ty, source.Pixel(sx, sy));
        }
      }
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
          ASSERT_EQ(drawn.Pixel(x, y), expected.Pixel(x, y)) << "at " << x << ", " << y;
    }
  }
}

TEST(Picture, TheChangedRectHoldsEveryPixelWrittenSinceItWasTaken)
{
  Picture sprite(6, 4);
  sprite.Mask().SetPixel(0, 0, White);
  // FillRect(-5, 2, 10, 3) clips to x 0..4, so it is 5 wide. The sprite at (36, 27) clips to 4 by
  // 3 inside the 40 by 30 picture. A source rectangle from column 4 of the 6-wide sprite has only
  // 2 columns to draw.
  const struct {
    const char* drawing;
    std::function<void(Picture&)> draw;
    QRect changed;  // null: only checked to hold the changed pixels
  } cases[] = {
      {"a pixel", [](Picture& p) { p.SetPixel(3, 4, Ink); }, QRect(3, 4, 1, 1)},
      {"a pixel outside", [](Picture& p) { p.SetPixel(-1, 4, Ink); }, QRect()},
      {"a clipped rectangle", [](Picture& p) { p.FillRect(-5, 2, 10, 3); }, QRect(0, 2, 5, 3)},
      {"a rectangle outline", [](Picture& p) { p.DrawRect(4, 5, 6, 7); }, QRect(4, 5, 6, 7)},
      {"a line", [](Picture& p) { p.DrawLine(10, 2, 3, 9); }, QRect(3, 2, 8, 8)},
      {"a masked picture at the corner", [&](Picture& p) { p.DrawPicture(sprite, 36, 27); }, QRect(36, 27, 4, 3)},
      {"a source rectangle beyond its picture", [&](Picture& p) { p.DrawPicture(sprite, 10, 10, 8, 8, 4, 2); },
       QRect(10, 10, 2, 8)},
      {"a scaled picture", [&](Picture& p) { p.DrawPicture(sprite, 1, 2, 12, 8, 0, 0, 6, 4); }, QRect(1, 2, 12, 8)},
      {"a flood fill", [](Picture& p) { p.FloodFill(20, 20, Ink); }, QRect(0, 0, 40, 30)},
      {"text", [](Picture& p) { p.DrawString(QStringLiteral("OVER 9000!"), 2, 20); }, QRect()},
      {"clipped text", [](Picture& p) { p.DrawString(QStringLiteral("9000"), 10, 20, QRect(12, 0, 5, 30)); }, QRect()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    Picture picture(40, 30);
    // TakeChangedRect returns the rectangle and resets it, so each call reports only what was
    // written since the call before.
    EXPECT_EQ(picture.TakeChangedRect(), QRect(0, 0, 40, 30)) << "a new picture is all new";
    picture.ForeColor = 0x000000;
    picture.FillRect(0, 0, 40, 30);
    EXPECT_EQ(picture.TakeChangedRect(), QRect(0, 0, 40, 30));
    picture.ForeColor = Ink;
    // Setting ForeColor writes no pixel, so the rectangle is empty.
    EXPECT_EQ(picture.TakeChangedRect(), QRect());
    const Picture before = picture;
    c.draw(picture);
    const QRect changed = picture.TakeChangedRect();
    if (!c.changed.isNull()) {
      EXPECT_EQ(changed, c.changed);
    }
    bool anyChanged = false;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (picture.Pixel(x, y) == before.Pixel(x, y))
          continue;
        anyChanged = true;
        // The rectangle may cover unchanged pixels, as the outline's whole 6 by 7 box does, but it
        // must contain every changed one.
        ASSERT_TRUE(changed.contains(x, y)) << "pixel " << x << ", " << y << " outside";
      }
    }
    // An empty rectangle must mean nothing changed, and a non-empty one that something did.
    EXPECT_EQ(anyChanged, !changed.isEmpty());
  }
}
