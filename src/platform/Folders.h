#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Where the program finds what it ships with and where it keeps the user's data.
namespace Folders {

// The program's Resources folder: the first that exists of <exe dir>/Resources,
// <exe dir>/../Resources and <exe dir>/../share/quavorn/Resources; empty when none does.
QString ResourcesFolder();

// The names of a folder's regular files, hidden ones included, as the system spells them: a
// name that is not valid UTF-8 still reaches its file. Empty when the folder cannot be read.
std::vector<QByteArray> FileNames(const QString& folder);

// The user's data folder for the program, e.g. ~/.local/share/Quavorn (not created here).
QString ApplicationDataFolder();

}
