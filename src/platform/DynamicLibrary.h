#pragma once

#include <QStringList>

// Shared libraries opened at run time, their functions found by name.
namespace DynamicLibrary {

// Opens the first candidate that loads and returns its handle, or nullptr when none does.
// A candidate with a slash is opened from that path; a bare file name goes through the
// system loader's search. The library stays loaded for the life of the process: its
// threads and exit handlers may outlive the objects that used it.
void* Open(const QStringList& candidates);

// The address of the named function in an opened library, or nullptr when it has none.
void* Function(void* library, const char* name);

}
