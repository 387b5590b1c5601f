#include "platform/Folders.h"
#include "platform/Picture.h"
#include "support/TempFolder.h"
#include "view/SeqSprite.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Use { Instrument, Accidental, Flag, Runner, ToolButton, ScrollButton, Clef, VolumeBar, Logo };

struct Shipped {
  const char* file;
  Use use;
};

const std::vector<Shipped> Pictures = {
    {"Tumbo.png", Use::Instrument},
    {"Fennic.png", Use::Instrument},
    {"Dorli.png", Use::Instrument},
    {"Star.png", Use::Instrument},
    {"Flower.png", Use::Instrument},
    {"Pocketo.png", Use::Instrument},
    {"Dog.png", Use::Instrument},
    {"Cat.png", Use::Instrument},
    {"Pig.png", Use::Instrument},
    {"Swan.png", Use::Instrument},
    {"Face.png", Use::Instrument},
    {"Plane.png", Use::Instrument},
    {"Ship.png", Use::Instrument},
    {"Car.png", Use::Instrument},
    {"Heart.png", Use::Instrument},
    {"Coin.png", Use::Instrument},
    {"Flower2.png", Use::Instrument},
    {"Maskel.png", Use::Instrument},
    {"Ghost.png", Use::Instrument},
    {"flat.png", Use::Accidental},
    {"sharp.png", Use::Accidental},
    {"bookmark_big_blue.png", Use::Flag},
    {"bookmark_big_orange.png", Use::Flag},
    {"TumboRunning.png", Use::Runner},
    {"TumboStanding.png", Use::Runner},
    {"TumboJumping.png", Use::Runner},
    {"PlayButton_Disabled.png", Use::ToolButton},
    {"PlayButton_Enabled.png", Use::ToolButton},
    {"StopButton_Disabled.png", Use::ToolButton},
    {"StopButton_Enabled.png", Use::ToolButton},
    {"LoopButton_Disabled.png", Use::ToolButton},
    {"LoopButton_Enabled.png", Use::ToolButton},
    {"2per4.png", Use::ToolButton},
    {"2per4my.png", Use::ToolButton},
    {"3per4.png", Use::ToolButton},
    {"3per4my.png", Use::ToolButton},
    {"4per4.png", Use::ToolButton},
    {"4per4my.png", Use::ToolButton},
    {"5per4.png", Use::ToolButton},
    {"5per4my.png", Use::ToolButton},
    {"6per4.png", Use::ToolButton},
    {"6per4my.png", Use::ToolButton},
    {"Eraser_Disabled.png", Use::ToolButton},
    {"Eraser_Enabled.png", Use::ToolButton},
    {"Mute_Disabled.png", Use::ToolButton},
    {"Mute_Enabled.png", Use::ToolButton},
    {"ScrollLeftFast.png", Use::ScrollButton},
    {"ScrollLeftFastPressed.png", Use::ScrollButton},
    {"ScrollLeft.png", Use::ScrollButton},
    {"ScrollLeftPressed.png", Use::ScrollButton},
    {"ScrollRight.png", Use::ScrollButton},
    {"ScrollRightPressed.png", Use::ScrollButton},
    {"ScrollRightFast.png", Use::ScrollButton},
    {"ScrollRightFastPressed.png", Use::ScrollButton},
    {"ViolinKey.png", Use::Clef},
    {"VolumeBar.png", Use::VolumeBar},
    {"kvex_logo.png", Use::Logo},
};

constexpr QRgb White = 0xFFFFFF;

QImage Load(const char* file)
{
  return QImage(QDir(Folders::ResourcesFolder()).filePath(QString::fromLatin1(file)));
}

QRgb Colour(const QImage& picture, int x, int y)
{
  return picture.pixel(x, y) & 0xFFFFFF;
}

bool IsSprite(Use use)
{
  return use != Use::ScrollButton && use != Use::Clef && use != Use::VolumeBar && use != Use::Logo;
}

