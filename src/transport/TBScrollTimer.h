#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

// The auto-repeat of a held scroll button: the first repeat 300 ms after the press's own step,
// then one every 150 ms until it is stopped.
class TBScrollTimer {
public:
  static constexpr int FirstPeriod = 300;
  static constexpr int RepeatPeriod = 150;

  // action makes one repeated step of the given distance.
  explicit TBScrollTimer(std::function<void(std::int32_t)> action);

  void Start(std::int32_t distance);
  void Stop() { Timer.stop(); }
  bool IsActive() const { return Timer.isActive(); }
  int Period() const { return Timer.interval(); }
  // One repeat, as when the timer fires.
  void Event_Action();

private:
  QTimer Timer;
  std::function<void(std::int32_t)> Action;
  std::int32_t ScrollDistance = 0;
};
