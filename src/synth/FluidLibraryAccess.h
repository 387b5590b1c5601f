#pragma once

#include "synth/FluidSymbols.h"
#include "synth/FluidSynthException.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reaches one function of the synthesizer library, typed by the library's own prototype, so a
// call with the wrong signature does not compile; a function missing from FluidSymbols.h does
// not compile either.
#define QUAVORN_FLUID(function) FluidLibraryAccess::Function<decltype(&function)>(FluidSymbol::function)

// Common base of the wrappers around the synthesizer library. The library is opened at run
// time and every function the program calls is looked up then, once.
class FluidLibraryAccess {
public:
  // Where the library is looked for, in order: the program's folder, then the system loader.
  static QStringList DefaultLibraryCandidates();
  // Replaces the search list that the next presence test opens the library from.
  static void SetLibraryCandidates(const QStringList& candidates);

  // The function's address found when the library was opened; FluidSynthException when the
  // library is not open.
  template <typename FunctionPointer>
  static FunctionPointer Function(FluidSymbol symbol)
  {
    return reinterpret_cast<FunctionPointer>(FunctionAddress(symbol));
  }

protected:
  // Whether the last presence test found a usable library; wrappers give neutral results
  // without touching the library while it is false.
  static bool FluidsynthPresent();
  // Opens the library when needed, checks it is of major version 2 and finds every function
  // the program calls; raises FluidSynthException with the message the user sees otherwise.
  static void TestPresence();
  // A file's path as the library takes it, unchanged.
  static QByteArray GetPath(const QString& file);

private:
  static void* FunctionAddress(FluidSymbol symbol);
};