// Pixels of the key colour that the background cannot reach from the picture's edge:
// the program would punch them out of the figure.
int KeyPixelsInsideFigure(const QImage& picture, QRgb key)
{
  const int width = picture.width(), height = picture.height();
  std::vector<bool> reached(static_cast<size_t>(width * height), false);
  std::deque<std::pair<int, int>> open;
  for (int x = 0; x < width; ++x)
    open.insert(open.end(), {{x, 0}, {x, height - 1}});
  for (int y = 0; y < height; ++y)
    open.insert(open.end(), {{0, y}, {width - 1, y}});
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop_front();
    if (x < 0 || y < 0 || x >= width || y >= height || reached[static_cast<size_t>(y * width + x)] ||
        Colour(picture, x, y) != key)
      continue;
    reached[static_cast<size_t>(y * width + x)] = true;
    open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  int inside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      inside += Colour(picture, x, y) == key && !reached[static_cast<size_t>(y * width + x)];
  return inside;
}

// The smallest rectangle holding every pixel that is not of the given colour.
QRect Figure(const QImage& picture, QRgb background)
{
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (Colour(picture, x, y) != background)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

QByteArray Contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct GeneratorRun {
  int exitCode;
  QString said;
};

// Runs the artwork generator from the given grids into the folder, pictures and icons alike.
GeneratorRun Generate(const QString& grids, const TempFolder& out)
{
  QProcess generator;
  generator.start(QStringLiteral(QUAVORN_ARTWORK_GENERATOR),
                  {grids, out.Path(), out.File(QStringLiteral("sheet.png")), out.File(QStringLiteral("icons"))});
  if (!generator.waitForFinished(120000))
    return {-1, QStringLiteral("the generator did not finish")};
  return {generator.exitCode(), QString::fromLocal8Bit(generator.readAllStandardError())};
}

QString IconFile(int size)
{
  return QStringLiteral("icons/hicolor/%1x%1/apps/quavorn.png").arg(size);
}

std::vector<const char*> InstrumentFiles()
{
  std::vector<const char*> files;
  for (const Shipped& shipped : Pictures)
    if (shipped.use == Use::Instrument)
      files.push_back(shipped.file);
  return files;
}

SeqSprite InstrumentSprite(const char* file)
{
  const auto picture = Picture::Open(QDir(Folders::ResourcesFolder()).filePath(QString::fromLatin1(file)));
  if (!picture)
    throw std::runtime_error(std::string("cannot open ") + file);
  return SeqSprite(*picture, 0, 0, true);
}

// The figure's outline colour: the one most of its border pixels (those next to the
// background or the picture's edge) have.
QRgb InkOf(const QImage& picture)
{
  const QRgb key = Colour(picture, 0, 0);
  const auto background = [&](int x, int y) { return !picture.valid(x, y) || Colour(picture, x, y) == key; };
  std::map<QRgb, int> border;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (!background(x, y) &&
          (background(x - 1, y) || background(x + 1, y) || background(x, y - 1) || background(x, y + 1)))
        ++border[Colour(picture, x, y)];
  return std::max_element(border.begin(), border.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// What a note of the instrument covers on the score: its sprite doubled, ending left of the
// note's point and centred on its row, as the score view paints it.
std::vector<bool> NoteCover(const char* file)
{
  constexpr int Side = 64;
  const SeqSprite sprite = InstrumentSprite(file);
  Picture score(Side, Side);
  sprite.PaintShadow(score, Side / 2 - 2 * sprite.Width(), Side / 2 - sprite.Height(), true);
  std::vector<bool> cover;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x)
      cover.push_back(score.Pixel(x, y) != White);
  return cover;
}

// Overlap of two notes' covers: the pixels both cover over the pixels either covers.
double Overlap(const std::vector<bool>& a, const std::vector<bool>& b)
{
  int both = 0, either = 0;
  for (size_t pixel = 0; pixel < a.size(); ++pixel) {
    both += a[pixel] && b[pixel];
    either += a[pixel] || b[pixel];
  }
  return static_cast<double>(both) / either;
}

// The share of the figure's pixels drawn in its outline colour.
double InkShare(const char* file)
{
  const QImage picture = Load(file);
  const QRgb key = Colour(picture, 0, 0), ink = InkOf(picture);
  int inked = 0, figure = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      figure += Colour(picture, x, y) != key;
      inked += Colour(picture, x, y) == ink;
    }
  return static_cast<double>(inked) / figure;
}

// Staff rows are 15 pixels apart: a note one step higher stands this much higher.
constexpr int StaffStep = 15;
// A muted pixel this dark reads as outline, one this light as the rim inside it.
constexpr int OutlineGrey = 80;
constexpr int RimGrey = 130;
// The outline and a dark shade beside it, doubled: a rim deeper inside no longer reads as one.
constexpr int OutlineWidth = 4;

// Two muted notes of a column one step apart, the lower added first or last, as the score
// view paints them on its staff colour. Along the edge of the note painted last that lies
// over the other note: the share of pixel columns where, right behind the dark outline, a
// light rim follows.
double LitEdgeOverNeighbour(const char* lowerFile, const char* upperFile, bool lowerOnTop)
{
  const SeqSprite lower = InstrumentSprite(lowerFile), upper = InstrumentSprite(upperFile);
  Picture score(64, 96);
  score.ForeColor = 0xC8E8E0;
  score.FillRect(0, 0, score.Width(), score.Height());
  const int lowerY = 56, upperY = lowerY - StaffStep;
  const QPoint lowerAt(32 - 2 * lower.Width(), lowerY - lower.Height());
  const QPoint upperAt(32 - 2 * upper.Width(), upperY - upper.Height());
  const SeqSprite& under = lowerOnTop ? upper : lower;
  const SeqSprite& over = lowerOnTop ? lower : upper;
  const QPoint underAt = lowerOnTop ? upperAt : lowerAt, overAt = lowerOnTop ? lowerAt : upperAt;
  under.PaintMutePicture(score, underAt.x(), underAt.y());
  over.PaintMutePicture(score, overAt.x(), overAt.y());

  const QImage overPicture = Load(lowerOnTop ? lowerFile : upperFile);
  const QImage underPicture = Load(lowerOnTop ? upperFile : lowerFile);
  const auto opaque = [](const QImage& picture, QPoint at, int x, int y) {
    const int sx = (x - at.x()) / 2, sy = (y - at.y()) / 2;
    return x >= at.x() && y >= at.y() && picture.valid(sx, sy) && Colour(picture, sx, sy) != Colour(picture, 0, 0);
  };
  // The upper note's bottom edge faces down, the lower note's top edge up.
  const int inward = lowerOnTop ? 1 : -1;
  int edges = 0, lit = 0;
  for (int x = 0; x < score.Width(); ++x) {
    int edge = -1;
    for (int y = 0; y < score.Height(); ++y)
      if (opaque(overPicture, overAt, x, y) && (edge < 0 || !lowerOnTop))
        edge = y;
    if (edge < 0 || !opaque(underPicture, underAt, x, edge - inward))
      continue;
    // Only where the edge runs across: at the figure's sides, where the pixel inside the edge
    // is outline too, the notes part sideways, not by a rim.
    const int inside = edge + 2 * inward;
    if (!opaque(overPicture, overAt, x, inside) || !opaque(overPicture, overAt, x - 2, inside) ||
        !opaque(overPicture, overAt, x + 2, inside) || !opaque(overPicture, overAt, x, inside + 2) ||
        !opaque(overPicture, overAt, x, inside - 2))
      continue;
    ++edges;
    int y = edge;
    for (int depth = 0;
         depth < OutlineWidth && opaque(overPicture, overAt, x, y) && Red(score.Pixel(x, y)) < OutlineGrey; ++depth)
      y += inward;
    lit += opaque(overPicture, overAt, x, y) && Red(score.Pixel(x, y)) >= RimGrey;
  }
  return edges == 0 ? 1.0 : static_cast<double>(lit) / edges;
}

// The widths of the sign's stems: runs of adjacent pixel columns that each hold an unbroken
// vertical ink stroke over at least half the sign's height.
std::vector<int> StemWidths(const char* file)
{
  const QImage picture = Load(file);
  const QRgb key = Colour(picture, 0, 0);
  const QRect figure = Figure(picture, key);
  std::vector<int> widths;
  int run = 0;
  for (int x = 0; x <= picture.width(); ++x) {
    int longest = 0, stroke = 0;
    for (int y = 0; x < picture.width() && y < picture.height(); ++y) {
      stroke = Colour(picture, x, y) != key ? stroke + 1 : 0;
      longest = std::max(longest, stroke);
    }
    if (2 * longest >= figure.height()) {
      ++run;
    } else if (run > 0) {
      widths.push_back(run);
      run = 0;
    }
  }
  return widths;
}

}

