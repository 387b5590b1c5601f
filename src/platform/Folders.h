#pragma once

#include <QString>

// Where the program finds what it ships with and where it keeps the user's data.
namespace Folders {

// The program's Resources folder: the first that exists of <exe dir>/Resources,
// <exe dir>/../Resources and <exe dir>/../share/quavorn/Resources; empty when none does.
QString ResourcesFolder();

// The user's data folder for the program, e.g. ~/.local/share/Quavorn (not created here).
QString ApplicationDataFolder();

}
