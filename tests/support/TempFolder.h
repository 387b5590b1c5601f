#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
  TempFolder();
  QString Path() const { return dir.path(); }
  QString File(const QString& name) const { return dir.filePath(name); }
  // Writes the bytes into a file of this folder; its path.
  QString Write(const QString& name, const QByteArray& bytes) const;
  // The file's bytes; empty when it cannot be read.
  static QByteArray Read(const QString& path);

private:
  QTemporaryDir dir;
};
