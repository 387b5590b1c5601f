#pragma once

#include "model/SongSlot.h"
#include "model/TumboSong.h"
#include "platform/Picture.h"
#include "support/TempFolder.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << text.toStdString();
}

// The synthetic pictures the score view tests draw with.
namespace ScoreViewPictures {
constexpr int Margin = 80;  // the clef's width
constexpr int InstrumentWidth = 6;
constexpr int InstrumentHeight = 5;
constexpr Color Key = 0xFF00FF;
constexpr Color ClefDark = 0xC7C7C7;   // (199, 199, 199): dark, covers guide rows
constexpr Color ClefLight = 0xC80000;  // (200, 0, 0): light, spares guide rows
constexpr Color SharpColour = 0x141478;
constexpr Color FlatColour = 0x781414;
constexpr Color BookmarkColour = 0x0000C8;
constexpr Color SpeedMarkColour = 0xFA8C00;

// Instrument i's pixel (x, y); the key colour at (0, 0) and (5, 4).
Color InstrumentColour(int instrument, int x, int y);
// Row r of the volume bar picture.
constexpr Color VolumeBarColour(int row)
{
  return RGB(100 + row, 30, 60);
}
}

// Plays the application for the score view: holds the song slot and a sprite bank made of
// small synthetic pictures, and serves the clef and the volume bar from a temporary
// Resources folder. The events are recorded as text, one line per raise.
class ScoreViewFixture : public ::testing::Test {
protected:
  static constexpr int Margin = ScoreViewPictures::Margin;

  ScoreViewFixture();
  ~ScoreViewFixture() override;

  // Installs handlers that record every event; the Boolean events answer `answer`. With
  // PreviewInstrument set, the hover handler paints that instrument's double-size shadow
  // as the window does.
  void RecordEvents(bool answer);

  // The pixel column of a column's right edge and the row of a staff position.
  static int AnchorX(int column) { return Margin + 60 * (column + 1) - 1; }
  static int AnchorY(int position) { return 310 - 15 * position; }

  // The pointer moves over the view with no button held.
  void Hover(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  const Picture& Screen() const { return View->Screen(); }
  // Every pixel that differs between the two pictures lies inside one of the rectangles.
  static ::testing::AssertionResult ChangesOnlyInside(const Picture& before, const Picture& after,
                                                      std::initializer_list<QRect> allowed);
  // The rectangle of `after` at (left, top) holds exactly `expected`, where `expected`'s
  // key-coloured pixels stand for "as in before".
  static ::testing::AssertionResult RegionShows(const Picture& before, const Picture& after, int left, int top,
                                                const Picture& expected);

  TempFolder Resources;
  SongSlot Slot;
  const std::shared_ptr<TumboSong>& Song = Slot.Song();
  SpriteBank Sprites;
  std::optional<TBGraphics> View;
  QStringList Events;
  int PreviewInstrument = -1;
};