TEST(Artwork, EveryPictureIsInTheResourcesFolderUnderItsExactName)
{
  const QString folder = Folders::ResourcesFolder();
  ASSERT_FALSE(folder.isEmpty()) << "no Resources folder beside the test program";
  const QStringList present = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(Pictures.size(), 57u);
  for (const Shipped& shipped : Pictures) {
    SCOPED_TRACE(shipped.file);
    EXPECT_TRUE(present.contains(QString::fromLatin1(shipped.file), Qt::CaseSensitive));
    const QImage picture = Load(shipped.file);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.depth(), 32);
    EXPECT_FALSE(picture.hasAlphaChannel()) << "transparency comes from the key colour or white, never alpha";
  }
}

TEST(Artwork, SizesFitWhereThePicturesAreDrawn)
{
  struct Limit {
    const char* file;
    int minWidth, maxWidth, minHeight, maxHeight;
    const char* why;
  };
  const std::vector<Limit> limits = {
      {"ViolinKey.png", 110, 110, 1, 259, "the margin the playback is laid out for; rows 68 on, above the black rows"},
      {"VolumeBar.png", 4, 960, 48, 377, "volume 16 takes 4 x 48"},
      {"TumboRunning.png", 1, 55, 1, 21, "doubled from row 8 it stays in the band above the staff"},
      {"TumboStanding.png", 1, 55, 1, 21, "the same"},
      {"TumboJumping.png", 1, 55, 1, 21, "the same"},
      {"sharp.png", 1, 14, 1, 23, "left of the doubled note at x - 32"},
      {"flat.png", 1, 10, 1, 21, "left of the doubled note at x - 32"},
      {"bookmark_big_blue.png", 1, 60, 1, 35, "above the measure numbers"},
      {"bookmark_big_orange.png", 1, 60, 1, 35, "above the measure numbers"},
      {"PlayButton_Disabled.png", 1, 43, 1, 34, "between Play at 72 and Loop at 115, inside the frame"},
      {"StopButton_Enabled.png", 1, 52, 1, 34, "between Stop at 20 and Play at 72"},
      {"LoopButton_Disabled.png", 1, 38, 1, 34, "inside the transport frame"},
      {"Eraser_Disabled.png", 1, 31, 1, 36, "the Erase hit range, 340 to 370"},
      {"Mute_Disabled.png", 1, 31, 1, 36, "the Mute hit range, 385 to 415"},
      {"kvex_logo.png", 472, 472, 87, 87, "the About window's logo strip"},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(std::string(limit.file) + ": " + limit.why);
    const QImage picture = Load(limit.file);
    EXPECT_GE(picture.width(), limit.minWidth);
    EXPECT_LE(picture.width(), limit.maxWidth);
    EXPECT_GE(picture.height(), limit.minHeight);
    EXPECT_LE(picture.height(), limit.maxHeight);
  }
  for (const char* measure : {"2per4.png", "2per4my.png", "3per4.png", "3per4my.png", "4per4.png", "4per4my.png",
                              "5per4.png", "5per4my.png", "6per4.png", "6per4my.png"}) {
    SCOPED_TRACE(measure);
    EXPECT_EQ(Load(measure).width(), 30) << "the tool bar hit-tests 30 pixels per measure button";
    EXPECT_LE(Load(measure).height(), 36);
  }
  for (const Shipped& shipped : Pictures)
    if (shipped.use == Use::ScrollButton) {
      SCOPED_TRACE(shipped.file);
      EXPECT_LE(Load(shipped.file).width(), 23) << "a button area between two separators";
      EXPECT_LE(Load(shipped.file).height(), 19);
    }
}

