#include "synth/FluidLibraryAccess.h"

#include "platform/DynamicLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fluidsynth.h>

namespace {

const char* const LibraryFileName = "libfluidsynth.so.3";

struct LibraryState {
  QStringList Candidates = FluidLibraryAccess::DefaultLibraryCandidates();
  void* Handle = nullptr;
  bool Present = false;
};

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
  state.Present = false;
  // Opening an already loaded library only hands back its handle.
  void* library = DynamicLibrary::Open(state.Candidates);
  int major = 0, minor = 0, micro = 0;
  if (DynamicLibrary::Function(library, "new_fluid_synth")) {
    if (const auto version = reinterpret_cast<decltype(&fluid_version)>(
            DynamicLibrary::Function(library, "fluid_version")))
      version(&major, &minor, &micro);
  }
  if (major != 2)
    throw FluidSynthException("The fluidsynth library cannot be found!");
  state.Handle = library;
  state.Present = true;
}

QByteArray FluidLibraryAccess::GetPath(const QString& file)
{
  return QFile::encodeName(file);
}

void* FluidLibraryAccess::FunctionAddress(const char* name)
{
  void* address = DynamicLibrary::Function(State().Handle, name);
  if (!address)
    throw FluidSynthException(QStringLiteral("The function %1 cannot be found in %2.")
                                  .arg(QString::fromLatin1(name), QString::fromLatin1(LibraryFileName))
                                  .toStdString());
  return address;
}
