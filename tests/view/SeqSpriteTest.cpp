/*
 * Tests SeqSprite, which is built from a picture, the coordinates of the pixel whose colour
 * becomes the transparent key, and a flag for building double-size copies. The tests cover the
 * grey conversion, which pixels the mask treats as transparent, colour and grey painting at double
 * size, single-size painting, and the shadow that halves the target under opaque pixels. They also
 * check that every paint is clipped to its target. SmallFigure and Filled build the small source
 * and target pictures the tests compare pixel by pixel.
 */
#include "view/SeqSprite.h"

#include <gtest/gtest.h>

namespace {

// SmallFigure fills with this colour, and the tests pass (0, 0) as the key pixel, so it becomes
// the transparent colour.
constexpr Color Key = 0x00FF00;
constexpr Color Figure = 0xC81E0A;

// A 3 x 2 picture: key colour everywhere except the figure at (1, 0) and a near-key pixel
// at (2, 1), which differs from the key by one unit of blue.
Picture SmallFigure()
{
  Picture picture(3, 2);
  picture.ForeColor = Key;
  picture.FillRect(0, 0, 3, 2);
  picture.SetPixel(1, 0, Figure);
  picture.SetPixel(2, 1, 0x00FF01);
  return picture;
}

Picture Filled(int width, int height, Color color)
{
  Picture picture(width, height);
  picture.ForeColor = color;
  picture.FillRect(0, 0, width, height);
  return picture;
}

}

