#pragma once

#include "platform/Canvas.h"
#include "view/SpriteBank.h"

#include <array>
#include <cstdint>
#include <functional>

// The strip across the top of the main window: the 19 instruments in small framed boxes, the
// selected one in a larger box at double size, held ones framed green. A click chooses the
// instrument the staff places and sounds it; a Shift-click sounds the clicked instrument and
// holds or releases it without changing the selection.
class TBInstrumentBar : public Canvas {
  Q_OBJECT
public:
  static constexpr int BarWidth = 960;
  static constexpr int BarHeight = 50;

  explicit TBInstrumentBar(const SpriteBank& sprites, QWidget* parent = nullptr);

  std::int32_t CurrentInstrument() const { return Current; }
  // Throws std::out_of_range outside 0 to 18.
  void SetCurrentInstrument(std::int32_t instrument);
  // A held instrument's notes ring on through playback; not saved with the song.
  bool HoldInstrument(std::int32_t instrument) const;
  void SetHoldInstrument(std::int32_t instrument, bool held);

  // Composes the whole bar afresh and shows it at once.
  void RefreshInstrumentBar();

  // Raised with the clicked instrument after a click that chose one (also the selected one
  // again): the window sounds it.
  std::function<void(std::int32_t)> InstrumentClicked;

protected:
  void Paint() override;
  // True only for a click on the left part of the selected slot, which does nothing.
  bool MouseDown(int x, int y) override;

private:
  const SpriteBank& Sprites;
  std::int32_t Current = 0;
  std::array<bool, SpriteBank::InstrumentCount> Held{};
};