TEST(Artwork, InstrumentsFitTheInstrumentBarAndTheColumns)
{
  for (const Shipped& shipped : Pictures) {
    if (shipped.use != Use::Instrument)
      continue;
    SCOPED_TRACE(shipped.file);
    const QImage picture = Load(shipped.file);
    const int width = picture.width(), height = picture.height();
    // Single size, centred on a small box: inside its 16 x 16 white square.
    EXPECT_LE(width, 16);
    EXPECT_LE(height, 16);
    // Doubled with its corner at (15 - W, 23 - H) of the selected slot: the figure stays
    // within the slot's 34 columns and the frame's rows 9 to 36.
    const QRect figure = Figure(picture, Colour(picture, 0, 0));
    EXPECT_GE(15 - width + 2 * figure.left(), 0);
    EXPECT_LE(15 - width + 2 * figure.right() + 1, 33);
    EXPECT_GE(23 - height + 2 * figure.top(), 9);
    EXPECT_LE(23 - height + 2 * figure.bottom() + 1, 36);
  }
}

TEST(Artwork, SpriteFiguresNeverUseTheirKeyColourOrWhite)
{
  for (const Shipped& shipped : Pictures) {
    if (!IsSprite(shipped.use))
      continue;
    SCOPED_TRACE(shipped.file);
    const QImage picture = Load(shipped.file);
    const QRgb key = Colour(picture, 0, 0);
    // The tool bar reads some buttons' key top right and others top left.
    if (shipped.use == Use::ToolButton) {
      EXPECT_EQ(Colour(picture, picture.width() - 1, 0), key);
    }
    // Only the signs have openings, where the staff is meant to show through.
    if (shipped.use != Use::Accidental) {
      EXPECT_EQ(KeyPixelsInsideFigure(picture, key), 0);
    }
    EXPECT_NE(key, White);
    EXPECT_FALSE(Figure(picture, key).isEmpty());
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        ASSERT_NE(Colour(picture, x, y), White) << "at " << x << ", " << y;
  }
}