TEST(SeqSprite, GreyValuesFollowTheWeightedMeanTruncated)
{
  struct Case {
    Color color;
    int grey;
  };
  // The expected greys are two thirds of the mean weighting red by a third, green by a half and
  // blue by a sixth. White gives 85 + 127.5 + 42.5 = 255, times 2/3 = 170, the highest grey. Pure
  // green gives 127.5 × 2/3 = 85, and RGB(90, 90, 90) gives 60.
  const Case cases[] = {
      {0xFFFFFF, 170},
      {0x000000, 0},
      {0x00FF00, 85},
      {0xFF00FF, 85},
      {RGB(90, 90, 90), 60},
      // (2, 1, 2) is 0.9999999999999999 in this order of operations.
      {RGB(2, 1, 2), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SeqSprite::GreyValue(c.color), c.grey) << std::hex << c.color;
}

TEST(SeqSprite, OnlyExactKeyColourPixelsAreTransparentWhereverTheyLie)
{
  Picture source = SmallFigure();
  source.SetPixel(0, 1, 0x777777);  // splits the key area: the far part is still transparent
  const SeqSprite sprite(source, 0, 0, false);
  EXPECT_EQ(sprite.Width(), 3);
  EXPECT_EQ(sprite.Height(), 2);
  const Picture& picture = sprite.GetPicture();
  // GetPicture hands back the same stored picture on each call, not a new one.
  EXPECT_EQ(&picture, &sprite.GetPicture());
  // Only pixels exactly equal to the key at (0, 0) are transparent. Both the grey pixel and the
  // near-key pixel at (2, 1) stay opaque, and (1, 1) is transparent although no key pixel touches
  // it.
  const bool opaque[2][3] = {{false, true, false}, {true, false, true}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(picture.MaskOpaque(x, y), opaque[y][x]) << x << ", " << y;
}

TEST(SeqSprite, KeyAtTheTopRightKeepsADifferentTopLeftOpaque)
{
  Picture source = Filled(4, 2, 0x3050A0);
  source.SetPixel(0, 0, 0x102030);
  // The key comes from (3, 0), so (3, 1), which has the same fill colour, is transparent. The
  // differing pixel at (0, 0) is not.
  const SeqSprite sprite(source, 3, 0, true);
  EXPECT_TRUE(sprite.GetPicture().MaskOpaque(0, 0));
  EXPECT_FALSE(sprite.GetPicture().MaskOpaque(3, 1));
}

TEST(SeqSprite, DoubleSizeCopiesCoverTwoByTwoBlocksInColourAndGrey)
{
  Picture source = SmallFigure();
  source.SetPixel(0, 1, 0xFFFFFF);
  const SeqSprite sprite(source, 0, 0, true);

  Picture colour = Filled(8, 6, 0x000000);
  sprite.PaintSprite(colour, 1, 1, true);
  Picture grey = Filled(8, 6, 0x000000);
  sprite.PaintMutePicture(grey, 1, 1);

  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // Each target pixel maps back to the source pixel whose 2 x 2 block covers it. Painting at
      // (1, 1), target x 1–2 come from source x 0, and x 3–4 from source x 1.
      const int sourceX = (x - 1) / 2;
      const int sourceY = (y - 1) / 2;
      Color colourExpected = 0x000000;
      Color greyExpected = 0x000000;
      if (x >= 1 && y >= 1 && x <= 6 && y <= 4 && sprite.GetPicture().MaskOpaque(sourceX, sourceY)) {
        colourExpected = source.Pixel(sourceX, sourceY);
        const int g = SeqSprite::GreyValue(colourExpected);
        greyExpected = RGB(g, g, g);
      }
      ASSERT_EQ(colour.Pixel(x, y), colourExpected) << x << ", " << y;
      ASSERT_EQ(grey.Pixel(x, y), greyExpected) << x << ", " << y;
    }
  // Target (1, 3) maps to source (0, 1), the white pixel, whose grey is 170.
  EXPECT_EQ(grey.Pixel(1, 3), RGB(170, 170, 170)) << "white is muted to 170";
}

TEST(SeqSprite, SingleSizePaintUsesTheMaskAndIsClippedToTheTarget)
{
  const SeqSprite sprite(SmallFigure(), 0, 0, true);
  Picture target = Filled(2, 2, 0x000000);
  // Painted one pixel to the left, source column 0 falls off the target. The figure lands at (0,
  // 0), the key at (2, 0) leaves (1, 0) black, and the near-key pixel shows at (1, 1).
  sprite.PaintSprite(target, -1, 0, false);
  EXPECT_EQ(target.Pixel(0, 0), Figure);
  EXPECT_EQ(target.Pixel(1, 0), 0x000000u);
  EXPECT_EQ(target.Pixel(1, 1), 0x00FF01u);
  // Far outside, at both sizes: nothing happens.
  sprite.PaintSprite(target, 1000, -1000, true);
  sprite.PaintMutePicture(target, -1000, 1000);
}

TEST(SeqSprite, ShadowHalvesTheTargetUnderOpaquePixelsOnly)
{
  const SeqSprite sprite(SmallFigure(), 0, 0, true);
  Picture target = Filled(4, 3, RGB(200, 100, 50));
  target.SetPixel(2, 0, 0x000000);
  // Shifted one pixel right, the opaque source pixels (1, 0) and (2, 1) darken target (2, 0) and
  // (3, 1). The key pixels over (1, 0) and (2, 1) leave them untouched.
  sprite.PaintShadow(target, 1, 0, false);
  EXPECT_EQ(target.Pixel(2, 0), 0x000000u) << "black stays black";
  EXPECT_EQ(target.Pixel(3, 1), RGB(100, 50, 25));
  EXPECT_EQ(target.Pixel(1, 0), RGB(200, 100, 50)) << "under a transparent pixel";
  EXPECT_EQ(target.Pixel(2, 1), RGB(200, 100, 50));

  sprite.PaintShadow(target, 1, 0, false);
  // 25 / 2 = 12.5 truncates to 12.
  EXPECT_EQ(target.Pixel(3, 1), RGB(50, 25, 12)) << "a second shadow quarters the colour";

  Picture doubled = Filled(6, 4, RGB(201, 101, 51));
  // At double size each opaque source pixel darkens a 2 x 2 block, with 201, 101 and 51 truncating
  // to 100, 50 and 25. Source (1, 0) covers x 2–3, y 0–1, and (2, 1) covers x 4–5, y 2–3.
  sprite.PaintShadow(doubled, 0, 0, true);
  int darkened = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      darkened += doubled.Pixel(x, y) == RGB(100, 50, 25);
  EXPECT_EQ(darkened, 8) << "two opaque pixels, four each at double size";
  EXPECT_EQ(doubled.Pixel(2, 0), RGB(100, 50, 25));
  EXPECT_EQ(doubled.Pixel(5, 3), RGB(100, 50, 25));
}

TEST(SeqSprite, ShadowHalvesEveryChannelValueAsTheRealDivisionTruncated)
{
  // Row 0 has the key colour, row 1 is opaque.
  Picture source = Filled(256, 2, 0x808080);
  source.ForeColor = 0x102030;
  source.FillRect(0, 1, 256, 1);
  // Every red and green value from 0 to 255 passes under an opaque pixel exactly once.
  const SeqSprite sprite(source, 0, 0, false);
  Picture target(256, 2);
  for (int value = 0; value < 256; ++value)
    target.SetPixel(value, 1, RGB(value, 255 - value, value * 7 % 256));
  const Picture before = target;
  sprite.PaintShadow(target, 0, 0, false);
  for (int value = 0; value < 256; ++value) {
    const Color pixel = before.Pixel(value, 1);
    const Color halved = RGB(static_cast<int>(Red(pixel) / 2.0), static_cast<int>(Green(pixel) / 2.0),
                             static_cast<int>(Blue(pixel) / 2.0));
    ASSERT_EQ(target.Pixel(value, 1), halved) << std::hex << pixel;
    ASSERT_EQ(target.Pixel(value, 0), before.Pixel(value, 0));
  }
}

TEST(SeqSprite, ShadowIsClippedToItsTarget)
{
  Picture source(3, 3);
  source.SetPixel(0, 0, 0x123456);
  // The key is the colour set at (0, 0), so that pixel alone is transparent and the rest of the 3
  // x 3 source casts shadows.
  const SeqSprite sprite(source, 0, 0, true);
  Picture target = Filled(2, 2, RGB(40, 40, 40));
  // A 6 x 6 shadow of which only the last 2 x 2 pixels land on the target.
  sprite.PaintShadow(target, -2, -2, true);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(target.Pixel(x, y), RGB(20, 20, 20)) << x << ", " << y;
  sprite.PaintShadow(target, 0, 0, false);
  EXPECT_EQ(target.Pixel(0, 0), RGB(20, 20, 20)) << "the key pixel casts no shadow";
  EXPECT_EQ(target.Pixel(1, 1), RGB(10, 10, 10));
  // Doubled at (1, 1), target (1, 1) falls in the block of source (0, 0), the key, so it keeps 10.
  sprite.PaintShadow(target, 1, 1, true);
  sprite.PaintShadow(target, -1000, 1000, false);
  EXPECT_EQ(target.Pixel(1, 1), RGB(10, 10, 10)) << "nor does its doubled block";
}

TEST(SeqSprite, KeyColourOnlyPictureIsFullyTransparent)
{
  // Every pixel equals the key, so the mask has no opaque pixel for any of the four paints.
  const SeqSprite sprite(Filled(5, 4, Key), 0, 0, true);
  Picture target = Filled(12, 10, 0x445566);
  sprite.PaintSprite(target, 0, 0, true);
  sprite.PaintSprite(target, 0, 0, false);
  sprite.PaintMutePicture(target, 0, 0);
  sprite.PaintShadow(target, 0, 0, true);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(target.Pixel(x, y), 0x445566u);
}

TEST(SeqSprite, WithoutDoubleSizeOnlyTheSingleSizePaints)
{
  const SeqSprite sprite(SmallFigure(), 0, 0, false);
  Picture target = Filled(6, 4, 0x000000);
  // Built without double size, the double-size paint and the grey paint, which works at double
  // size, leave the target black. A double-size paint would have put the figure at (2, 0).
  sprite.PaintSprite(target, 0, 0, true);
  sprite.PaintMutePicture(target, 0, 0);
  EXPECT_EQ(target.Pixel(2, 0), 0x000000u);
  sprite.PaintSprite(target, 0, 0, false);
  EXPECT_EQ(target.Pixel(1, 0), Figure);
}
