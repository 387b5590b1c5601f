#include "view/TBInstrumentBar.h"

#include "view/Palette.h"

#include <stdexcept>

namespace {

using Palette::BarBackground;
using Palette::FreeInner;
using Palette::FreeOuter;
using Palette::HeldInner;
using Palette::HeldOuter;
using Palette::White;

// Boxes run from the left edge one step apart: a 20-pixel box and a 2-pixel gap. The
// selected instrument's slot is wider and pushes the boxes to its right along.
constexpr int FirstBoxLeft = 4;
constexpr int BoxStep = 22;
constexpr int BoxSize = 20;
constexpr int BoxTop = 13;
constexpr int SelectedSlotWidth = 34;
constexpr int SelectedBoxInset = 2;
constexpr int SelectedBoxSize = 28;
constexpr int SelectedBoxTop = 9;
// Where boxes right of the selected slot start, counted like those left of it.
constexpr int RightOfSelectionLeft = FirstBoxLeft + SelectedSlotWidth - BoxStep;
// Sprites are centred on this row, and across their box or slot.
constexpr int SpriteCentreY = 23;
constexpr int BoxCentreX = BoxSize / 2;
constexpr int SlotCentreX = 15;

// Clicks count between these rows (exclusive) and left of ClickRight: the boxes' band, with
// the last two columns of the last box left out.
constexpr int ClickAbove = 14;
constexpr int ClickBelow = 35;
constexpr int ClickRight = 430;

std::size_t Index(std::int32_t instrument)
{
  if (instrument < 0 || instrument >= SpriteBank::InstrumentCount)
    throw std::out_of_range("instruments are numbered 0 to 18");
  return static_cast<std::size_t>(instrument);
}

}

TBInstrumentBar::TBInstrumentBar(const SpriteBank& sprites, QWidget* parent)
    : Canvas(parent)
    , Sprites(sprites)
{
}

void TBInstrumentBar::SetCurrentInstrument(std::int32_t instrument)
{
  Index(instrument);
  Current = instrument;
  Refresh();
}

bool TBInstrumentBar::HoldInstrument(std::int32_t instrument) const
{
  return Held[Index(instrument)];
}

void TBInstrumentBar::SetHoldInstrument(std::int32_t instrument, bool held)
{
  Held[Index(instrument)] = held;
  Refresh();
}

void TBInstrumentBar::Paint()
{
  RefreshInstrumentBar();
}

void TBInstrumentBar::RefreshInstrumentBar()
{
  Picture buffer(width(), height());
  buffer.ForeColor = BarBackground;
  buffer.FillRect(0, 0, buffer.Width(), buffer.Height());
  int x = FirstBoxLeft;
  for (int i = 0; i < SpriteBank::InstrumentCount; ++i) {
    const bool held = Held[static_cast<std::size_t>(i)];
    const SeqSprite& sprite = Sprites.SpriteBib[static_cast<std::size_t>(i)];
    const bool selected = i == Current;
    const int left = selected ? x + SelectedBoxInset : x;
    const int top = selected ? SelectedBoxTop : BoxTop;
    const int size = selected ? SelectedBoxSize : BoxSize;
    // Two one-pixel rings around a white square.
    buffer.ForeColor = held ? HeldOuter : FreeOuter;
    buffer.DrawRect(left, top, size, size);
    buffer.ForeColor = held ? HeldInner : FreeInner;
    buffer.DrawRect(left + 1, top + 1, size - 2, size - 2);
    buffer.ForeColor = White;
    buffer.FillRect(left + 2, top + 2, size - 4, size - 4);
    if (selected) {
      sprite.PaintSprite(buffer, x + SlotCentreX - sprite.Width(), SpriteCentreY - sprite.Height(), true);
      x += SelectedSlotWidth;
    } else {
      sprite.PaintSprite(buffer, static_cast<int>(x + BoxCentreX - sprite.Width() / 2.0),
                         static_cast<int>(SpriteCentreY - sprite.Height() / 2.0), false);
      x += BoxStep;
    }
  }
  // Three shading lines in steps of a sixth of the bar colour, the darkest at the bottom.
  for (int k = 3; k <= 5; ++k) {
    buffer.ForeColor = RGB(30 * k, 35 * k, 34 * k);
    const int row = buffer.Height() - k + 2;
    buffer.DrawLine(0, row, buffer.Width() - 1, row);
  }
  DrawOnScreen(buffer, 0, 0);
}

bool TBInstrumentBar::MouseDown(int x, int y)
{
  const std::int32_t c = Current;
  if (x >= ClickRight || y <= ClickAbove || y >= ClickBelow)
    return false;
  // Left of the selected slot boxes count from the first box, right of it from where the
  // wider slot pushed them; the slot's left part chooses nothing.
  if ((x - FirstBoxLeft) / double(BoxStep) < c)
    Current = static_cast<std::int32_t>((x - FirstBoxLeft) / double(BoxStep));
  else if ((x - RightOfSelectionLeft) / double(BoxStep) > c)
    Current = static_cast<std::int32_t>((x - RightOfSelectionLeft) / double(BoxStep));
  else
    return true;
  if (InstrumentClicked)
    InstrumentClicked(Current);
  if (ShiftKey()) {
    Held[static_cast<std::size_t>(Current)] = !Held[static_cast<std::size_t>(Current)];
    Current = c;
  }
  RefreshInstrumentBar();
  return false;
}