TEST(Artwork, MutedInstrumentsStayReadableInGrey)
{
  for (const Shipped& shipped : Pictures) {
    if (shipped.use != Use::Instrument)
      continue;
    SCOPED_TRACE(shipped.file);
    const QImage picture = Load(shipped.file);
    const QRgb key = Colour(picture, 0, 0);
    QSet<int> greys;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (Colour(picture, x, y) != key)
          greys.insert(SeqSprite::GreyValue(Colour(picture, x, y)) / 16);
    // A dark outline and at least two clearly different fills.
    EXPECT_GE(greys.size(), 3);
  }
}

TEST(Artwork, NoTwoInstrumentsShareAnOutline)
{
  const std::vector<const char*> files = InstrumentFiles();
  std::vector<std::vector<bool>> covers;
  for (const char* file : files)
    covers.push_back(NoteCover(file));
  for (size_t a = 0; a < files.size(); ++a)
    for (size_t b = a + 1; b < files.size(); ++b)
      // A muted note shows only its outline and a grey: the outline must tell them apart.
      EXPECT_LE(Overlap(covers[a], covers[b]), 0.90) << files[a] << " and " << files[b];
}

TEST(Artwork, InventedCharactersStandOutOfTheRoundBody)
{
  // Without a feature outside the round body, these read as one more round face.
  const std::vector<const char*> invented = {"Fennic.png", "Dorli.png", "Pocketo.png", "Maskel.png"};
  for (const char* character : invented) {
    const std::vector<bool> cover = NoteCover(character);
    for (const char* other : InstrumentFiles())
      if (std::string(other) != character) {
        EXPECT_LE(Overlap(cover, NoteCover(other)), 0.80) << character << " and " << other;
      }
  }
}

TEST(Artwork, TouchingColoursStayApartWhenMuted)
{
  // Petals and centre, leaves and pot, mask and skin: where two colours of a figure meet
  // without an outline between them, their muted greys must still differ clearly.
  constexpr int LeastGreyStep = 18;
  for (const char* file : InstrumentFiles()) {
    SCOPED_TRACE(file);
    const QImage picture = Load(file);
    const QRgb key = Colour(picture, 0, 0), ink = InkOf(picture);
    std::set<std::pair<QRgb, QRgb>> touching;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        for (const QPoint next : {QPoint(x + 1, y), QPoint(x, y + 1)}) {
          const QRgb here = Colour(picture, x, y);
          const QRgb there = picture.valid(next) ? Colour(picture, next.x(), next.y()) : key;
          if (here != there && here != key && there != key && here != ink && there != ink)
            touching.insert(std::minmax(here, there));
        }
    for (const auto& [one, other] : touching) {
      // Two dark shades side by side are one outline, not two features.
      if (SeqSprite::GreyValue(one) >= OutlineGrey || SeqSprite::GreyValue(other) >= OutlineGrey) {
        EXPECT_GE(std::abs(SeqSprite::GreyValue(one) - SeqSprite::GreyValue(other)), LeastGreyStep)
            << std::hex << one << " beside " << other;
      }
    }
  }
}

