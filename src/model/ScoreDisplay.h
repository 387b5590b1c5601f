#pragma once

// What the song files need of the score view while a file is read into the window.
class ScoreDisplay {
public:
  virtual ~ScoreDisplay() = default;

  // A disabled view takes no mouse input.
  virtual void SetEnabled(bool enabled) = 0;
  // Rebuilds the measure background for the current song's measure length.
  virtual void SetMeasureType() = 0;
};
