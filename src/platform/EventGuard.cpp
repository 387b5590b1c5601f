/*
 * Reports an exception caught by EventGuard::Run: WhatFailed rethrows it to read its message,
 * which is always written to stderr and then passed to the installed reporter, if there is one.
 */
#include "platform/EventGuard.h"

#include <cstdio>
#include <exception>

namespace {

EventGuard::Reporter& CurrentReporter()
{
  static EventGuard::Reporter reporter;
  return reporter;
}

QString WhatFailed()
{
  try {
    // Rethrowing the exception in flight is how its type is tested; with no exception being
    // handled this would call std::terminate.
    throw;
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("An unknown error occurred.");
  }
}

}

void EventGuard::SetReporter(Reporter reporter)
{
  CurrentReporter() = std::move(reporter);
}

void EventGuard::ReportCurrentException()
{
  const QString what = WhatFailed();
  std::fprintf(stderr, "Quavorn: %s\n", qPrintable(what));
  if (CurrentReporter())
    CurrentReporter()(what);
}
