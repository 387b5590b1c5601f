#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
  TempFolder();
  QString Path() const { return dir.path(); }
  QString File(const QString& name) const { return dir.filePath(name); }

private:
  QTemporaryDir dir;
};
