/*
 * Sets up the test's temporary folder and writes and reads files in it, throwing when creation or
 * a write fails but returning empty bytes when a read fails.
 */
#include "support/TempFolder.h"

#include <QFile>

#include <stdexcept>

TempFolder::TempFolder()
{
  if (!dir.isValid())
    throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::Write(const QString& name, const QByteArray& bytes) const
{
  const QString path = File(name);
  QFile file(path);
  // A short write also throws.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write a file in the temporary folder");
  return path;
}

QByteArray TempFolder::Read(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