TEST(Artwork, StackedMutedNeighboursKeepALightRimBetweenThem)
{
  // A column's notes one step apart overlap by half a figure; when both are muted only a
  // light rim inside the outline of the one in front keeps them from closing into one block.
  const std::vector<const char*> files = InstrumentFiles();
  for (const char* lower : files)
    for (const char* upper : files)
      for (const bool lowerOnTop : {false, true})
        EXPECT_GE(LitEdgeOverNeighbour(lower, upper, lowerOnTop), 0.75)
            << upper << " one step above " << lower << (lowerOnTop ? ", the lower in front" : ", the upper in front");
}

TEST(Artwork, MutedInstrumentsStayLightInsideTheirOutline)
{
  for (const char* file : InstrumentFiles()) {
    SCOPED_TRACE(file);
    const QImage picture = Load(file);
    const QRgb key = Colour(picture, 0, 0), ink = InkOf(picture);
    const SeqSprite sprite = InstrumentSprite(file);
    Picture muted(2 * sprite.Width(), 2 * sprite.Height());
    sprite.PaintMutePicture(muted, 0, 0);
    int sum = 0, count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (Colour(picture, x, y) != key && Colour(picture, x, y) != ink) {
          sum += Red(muted.Pixel(2 * x, 2 * y));
          ++count;
        }
    // Darker, a muted figure closes into a blob on the staff.
    ASSERT_GT(count, 0);
    EXPECT_GE(sum / count, 90);
  }
}

TEST(Artwork, InkOutlinesTheFiguresWithoutFillingThem)
{
  // Selective outlines: about 30 % ink, the rest of the edge in dark shades of the fill.
  std::vector<double> shares;
  for (const char* file : InstrumentFiles()) {
    SCOPED_TRACE(file);
    const double share = InkShare(file);
    EXPECT_GE(share, 0.22);
    EXPECT_LE(share, 0.34);
    shares.push_back(share);
  }
  std::sort(shares.begin(), shares.end());
  const double median = shares[shares.size() / 2];
  EXPECT_GE(median, 0.27);
  EXPECT_LE(median, 0.32);
}

TEST(Artwork, SignsStandOnTwoPixelStems)
{
  // Drawn at single size beside doubled figures, a one-pixel stroke is lost on a staff line.
  EXPECT_EQ(StemWidths("sharp.png"), (std::vector<int>{2, 2}));
  EXPECT_EQ(StemWidths("flat.png"), (std::vector<int>{2}));
}

TEST(Artwork, HeldAndSelectedLooksDifferFromThePlainOnes)
{
  const std::vector<std::pair<const char*, const char*>> pairs = {
      {"PlayButton_Disabled.png", "PlayButton_Enabled.png"},
      {"StopButton_Disabled.png", "StopButton_Enabled.png"},
      {"LoopButton_Disabled.png", "LoopButton_Enabled.png"},
      {"2per4.png", "2per4my.png"},
      {"3per4.png", "3per4my.png"},
      {"4per4.png", "4per4my.png"},
      {"5per4.png", "5per4my.png"},
      {"6per4.png", "6per4my.png"},
      {"Eraser_Disabled.png", "Eraser_Enabled.png"},
      {"Mute_Disabled.png", "Mute_Enabled.png"},
      {"ScrollLeftFast.png", "ScrollLeftFastPressed.png"},
      {"ScrollLeft.png", "ScrollLeftPressed.png"},
      {"ScrollRight.png", "ScrollRightPressed.png"},
      {"ScrollRightFast.png", "ScrollRightFastPressed.png"},
      {"bookmark_big_blue.png", "bookmark_big_orange.png"},
  };
  for (const auto& [plain, other] : pairs) {
    SCOPED_TRACE(other);
    const QImage first = Load(plain), second = Load(other);
    // Both looks take the same place, so switching leaves nothing of the other behind.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
  }
}

