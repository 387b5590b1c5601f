#pragma once

#include "synth/FluidSynthException.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reaches one function of the synthesizer library by name, typed by the library's own
// prototype, so a call with the wrong signature does not compile.
#define QUAVORN_FLUID(function) FluidLibraryAccess::Function<decltype(&function)>(#function)

// Common base of the wrappers around the synthesizer library. The library is opened at run
// time and every function is looked up when it is called; only the library handle is kept.
class FluidLibraryAccess {
public:
  // Where the library is looked for, in order: the program's folder, then the system loader.
  static QStringList DefaultLibraryCandidates();
  // Replaces the search list that the next presence test opens the library from.
  static void SetLibraryCandidates(const QStringList& candidates);

  // The named function of the library; FluidSynthException when the library or the
  // function is missing.
  template <typename FunctionPointer>
  static FunctionPointer Function(const char* name)
  {
    return reinterpret_cast<FunctionPointer>(FunctionAddress(name));
  }

protected:
  // Whether the last presence test found a usable library; wrappers give neutral results
  // without touching the library while it is false.
  static bool FluidsynthPresent();
  // Opens the library when needed and checks it is of major version 2; raises
  // FluidSynthException with the message the user sees otherwise.
  static void TestPresence();
  // A file's path as the library takes it, unchanged.
  static QByteArray GetPath(const QString& file);

private:
  static void* FunctionAddress(const char* name);
};
