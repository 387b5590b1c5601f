#include "transport/TBScrollBar.h"

#include "transport/RaiseEvent.h"
#include "view/PictureResources.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr Color Background = 0xB8D6CF;
constexpr Color ButtonArea = 0xDDDDDD;
constexpr Color Track = 0xFFFFFF;
constexpr Color Black = 0x000000;
constexpr Color MarkerDark = 0x000099;
constexpr Color MarkerLight = 0x1111FF;
constexpr Color BoxTop = 0x3333FF;
constexpr Color BoxBottom = 0x000099;
constexpr Color BoxInside = 0x1111DD;
constexpr int ButtonTop = 17;
constexpr int MarkerRows = 14;
// The 14 visible columns take 11872 / N of the 848-pixel track.
constexpr double VisibleShareOfTrack = 14.0 * TBScrollBar::TrackWidth;
constexpr std::int32_t ShortestBox = 25;

void DrawButton(Picture& pic, const PictureAccessor& plain, const PictureAccessor& pressed,
                bool isPressed, int x)
{
  if (const auto picture = (isPressed ? pressed : plain)())
    pic.DrawPicture(*picture, x, ButtonTop);
}

}

TBScrollBar::TBScrollBar(SongSlot& song, TBGraphics& mainDisplay, QWidget* parent)
    : Canvas(parent), MySong(song), MainDisplay(mainDisplay),
      ScrollbarBackground(BarWidth, BarHeight), Composed(BarWidth, BarHeight),
      Timer([this](std::int32_t distance) { Repeat(distance); })
{
  setFixedSize(BarWidth, BarHeight);
  Picture& pic = ScrollbarBackground;
  pic.FloodFill(0, 0, Background);
  pic.ForeColor = Black;
  pic.DrawRoundRect(5, 15, 950, 23, 12, 12);
  pic.DrawRoundRect(6, 16, 948, 21, 10, 10);
  pic.DrawRoundRect(6, 16, 948, 21, 12, 12);
  pic.FloodFill(20, 20, ButtonArea);
  for (const int x : {30, 55, 929, 905})
    pic.FillRect(x, ButtonTop, 2, 19);
  pic.FloodFill(60, 20, Track);
}

void TBScrollBar::Paint() { RefreshScrollbar(); }

void TBScrollBar::RefreshScrollbar()
{
  Composed.DrawPicture(ScrollbarBackground, 0, 0);
  const TumboSong& song = *MySong.Song();
  const std::int32_t n = song.NumberOfChords();
  const std::int32_t c0 = song.CurChords[0]->ChordNumber;
  const std::int32_t c6 = song.CurChords[6]->ChordNumber;
  ScrollBoxLength = std::max(static_cast<std::int32_t>(VisibleShareOfTrack / n), ShortestBox);
  // A song of 14 columns has one window only; the box then fills the track from its start.
  ChordWidth = static_cast<double>(TrackWidth - ScrollBoxLength) / std::max(n - 14, 1);
  if (c6 < n / 2.0)
    ScrollBoxStart = static_cast<std::int32_t>(c0 * ChordWidth);
  else
    ScrollBoxStart = static_cast<std::int32_t>((TrackWidth - ScrollBoxLength) - ((n - 14) - c0) * ChordWidth);

  for (const std::int32_t b : song.Bookmarks)
    DrawMarker(Composed, MarkerX(b));
  DrawButton(Composed, spScrollLeftFast, spScrollLeftFastPressed, CurPressedButton == ScrollLeftFast, 7);
  DrawButton(Composed, spScrollLeft, spScrollLeftPressed, CurPressedButton == ScrollLeft, 32);
  DrawButton(Composed, spScrollRight, spScrollRightPressed, CurPressedButton == ScrollRight, 906);
  DrawButton(Composed, spScrollRightFast, spScrollRightFastPressed, CurPressedButton == ScrollRightFast, 931);
  DrawScrollBox(ScrollBoxLength, ScrollBoxStart, Composed);
  DrawOnScreen(Composed, 0, 0);
}

int TBScrollBar::MarkerX(std::int32_t b) const
{
  const std::int32_t n = MySong.Song()->NumberOfChords();
  if (b < n / 2.0)
    return static_cast<int>(b * ChordWidth + 52.0);
  return static_cast<int>(902.0 - (n - b) * ChordWidth);
}

void TBScrollBar::DrawMarker(Picture& pic, int x) const
{
  for (int row = 0; row < 2; ++row)
    for (int dx = 0; dx <= 9; ++dx)
      pic.SetPixel(x + dx, row, MarkerDark);
  // Below the bar a triangle narrows by one pixel a side every third row.
  int inset = -1;
  for (int row = 2; row < MarkerRows; ++row) {
    if (row % 3 == 0)
      ++inset;
    for (const int dx : {1 + inset, 2 + inset, 7 - inset, 8 - inset})
      pic.SetPixel(x + dx, row, MarkerDark);
    for (int dx = 3 + inset; dx <= 6 - inset; ++dx)
      pic.SetPixel(x + dx, row, MarkerLight);
  }
}

void TBScrollBar::DrawScrollBox(std::int32_t length, std::int32_t start, Picture& pic) const
{
  const int left = start + TrackLeft;
  for (int x = left; x < left + length; ++x) {
    for (const int y : {17, 18})
      pic.SetPixel(x, y, BoxTop);
    for (const int y : {34, 35})
      pic.SetPixel(x, y, BoxBottom);
  }
  for (int y = 19; y <= 33; ++y) {
    pic.SetPixel(left, y, BoxInside);
    pic.SetPixel(left + length - 1, y, BoxInside);
  }
  pic.FloodFill(left + 1, 19, BoxInside);
}

std::int32_t TBScrollBar::GetChordForXPos(int x) const
{
  const std::int32_t n = MySong.Song()->NumberOfChords();
  const auto a = static_cast<std::int32_t>((x - TrackLeft) - ScrollBoxLength / 2.0);
  const auto r = static_cast<std::int32_t>(std::round((a / static_cast<double>(TrackWidth)) * n));
  if (r >= n - 14)
    return n - 14;
  return std::max(r, 0);
}

bool TBScrollBar::MouseDown(int x, int y)
{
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
  static constexpr std::int32_t distances[] = {0, -14, -1, 1, 14};
  EnableScrolling(distances[CurPressedButton]);
  return true;
}

void TBScrollBar::PressMarker(int x)
{
  TumboSong& song = *MySong.Song();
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
  if (ScrollBoxStart <= inTrack && inTrack <= ScrollBoxStart + ScrollBoxLength) {
    MouseBoxOffset = static_cast<std::int32_t>((inTrack - ScrollBoxStart) - ScrollBoxLength / 2.0);
    return;
  }
  MouseBoxOffset = 0;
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
  if (first != MySong.Song()->CurChords[0]->ChordNumber)
    ShowSongAt(first);
}

void TBScrollBar::MouseUp(int, int) { EndPress(); }

void TBScrollBar::EndPress()
{
  Timer.Stop();
  BoxIsMoving = false;
  CurPressedButton = NoButton;
  RefreshScrollbar();
}

void TBScrollBar::EnableScrolling(std::int32_t distance)
{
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
