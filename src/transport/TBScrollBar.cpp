/*
 * Draws the song's scroll bar and handles its mouse input. The constructor builds a fixed
 * background once. Each refresh lays the bookmark markers, the four buttons and the box over that
 * background, and the box shows which 14 columns the editor's window holds. A press is routed by
 * its position: the marker row jumps to a mark or deletes it, a button steps the window and
 * repeats through Timer until release, and the track jumps or drags the box. Every move goes
 * through the song's first-column setters and then redraws both the main display and the bar.
 */
#include "transport/TBScrollBar.h"

#include "transport/RaiseEvent.h"
#include "view/Palette.h"
#include "view/PictureResources.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Palette::Black;
using Palette::BoxBottom;
using Palette::BoxInside;
using Palette::BoxTop;
using Palette::MarkerDark;
using Palette::MarkerLight;
constexpr Color Background = Palette::BarBackground;
constexpr Color ButtonArea = Palette::FrameInside;
constexpr Color Track = Palette::White;
constexpr int ButtonTop = 17;
constexpr int MarkerHeight = 14;
constexpr int MarkerWidth = 10;
// The visible columns take 14 * 848 / N of the 848-pixel track.
constexpr std::int32_t Visible = TumboSong::VisibleChords;
constexpr double VisibleShareOfTrack = double{Visible} * TBScrollBar::TrackWidth;
// Without this floor, 14 * 848 / n drops below 25 pixels from n = 475 columns on.
constexpr std::int32_t ShortestBox = 25;

// A marker is a bar two rows high over a triangle pointing down at its middle two columns.
enum MarkerPixel : std::uint8_t { Clear, Dark, Light };
using MarkerShape = std::array<std::array<MarkerPixel, MarkerWidth>, MarkerHeight>;

// Row by row: inset climbs from -1 to 3 at rows 3, 6, 9 and 12. At rows 12 and 13 only dark
// columns 4 and 5 are left, and the light loop paints nothing there.
constexpr MarkerShape MakeMarkerShape()
{
  MarkerShape shape{};
  for (int row = 0; row < 2; ++row)
    for (auto& pixel : shape[row])
      pixel = Dark;
  // Below the bar the triangle narrows by one pixel a side every third row.
  int inset = -1;
  for (int row = 2; row < MarkerHeight; ++row) {
    if (row % 3 == 0)
      ++inset;
    for (const int dx : {1 + inset, 2 + inset, 7 - inset, 8 - inset})
      shape[row][dx] = Dark;
    for (int dx = 3 + inset; dx <= 6 - inset; ++dx)
      shape[row][dx] = Light;
  }
  return shape;
}

constexpr MarkerShape Marker = MakeMarkerShape();

void DrawButton(Picture& pic, const PictureAccessor& plain, const PictureAccessor& pressed, bool isPressed, int x)
{
  if (const auto picture = (isPressed ? pressed : plain)())
    pic.DrawPicture(*picture, x, ButtonTop);
}

}

TBScrollBar::TBScrollBar(SongSlot& song, TBGraphics& mainDisplay, QWidget* parent)
    : Canvas(parent)
    , MySong(song)
    , MainDisplay(mainDisplay)
    , ScrollbarBackground(BarWidth, BarHeight)
    , Composed(BarWidth, BarHeight)
    , MarkerRows(BarWidth, MarkerHeight)
    , Timer([this](std::int32_t distance) { Repeat(distance); })
{
  setFixedSize(BarWidth, BarHeight);
  Picture& pic = ScrollbarBackground;
  pic.FloodFill(0, 0, Background);
  pic.ForeColor = Black;
  pic.DrawRoundRect(5, 15, 950, 23, 12, 12);
  pic.DrawRoundRect(6, 16, 948, 21, 10, 10);
  pic.DrawRoundRect(6, 16, 948, 21, 12, 12);
  pic.FloodFill(20, 20, ButtonArea);
  // The separators are at 30 and 55 on the left and 905 and 929 on the right, which gives two
  // buttons at each end. The fill at 60 then reaches only the track between 55 and 905.
  for (const int x : {30, 55, 929, 905})
    pic.FillRect(x, ButtonTop, 2, 19);
  pic.FloodFill(60, 20, Track);
}

void TBScrollBar::Paint()
{
  RefreshScrollbar();
}

