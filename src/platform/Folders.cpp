/*
 * Finds the program's folders: Resources relative to the executable, the user's data folder under
 * the generic data location, and a folder's regular files listed through POSIX calls so their
 * names stay raw bytes.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Folders {

QString ResourcesFolder()
{
  const QDir exeDir(QCoreApplication::applicationDirPath());
  // Tried in order, so a Resources folder beside the executable wins over an installed one; the
  // canonical path resolves links and dot segments.
  for (const char* candidate : {"Resources", "../Resources", "../share/quavorn/Resources"}) {
    const QFileInfo info(exeDir.filePath(QString::fromLatin1(candidate)));
    if (info.isDir())
      return info.canonicalFilePath();
  }
  return {};
}

std::vector<QByteArray> FileNames(const QString& folder)
{
  std::vector<QByteArray> names;
  DIR* listing = opendir(QFile::encodeName(folder).constData());
  if (!listing)
    return names;
  // fstatat relative to the listing's descriptor stats each entry by its bare name, without
  // building a full path.
  const int folderFd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    // A link counts as what it points to, as it does when the file is opened.
    struct stat status {};
    // A dangling link fails fstatat and is skipped, as are "." and ".." and other folders.
    if (fstatat(folderFd, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
      names.emplace_back(entry->d_name);
  }
  closedir(listing);
  return names;
}

QString ApplicationDataFolder()
{
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("Quavorn"));
}

}