TEST(Artwork, DirectlyDrawnPicturesShowWhereTheyShould)
{
  for (const Shipped& shipped : Pictures) {
    if (shipped.use != Use::ScrollButton)
      continue;
    SCOPED_TRACE(shipped.file);
    const QImage button = Load(shipped.file);
    // The corners let the scroll bar show through; the button itself is not white.
    for (const QPoint corner : {QPoint(0, 0), QPoint(button.width() - 1, 0), QPoint(0, button.height() - 1),
                                QPoint(button.width() - 1, button.height() - 1)})
      EXPECT_EQ(Colour(button, corner.x(), corner.y()), White);
    EXPECT_GT(Figure(button, White).width(), button.width() / 2);
  }

  // The clef's background reads white, so the staff colour shows around it; the clef
  // itself is dark enough to be copied over the guide rows.
  const QImage clef = Load("ViolinKey.png");
  EXPECT_EQ(Colour(clef, 0, 0), White);
  int dark = 0;
  for (int y = 0; y < clef.height(); ++y)
    for (int x = 0; x < clef.width(); ++x)
      dark += qRed(clef.pixel(x, y)) < 200 && qGreen(clef.pixel(x, y)) < 200 && qBlue(clef.pixel(x, y)) < 200;
  EXPECT_GT(dark, 1000);

  // Every volume shows a bar on the white strip.
  const QImage bar = Load("VolumeBar.png");
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 4; ++x)
      ASSERT_NE(Colour(bar, x, y), White) << "at " << x << ", " << y;
}

TEST(Artwork, TheGeneratorDrawsTheSameBytesEveryTime)
{
  TempFolder runs[2];
  for (TempFolder& run : runs) {
    const GeneratorRun done = Generate(QStringLiteral(QUAVORN_ARTWORK_GRIDS), run);
    ASSERT_EQ(done.exitCode, 0) << done.said.toStdString();
  }
  const QDir resources(Folders::ResourcesFolder());
  for (const Shipped& shipped : Pictures) {
    SCOPED_TRACE(shipped.file);
    const QString file = QString::fromLatin1(shipped.file);
    const QByteArray built = Contents(resources.filePath(file));
    EXPECT_FALSE(built.isEmpty());
    EXPECT_TRUE(Contents(runs[0].File(file)) == built);
    EXPECT_TRUE(Contents(runs[1].File(file)) == built);
  }
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const QByteArray icon = Contents(runs[0].File(IconFile(size)));
    EXPECT_FALSE(icon.isEmpty());
    EXPECT_TRUE(Contents(runs[1].File(IconFile(size))) == icon);
  }
}

TEST(Artwork, TheIconComesInTheDesktopsSizesRoundOnAClearGround)
{
  TempFolder run;
  const GeneratorRun done = Generate(QStringLiteral(QUAVORN_ARTWORK_GRIDS), run);
  ASSERT_EQ(done.exitCode, 0) << done.said.toStdString();
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage icon(run.File(IconFile(size)));
    ASSERT_EQ(icon.size(), QSize(size, size));
    ASSERT_TRUE(icon.hasAlphaChannel());
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
      EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    // Enlarged by whole steps from the 16-pixel emblem: every pixel a solid block.
    const QImage emblem = QImage(run.File(IconFile(16))).scaled(size, size);
    EXPECT_TRUE(icon.convertToFormat(QImage::Format_ARGB32) == emblem.convertToFormat(QImage::Format_ARGB32));
  }
}

TEST(Artwork, TheGeneratorStopsOnABrokenGridAndNamesIt)
{
  struct Breakage {
    const char* grid;
    QByteArray text;
    const char* said;
  };
  const std::vector<Breakage> breakages = {
      {"Tumbo.txt", "....\n...\n", "row 2 is 3 wide, not 4"},
      {"sharp.txt", "..Z.\n", "unknown symbol 'Z'"},
      {"Ghost.txt", "", "empty grid"},
  };
  for (const Breakage& breakage : breakages) {
    SCOPED_TRACE(breakage.grid);
    TempFolder grids, out;
    for (const QString& name : QDir(QStringLiteral(QUAVORN_ARTWORK_GRIDS)).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(QStringLiteral(QUAVORN_ARTWORK_GRIDS "/") + name, grids.File(name)));
    QFile broken(grids.File(QString::fromLatin1(breakage.grid)));
    ASSERT_TRUE(broken.remove());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(breakage.text);
    broken.close();

    const GeneratorRun done = Generate(grids.Path(), out);
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_TRUE(done.said.contains(QString::fromLatin1(breakage.grid))) << done.said.toStdString();
    EXPECT_TRUE(done.said.contains(QString::fromLatin1(breakage.said))) << done.said.toStdString();
  }
}
