#pragma once

#include <QString>

#include <functional>

// Where an exception from the program's own handlers stops before it would unwind into Qt,
// whose frames do not expect one: it is reported (to stderr until the application installs a
// reporter that shows it to the user) and the handler gives its neutral result.
class EventGuard {
public:
  using Reporter = std::function<void(const QString&)>;
  // An empty reporter restores the default.
  static void SetReporter(Reporter reporter);
  // Reports the exception being handled; only inside a catch block.
  static void ReportCurrentException();

  template <typename Body>
  static auto Run(Body body) -> decltype(body())
  {
    try {
      return body();
    } catch (...) {
      ReportCurrentException();
    }
    return decltype(body())();
  }
};
