#pragma once

#include "transport/FrameTimer.h"

#include <QTimer>

#include <functional>

// Frames from the event loop: a single-shot precise timer, so a waiting playback costs nothing.
class QtFrameTimer : public FrameTimer {
public:
  explicit QtFrameTimer(std::function<void()> frame);

  void Request(double delayMs) override;
  void Cancel() override { Timer.stop(); }

private:
  QTimer Timer;
};
