/*
 * Sets up the score view tests: a synthetic sprite bank, clef and volume-bar pictures saved into a
 * resources folder that PictureAccessor is pointed at, and a View built on these. RecordEvents
 * swaps the view's callbacks for lambdas that append one text line per raise to Events. Hover
 * sends mouse moves with modifiers, and ChangesOnlyInside and RegionShows compare Pictures pixel
 * by pixel. The destructor drops the View before resetting the folder.
 */
#include "view/ScoreViewFixture.h"

#include "view/PictureAccessor.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>

using namespace ScoreViewPictures;

// The two opposite corners return Key; every other pixel encodes instrument, x and y, so
// instrument 2 at (1, 3) gives RGB(60, 30, 120) and a drawn pixel shows which sprite and offset it
// came from.
Color ScoreViewPictures::InstrumentColour(int instrument, int x, int y)
{
  if ((x == 0 && y == 0) || (x == InstrumentWidth - 1 && y == InstrumentHeight - 1))
    return Key;
  return RGB(40 + 10 * instrument, 30 * x, 40 * y);
}

namespace {

// A sprite picture of one colour with the key colour in its top-left corner.
SeqSprite PlainSprite(int width, int height, Color colour)
{
  Picture picture(width, height);
  picture.ForeColor = colour;
  picture.FillRect(0, 0, width, height);
  picture.SetPixel(0, 0, Key);
  return SeqSprite(picture, 0, 0, true);
}

// Builds one sprite per instrument with the InstrumentColour pattern, a 6x8 flat, a 7x9 sharp and
// two 10x12 flags, bookmark first and speed mark second.
SpriteBank SyntheticSprites()
{
  std::vector<SeqSprite> instruments;
  for (int i = 0; i < SpriteBank::InstrumentCount; ++i) {
    Picture picture(InstrumentWidth, InstrumentHeight);
    for (int x = 0; x < InstrumentWidth; ++x)
      for (int y = 0; y < InstrumentHeight; ++y)
        picture.SetPixel(x, y, InstrumentColour(i, x, y));
    instruments.emplace_back(picture, 0, 0, true);
  }
  std::vector<SeqSprite> flags;
  flags.push_back(PlainSprite(10, 12, BookmarkColour));
  flags.push_back(PlainSprite(10, 12, SpeedMarkColour));
  return SpriteBank(std::move(instruments), PlainSprite(6, 8, FlatColour), PlainSprite(7, 9, SharpColour),
                    std::move(flags));
}

// Formats each argument for Call; a bool becomes true or false, not 1 or 0.
QString AsText(bool value)
{
  return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString AsText(std::int32_t value)
{
  return QString::number(value);
}
QString AsText(const QString& value)
{
  return value;
}

// One raise as text: "Name(argument,argument)", or just the name without arguments.
template <typename... Values>
QString Call(const char* event, const Values&... values)
{
  // With no values only the name is returned, so FileHasChanged records as "FileHasChanged" while
  // Call("AddBookmark", "2", true) gives "AddBookmark(2,true)".
  if constexpr (sizeof...(values) == 0)
    return QString::fromLatin1(event);
  else
    return QStringLiteral("%1(%2)").arg(QLatin1String(event), QStringList{AsText(values)...}.join(','));
}

void SaveClef(const QString& path)
{
  // Margin wide and 40 rows tall, white except for a dark and a light pixel at x 1 and 2 on the
  // two chosen rows.
  QImage clef(Margin, 40, QImage::Format_RGB32);
  clef.fill(Qt::white);
  // Row 0 lands on the first guide row (68), row 5 on plain staff.
  for (const int row : {0, 5}) {
    // The 0xFF alpha byte is added so the saved pixel is opaque.
    clef.setPixel(1, row, 0xFF000000 | ClefDark);
    clef.setPixel(2, row, 0xFF000000 | ClefLight);
  }
  clef.save(path);
}

void SaveVolumeBar(const QString& path)
{
  // Taller than the strip: a bar shows the picture's top rows only.
  QImage bar(4, 60, QImage::Format_RGB32);
  // Each row gets VolumeBarColour(row), so a drawn pixel shows which picture row it came from.
  for (int row = 0; row < bar.height(); ++row)
    for (int x = 0; x < bar.width(); ++x)
      bar.setPixel(x, row, 0xFF000000 | VolumeBarColour(row));
  bar.save(path);
}

}

ScoreViewFixture::ScoreViewFixture()
    : Sprites(SyntheticSprites())
{
  SaveClef(Resources.File(QStringLiteral("ViolinKey.png")));
  SaveVolumeBar(Resources.File(QStringLiteral("VolumeBar.png")));
  // Set before the View is built, so any picture the view loads comes from this folder.
  PictureAccessor::UseFolderForTesting(Resources.Path());
  View.emplace(Slot, Sprites);
  View->SetMeasureType();
  View->RefreshAll();
}

ScoreViewFixture::~ScoreViewFixture()
{
  // The view goes first, so it is destroyed while the test folder is still the one in use.
  View.reset();
  PictureAccessor::UseFolderForTesting(QString());
}

void ScoreViewFixture::RecordEvents(bool answer)
{
  // Returns the chord's index among the first VisibleChords entries of Song->CurChords, or "?"
  // when the chord is not shown.
  const auto ColumnOf = [this](const ChordRef& chord) {
    for (int column = 0; column < TumboSong::VisibleChords; ++column)
      if (Song->CurChords[column] == chord)
        return QString::number(column);
    return QStringLiteral("?");
  };
  View->MouseOverNoteChanged = [this, answer](std::int32_t x, std::int32_t y, Picture& buffer, std::int32_t column,
                                              std::int32_t position) {
    Events << Call("MouseOverNoteChanged", x, y, column, position);
    // When a preview instrument is chosen, its sprite's shadow is painted into the buffer two
    // sprite widths left of and one height above the cursor, so the test can see it in the
    // picture.
    if (PreviewInstrument >= 0) {
      const SeqSprite& sprite = Sprites.SpriteBib[PreviewInstrument];
      sprite.PaintShadow(buffer, x - 2 * sprite.Width(), y - sprite.Height(), true);
    }
    // The same answer is returned by every callback that returns bool, letting a test choose
    // whether the view goes on.
    return answer;
  };
  View->SetCurInstrumentToCursorPosition = [this, answer](std::int32_t column, std::int32_t position,
                                                          std::int32_t accidental) {
    Events << Call("SetCurInstrumentToCursorPosition", column, position, accidental);
    return answer;
  };
  View->DeleteNote = [this, ColumnOf](bool anyInstrument, std::int32_t position, ChordRef chord) {
    Events << Call("DeleteNote", anyInstrument, position, ColumnOf(chord));
  };
  View->FileHasChanged = [this] { Events << Call("FileHasChanged"); };
  View->AddBookmark = [this, ColumnOf](ChordRef chord, bool speedMark) {
    Events << Call("AddBookmark", ColumnOf(chord), speedMark);
  };
  View->DeleteBookmark = [this, ColumnOf](ChordRef chord) { Events << Call("DeleteBookmark", ColumnOf(chord)); };
}

void ScoreViewFixture::Hover(QPoint point, Qt::KeyboardModifiers modifiers)
{
  // QTest would move the system cursor instead, which carries no modifiers.
  QMouseEvent move(QEvent::MouseMove, point, View->mapToGlobal(point), Qt::NoButton, Qt::NoButton, modifiers);
  // Sent straight to the view, so the event reaches it with exactly these modifiers.
  QApplication::sendEvent(&*View, &move);
}

::testing::AssertionResult ScoreViewFixture::ChangesOnlyInside(const Picture& before, const Picture& after,
                                                               std::initializer_list<QRect> allowed)
{
  // Walks every pixel of after, assumed the same size as before, and fails at the first changed
  // pixel outside all allowed rectangles; with an empty list any change fails.
  for (int y = 0; y < after.Height(); ++y) {
    for (int x = 0; x < after.Width(); ++x) {
      if (before.Pixel(x, y) == after.Pixel(x, y))
        continue;
      const bool inside =
          std::any_of(allowed.begin(), allowed.end(), [&](const QRect& rect) { return rect.contains(x, y); });
      if (!inside)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") changed";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScoreViewFixture::RegionShows(const Picture& before, const Picture& after, int left, int top,
                                                         const Picture& expected)
{
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      // A Key pixel in expected means the pixel must be unchanged, so an expected (0, 0) of Key
      // demands after at (left, top) equal before there.
      const Color wanted = expected.Pixel(x, y) == Key ? before.Pixel(left + x, top + y) : expected.Pixel(x, y);
      const Color seen = after.Pixel(left + x, top + y);
      if (seen != wanted)
        return ::testing::AssertionFailure()
               << "pixel (" << left + x << ", " << top + y << ") is " << std::hex << seen << ", expected " << wanted;
    }
  }
  return ::testing::AssertionSuccess();
}
