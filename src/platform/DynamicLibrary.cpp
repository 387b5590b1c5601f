/*
 * Loads a shared library from a list of candidates with dlopen and looks functions up in it with
 * dlsym.
 */
#include "platform/DynamicLibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace DynamicLibrary {

void* Open(const QStringList& candidates)
{
  for (const QString& candidate : candidates) {
    // RTLD_NOW resolves every symbol at load, so a candidate missing a dependency fails here and
    // the next one is tried.
    if (void* library = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL))
      return library;
  }
  return nullptr;
}

void* Function(void* library, const char* name)
{
  return library ? dlsym(library, name) : nullptr;
}

}
