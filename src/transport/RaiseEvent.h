#pragma once

#include <functional>
#include <utility>

// Raises a control's event: without a handler nothing happens, and an event with a value
// answers that value's zero.
template <typename Result, typename... Parameters, typename... Arguments>
Result RaiseEvent(const std::function<Result(Parameters...)>& event, Arguments&&... arguments)
{
  if (!event)
    return Result();
  return event(std::forward<Arguments>(arguments)...);
}
