#pragma once

#include "model/ScoreDisplay.h"

class TBGraphics;

// The song files' view of the score view.
class ScoreViewDisplay : public ScoreDisplay {
public:
  explicit ScoreViewDisplay(TBGraphics& view);

  void SetEnabled(bool enabled) override;
  void SetMeasureType() override;

private:
  TBGraphics& View;
};
