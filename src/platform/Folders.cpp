#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

QString ResourcesFolder()
{
  const QDir exeDir(QCoreApplication::applicationDirPath());
  for (const char* candidate : {"Resources", "../Resources", "../share/quavorn/Resources"}) {
    const QFileInfo info(exeDir.filePath(QString::fromLatin1(candidate)));
    if (info.isDir())
      return info.canonicalFilePath();
  }
  return {};
}

QString ApplicationDataFolder()
{
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("Quavorn"));
}

}
