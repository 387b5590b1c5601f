#include "transport/TBScrollTimer.h"

#include <utility>

TBScrollTimer::TBScrollTimer(std::function<void(std::int32_t)> action)
    : Action(std::move(action))
{
  QObject::connect(&Timer, &QTimer::timeout, [this] { Event_Action(); });
}

void TBScrollTimer::Start(std::int32_t distance)
{
  ScrollDistance = distance;
  Timer.start(FirstPeriod);
}

void TBScrollTimer::Event_Action()
{
  // The period changes first: the action may stop the timer for good.
  Timer.setInterval(RepeatPeriod);
  Action(ScrollDistance);
}
