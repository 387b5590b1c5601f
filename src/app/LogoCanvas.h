#pragma once

#include "platform/Canvas.h"

// The maker's logo at its own scale, top-aligned and centred: a logo wider than the canvas
// shows its middle part. White when the logo picture cannot be read.
class LogoCanvas : public Canvas {
  Q_OBJECT
public:
  explicit LogoCanvas(QWidget* parent);

protected:
  void Paint() override;
};
