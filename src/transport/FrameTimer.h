#pragma once

// When the playback's next frame runs: a precise single-shot timer in the program, the test's
// own hand in tests.
class FrameTimer {
public:
  virtual ~FrameTimer() = default;

  // One frame delayMs from now; a new request replaces an open one.
  virtual void Request(double delayMs) = 0;
  virtual void Cancel() = 0;
};
