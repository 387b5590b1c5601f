#pragma once

#include "platform/Canvas.h"

#include <functional>

// A canvas whose drawing and presses belong to its window: it raises Paint and MouseDown as
// events instead of handling them.
class PlainCanvas : public Canvas {
  Q_OBJECT
public:
  using Canvas::Canvas;
  using Canvas::ShiftKey;

  // Draws the whole canvas through DrawOnScreen.
  std::function<void(PlainCanvas&)> PaintEvent;
  // (x, y) in the canvas; true takes the press.
  std::function<bool(int, int)> MouseDownEvent;

protected:
  void Paint() override;
  bool MouseDown(int x, int y) override;
};
