/*
 * Passes Paint and MouseDown to callbacks. An unset callback draws nothing and takes no press.
 */
#include "app/PlainCanvas.h"

void PlainCanvas::Paint()
{
  if (PaintEvent)
    PaintEvent(*this);
}

bool PlainCanvas::MouseDown(int x, int y)
{
  return MouseDownEvent && MouseDownEvent(x, y);
}