void TBScrollBar::RefreshScrollbar()
{
  Composed.DrawPicture(ScrollbarBackground, 0, 0);
  const TumboSong& song = *MySong.Song();
  const std::int32_t n = song.NumberOfChords();
  const std::int32_t c0 = song.CurChords[0]->ChordNumber;
  const std::int32_t c6 = song.CurChords[6]->ChordNumber;
  // For example, n = 100 gives 14 * 848 / 100 = 118.72, so the box is 118 pixels long. ChordWidth
  // is then 730 / 86, about 8.49, so c0 = 10 puts the box start at 84.
  ScrollBoxLength = std::max(static_cast<std::int32_t>(VisibleShareOfTrack / n), ShortestBox);
  // A song of 14 columns has one window only; the box then fills the track from its start.
  ChordWidth = static_cast<double>(TrackWidth - ScrollBoxLength) / std::max(n - Visible, 1);
  // When n > 14 both formulas agree before truncation. Measuring from the nearer end keeps the box
  // flush with that end of the track.
  if (c6 < n / 2.0)
    ScrollBoxStart = static_cast<std::int32_t>(c0 * ChordWidth);
  else
    ScrollBoxStart = static_cast<std::int32_t>((TrackWidth - ScrollBoxLength) - ((n - Visible) - c0) * ChordWidth);

  DrawMarkers(song);
  Composed.DrawPicture(MarkerRows, 0, 0);
  DrawButton(Composed, spScrollLeftFast, spScrollLeftFastPressed, CurPressedButton == ScrollLeftFast, 7);
  DrawButton(Composed, spScrollLeft, spScrollLeftPressed, CurPressedButton == ScrollLeft, 32);
  DrawButton(Composed, spScrollRight, spScrollRightPressed, CurPressedButton == ScrollRight, 906);
  DrawButton(Composed, spScrollRightFast, spScrollRightFastPressed, CurPressedButton == ScrollRightFast, 931);
  DrawScrollBox(ScrollBoxLength, ScrollBoxStart, Composed);
  DrawOnScreen(Composed, 0, 0);
}

// Columns in the first half are placed from 52 rightward and the rest from 902 leftward, the same
// split that the box uses.
int TBScrollBar::MarkerX(std::int32_t b) const
{
  const std::int32_t n = MySong.Song()->NumberOfChords();
  if (b < n / 2.0)
    return static_cast<int>(b * ChordWidth + 52.0);
  return static_cast<int>(902.0 - (n - b) * ChordWidth);
}

void TBScrollBar::DrawMarkers(const TumboSong& song)
{
  const MarkersSource source{song.MarksRevision(), song.Bookmarks.size(), song.NumberOfChords()};
  // The markers are redrawn only when the marks' revision, their count or the song's length has
  // changed since the last drawing.
  if (MarkersDrawnFrom == source)
    return;
  MarkersDrawnFrom = source;
  // A long song puts many marks on one pixel: each marker's left column is drawn once, left
  // to right, which is the marks' order, so an overlapping later marker stays on top.
  std::vector<bool> lefts(BarWidth + MarkerWidth - 1);
  for (const std::int32_t b : song.Bookmarks) {
    const int left = MarkerX(b);
    if (left > -MarkerWidth && left < BarWidth)
      lefts[static_cast<std::size_t>(left + MarkerWidth - 1)] = true;
  }
  std::array<Color, BarWidth> row;
  for (int y = 0; y < MarkerHeight; ++y) {
    for (int x = 0; x < BarWidth; ++x)
      row[static_cast<std::size_t>(x)] = ScrollbarBackground.Pixel(x, y);
    for (std::size_t at = 0; at < lefts.size(); ++at) {
      if (!lefts[at])
        continue;
      const int left = static_cast<int>(at) - (MarkerWidth - 1);
      for (int dx = 0; dx < MarkerWidth; ++dx) {
        const MarkerPixel pixel = Marker[static_cast<std::size_t>(y)][static_cast<std::size_t>(dx)];
        if (pixel != Clear && left + dx >= 0 && left + dx < BarWidth)
          row[static_cast<std::size_t>(left + dx)] = pixel == Dark ? MarkerDark : MarkerLight;
      }
    }
    // Each row starts from the background, so a marker that was removed leaves no trace.
    MarkerRows.SetRow(0, y, row);
  }
}

void TBScrollBar::DrawScrollBox(std::int32_t length, std::int32_t start, Picture& pic) const
{
  const int left = start + TrackLeft;
  const auto band = [&pic](Color color, int x, int y, int width, int height) {
    pic.ForeColor = color;
    pic.FillRect(x, y, width, height);
  };
  // The box is drawn as light top rows and dark bottom rows, with one-pixel sides between them.
  // The flood fill then paints the inside, and it needs those borders to stop it.
  band(BoxTop, left, 17, length, 2);
  band(BoxBottom, left, 34, length, 2);
  band(BoxInside, left, 19, 1, 15);
  band(BoxInside, left + length - 1, 19, 1, 15);
  pic.FloodFill(left + 1, 19, BoxInside);
}

