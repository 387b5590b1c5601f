/*
 * Loads the fluidsynth library at run time and keeps the address of each function the program
 * calls in one shared table. TestPresence opens the library from the candidate list and checks its
 * major version. It then looks up every name in SymbolNames, and only when all are found does it
 * replace the table and set Present. FunctionAddress hands out entries of that table to the
 * QUAVORN_FLUID calls.
 */
#include "synth/FluidLibraryAccess.h"

#include "platform/DynamicLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <array>
#include <cstddef>

#include <fluidsynth.h>

namespace {

const char* const LibraryFileName = "libfluidsynth.so.3";

constexpr std::size_t SymbolCount = static_cast<std::size_t>(FluidSymbol::Count);

// One name per entry of QUAVORN_FLUID_FUNCTIONS, in that order; TestPresence and FunctionAddress
// index it by a FluidSymbol value.
const std::array<const char*, SymbolCount> SymbolNames = {
#define QUAVORN_FLUID_NAME(name) #name,
    QUAVORN_FLUID_FUNCTIONS(QUAVORN_FLUID_NAME)
#undef QUAVORN_FLUID_NAME
};

struct LibraryState {
  QStringList Candidates = FluidLibraryAccess::DefaultLibraryCandidates();
  std::array<void*, SymbolCount> Addresses{};
  bool Present = false;
};

FluidSynthException MissingFunction(const char* name)
{
  return FluidSynthException(QStringLiteral("The function %1 cannot be found in %2.")
                                 .arg(QString::fromLatin1(name), QString::fromLatin1(LibraryFileName))
                                 .toStdString());
}

// A function-local static, so the state is built on first use.
LibraryState& State()
{
  static LibraryState state;
  return state;
}

}

QStringList FluidLibraryAccess::DefaultLibraryCandidates()
{
  const QString fileName = QString::fromLatin1(LibraryFileName);
  return {QDir(QCoreApplication::applicationDirPath()).filePath(fileName), fileName};
}

void FluidLibraryAccess::SetLibraryCandidates(const QStringList& candidates)
{
  State().Candidates = candidates;
}

bool FluidLibraryAccess::FluidsynthPresent()
{
  return State().Present;
}

void FluidLibraryAccess::TestPresence()
{
  LibraryState& state = State();
  // Cleared first, so a test that throws leaves Present false while the old addresses stay.
  state.Present = false;
  // Opening an already loaded library only hands back its handle.
  void* library = DynamicLibrary::Open(state.Candidates);
  int major = 0, minor = 0, micro = 0;
  // The version is asked only when new_fluid_synth is found; otherwise major stays 0 and the test
  // throws.
  if (DynamicLibrary::Function(library, "new_fluid_synth")) {
    if (const auto version =
            reinterpret_cast<decltype(&fluid_version)>(DynamicLibrary::Function(library, "fluid_version")))
      version(&major, &minor, &micro);
  }
  // Only major version 2 passes: 2.3 is accepted, 3.0 is refused.
  if (major != 2)
    throw FluidSynthException("The fluidsynth library cannot be found!");
  // Filled in a local array, so a missing function leaves the shared table as it was.
  std::array<void*, SymbolCount> addresses{};
  for (std::size_t symbol = 0; symbol < SymbolCount; ++symbol) {
    addresses[symbol] = DynamicLibrary::Function(library, SymbolNames[symbol]);
    if (!addresses[symbol])
      throw MissingFunction(SymbolNames[symbol]);
  }
  state.Addresses = addresses;
  state.Present = true;
}

QByteArray FluidLibraryAccess::GetPath(const QString& file)
{
  // QFile::encodeName gives the path's bytes in the local 8-bit file-name encoding.
  return QFile::encodeName(file);
}

void* FluidLibraryAccess::FunctionAddress(FluidSymbol symbol)
{
  const auto index = static_cast<std::size_t>(symbol);
  void* address = State().Addresses[index];
  // Null until a presence test has succeeded.
  if (!address)
    throw MissingFunction(SymbolNames[index]);
  return address;
}
