/*
 * Assembles every picture the program ships, in a fixed order, with each file name given a ".png"
 * suffix. First come the instrument sprites, flagged so that a muted copy is also made, then
 * accidentals, running figures and two bookmark flags read from the grids by name. Tool bar
 * buttons follow in plain and lit pairs, and scroll buttons in raised and pressed pairs. The list
 * ends with the clef, the volume bar and the logo, which are shown without transparency. All
 * colours are looked up in the shared palette.
 */
#include "Artwork.h"

#include "ArtPalette.h"
#include "ButtonArt.h"
#include "ClefArt.h"
#include "LogoArt.h"
#include "PixelGrid.h"

namespace {

using Transparency = Artwork::Transparency;
using ButtonArt::Bevel;

// Tool bar button sizes: the transport buttons fit their 36-pixel slots, the measure
// buttons the tool bar's 30-pixel hit test, the tools their 31-pixel hit ranges.
constexpr int TransportWidth = 36;
// Used for the time signature buttons and also for the eraser and mute buttons.
constexpr int MeasureWidth = 30;
constexpr int ButtonHeight = 32;

// The caller must pass a symbol that ArtPalette::Colour knows. An unknown symbol yields an empty
// optional, and dereferencing it is undefined.
QRgb Face(char symbol)
{
  return *ArtPalette::Colour(symbol);
}

// The measure length over a 4, as a time signature is written.
QImage TimeSignature(const QImage& upper, const QImage& lower)
{
  // The width comes from the upper digit alone, so the lower digit has to be no wider. The two
  // digits are separated by a two-row gap of key colour.
  QImage glyph(upper.width(), upper.height() + lower.height() + 2, QImage::Format_RGB32);
  glyph.fill(ArtPalette::Key);
  PixelGrid::Stamp(glyph, upper, 0, 0);
  PixelGrid::Stamp(glyph, lower, 0, upper.height() + 2);
  return glyph;
}

}

std::vector<Artwork> BuildArtwork(const QString& grids)
{
  std::vector<Artwork> art;
  const auto grid = [&](const QString& name) { return PixelGrid::Read(grids, name); };
  const auto add = [&](const QString& file, Transparency shown, const QImage& picture, bool instrument = false) {
    art.push_back({file + QStringLiteral(".png"), shown, picture, instrument});
  };

  // This order is also the order of the instruments in the list. The contact sheet's score preview
  // picks instruments by their index modulo the count, so reordering the list changes that
  // preview.
  for (const char* name : {"Tumbo", "Fennic", "Dorli", "Star", "Flower", "Pocketo", "Dog", "Cat", "Pig", "Swan", "Face",
                           "Plane", "Ship", "Car", "Heart", "Coin", "Flower2", "Maskel", "Ghost"})
    add(QLatin1String(name), Transparency::KeyColour, grid(QLatin1String(name)), true);

  const QImage blueFlag = grid(QStringLiteral("bookmark_big_blue"));
  // The orange flag is the blue flag with three blues swapped for the matching yellow and oranges,
  // so the two flags always share the same shape.
  const QHash<QRgb, QRgb> blueToOrange{{Face('c'), Face('y')}, {Face('b'), Face('o')}, {Face('B'), Face('O')}};
  for (const char* name : {"flat", "sharp", "TumboRunning", "TumboStanding", "TumboJumping"})
    add(QLatin1String(name), Transparency::KeyColour, grid(QLatin1String(name)));
  add(QStringLiteral("bookmark_big_blue"), Transparency::KeyColour, blueFlag);
  add(QStringLiteral("bookmark_big_orange"), Transparency::KeyColour, PixelGrid::Recoloured(blueFlag, blueToOrange));

  // Each tool bar button: its plain look and its lit (or selected) look.
  const auto addButton = [&](const QString& plain, const QString& lit, int width, const QImage& glyph, char litFace) {
    add(plain, Transparency::KeyColour, ButtonArt::ToolButton(width, ButtonHeight, glyph, Face('f'), Bevel::Raised));
    add(lit, Transparency::KeyColour, ButtonArt::ToolButton(width, ButtonHeight, glyph, Face(litFace), Bevel::Sunken));
  };
  addButton(QStringLiteral("PlayButton_Disabled"), QStringLiteral("PlayButton_Enabled"), TransportWidth,
            grid(QStringLiteral("glyph_play")), 'l');
  addButton(QStringLiteral("StopButton_Disabled"), QStringLiteral("StopButton_Enabled"), TransportWidth,
            grid(QStringLiteral("glyph_stop")), 'p');
  addButton(QStringLiteral("LoopButton_Disabled"), QStringLiteral("LoopButton_Enabled"), TransportWidth,
            grid(QStringLiteral("glyph_loop")), 'y');
  const QImage four = grid(QStringLiteral("digit_4"));
  // For example, length 3 gives "3per4" and "3per4my", both showing a 3 stacked over the shared 4.
  for (int length = 2; length <= 6; ++length) {
    const QString name = QStringLiteral("%1per4").arg(length);
    addButton(name, name + QStringLiteral("my"), MeasureWidth,
              TimeSignature(grid(QStringLiteral("digit_%1").arg(length)), four), 'c');
  }
  addButton(QStringLiteral("Eraser_Disabled"), QStringLiteral("Eraser_Enabled"), MeasureWidth,
            grid(QStringLiteral("glyph_eraser")), 'y');
  addButton(QStringLiteral("Mute_Disabled"), QStringLiteral("Mute_Enabled"), MeasureWidth,
            grid(QStringLiteral("glyph_mute")), 'y');

  const QImage step = grid(QStringLiteral("glyph_step"));
  const QImage fast = grid(QStringLiteral("glyph_fast"));
  // Scroll buttons use pure white as their transparent colour, not the key colour. The pressed
  // picture takes the name with "Pressed" appended.
  const auto addScroll = [&](const QString& name, const QImage& glyph) {
    add(name, Transparency::White, ButtonArt::ScrollButton(glyph, Bevel::Raised));
    add(name + QStringLiteral("Pressed"), Transparency::White, ButtonArt::ScrollButton(glyph, Bevel::Sunken));
  };
  addScroll(QStringLiteral("ScrollLeftFast"), fast);
  addScroll(QStringLiteral("ScrollLeft"), step);
  // The right-hand arrows are the left-hand glyphs flipped horizontally, so each pair stays
  // symmetric.
  addScroll(QStringLiteral("ScrollRight"), step.mirrored(true, false));
  addScroll(QStringLiteral("ScrollRightFast"), fast.mirrored(true, false));

  add(QStringLiteral("ViolinKey"), Transparency::None, ClefPicture());
  add(QStringLiteral("VolumeBar"), Transparency::None, grid(QStringLiteral("VolumeBar")));
  add(QStringLiteral("kvex_logo"), Transparency::None, LogoPicture(grids));
  return art;
}