std::int32_t TBScrollBar::GetChordForXPos(int x) const
{
  const std::int32_t n = MySong.Song()->NumberOfChords();
  // The click is taken as the box's middle. For example, n = 100 with a 118-pixel box and a click
  // 459 pixels into the track gives a = 400 and r = round(47.17) = 47.
  const auto a = static_cast<std::int32_t>((x - TrackLeft) - ScrollBoxLength / 2.0);
  const auto r = static_cast<std::int32_t>(std::round((a / static_cast<double>(TrackWidth)) * n));
  // Clamped so that the last window still holds 14 columns.
  if (r >= n - Visible)
    return n - Visible;
  return std::max(r, 0);
}

bool TBScrollBar::MouseDown(int x, int y)
{
  // Presses below the bar's bottom edge or left of its outline are ignored.
  if (y > 36 || x < 5)
    return false;
  if (y < 15) {
    PressMarker(x);
    return false;
  }
  if (x < 30)
    CurPressedButton = ScrollLeftFast;
  else if (x < 56)
    CurPressedButton = ScrollLeft;
  else if (x < 905) {
    PressTrack(x);
    return true;
  } else if (x < 930)
    CurPressedButton = ScrollRight;
  else if (x < 956)
    CurPressedButton = ScrollRightFast;
  else
    return false;
  // The table is indexed by the pressed button. The fast buttons move a whole window of 14 columns
  // and the plain ones move one column.
  static constexpr std::int32_t distances[] = {0, -Visible, -1, 1, Visible};
  EnableScrolling(distances[CurPressedButton]);
  return true;
}

void TBScrollBar::PressMarker(int x)
{
  TumboSong& song = *MySong.Song();
  // When markers overlap, the first mark in the list whose 10-pixel marker covers x is the one
  // taken.
  const auto hit = std::find_if(song.Bookmarks.begin(), song.Bookmarks.end(), [&](std::int32_t b) {
    const int left = MarkerX(b);
    return left <= x && x <= left + 9;
  });
  if (hit == song.Bookmarks.end())
    return;
  const std::int32_t b = *hit;
  if (!IsContextualClick()) {
    song.SetCurrentFirstChord(b);
  } else {
    ChordRef chord = song.FirstChord;
    // The mark's column is found by walking the song from its first column.
    while (chord && chord->ChordNumber != b)
      chord = chord->NextChord;
    // A deleted mark is a change of the song file like any other mark edit.
    if (chord && song.EditBookmark(*chord, 0))
      RaiseEvent(FileHasChanged);
  }
  MainDisplay.RefreshAll();
  RefreshScrollbar();
}

void TBScrollBar::PressTrack(int x)
{
  BoxIsMoving = true;
  const int inTrack = x - TrackLeft;
  // A press on the box keeps the grip point's distance from the box's middle, so dragging does not
  // make the box jump.
  if (ScrollBoxStart <= inTrack && inTrack <= ScrollBoxStart + ScrollBoxLength) {
    MouseBoxOffset = static_cast<std::int32_t>((inTrack - ScrollBoxStart) - ScrollBoxLength / 2.0);
    return;
  }
  MouseBoxOffset = 0;
  // A press beside the box centres the box on the click at once. Dragging then continues from
  // there.
  ShowSongAt(GetChordForXPos(x));
}

void TBScrollBar::ShowSongAt(std::int32_t firstChord)
{
  MySong.Song()->SetCurrentFirstChord(firstChord);
  MainDisplay.RefreshAll();
  RefreshScrollbar();
}

void TBScrollBar::MouseDrag(int x, int)
{
  if (!BoxIsMoving)
    return;
  const std::int32_t first = GetChordForXPos(x - MouseBoxOffset);
  // The bar is redrawn only when the first column actually changes, not on every pixel the mouse
  // moves.
  if (first != MySong.Song()->CurChords[0]->ChordNumber)
    ShowSongAt(first);
}

void TBScrollBar::MouseUp(int, int)
{
  EndPress();
}

void TBScrollBar::EndPress()
{
  Timer.Stop();
  BoxIsMoving = false;
  // Clearing the pressed button before the refresh draws every button back in its plain state.
  CurPressedButton = NoButton;
  RefreshScrollbar();
}

void TBScrollBar::EnableScrolling(std::int32_t distance)
{
  // The first step happens immediately, and the timer only repeats it while the button stays held.
  Step(distance);
  Timer.Start(distance);
}

void TBScrollBar::Step(std::int32_t distance)
{
  MySong.Song()->MoveCurrentFirstChord(distance);
  MainDisplay.RefreshAll();
  RefreshScrollbar();
}

void TBScrollBar::Repeat(std::int32_t distance)
{
  // A modal window that opened during the press took its release with it: the press is over.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) {
    EndPress();
    return;
  }
  Step(distance);
}
