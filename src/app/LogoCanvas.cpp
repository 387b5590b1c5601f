/*
 * Clears the canvas with a picture of the canvas's size, then draws the logo's centred slice from
 * sourceX.
 */
#include "app/LogoCanvas.h"

#include "view/PictureResources.h"

LogoCanvas::LogoCanvas(QWidget* parent)
    : Canvas(parent)
{
}

void LogoCanvas::Paint()
{
  DrawOnScreen(Picture(width(), height()), 0, 0);
  const auto logo = spKvex();
  if (!logo)
    return;
  const int sourceX = static_cast<int>((logo->Width() - width()) / 2.0);
  DrawOnScreen(*logo, 0, 0, width(), height(), sourceX, 0);
}
