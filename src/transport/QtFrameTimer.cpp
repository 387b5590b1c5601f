#include "transport/QtFrameTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

QtFrameTimer::QtFrameTimer(std::function<void()> frame)
{
  Timer.setSingleShot(true);
  Timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&Timer, &QTimer::timeout, std::move(frame));
}

void QtFrameTimer::Request(double delayMs)
{
  // Whole milliseconds, never early: a frame that comes too soon only waits again.
  Timer.start(static_cast<int>(std::ceil(std::max(delayMs, 0.0))));
}
