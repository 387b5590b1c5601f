#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>

// A UTF-8 text file written through a QSaveFile: nothing replaces the file on disk until
// Commit succeeds, so a failed write leaves the old file as it was.
class TextOutputStream {
public:
  explicit TextOutputStream(const QString& path);
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  bool Open();
  void Write(QStringView text);
  // The text followed by a line feed; empty text gives an empty line.
  void WriteLine(QStringView text = {});
  // Writes what is buffered, checks every write and replaces the file. False on any failure.
  bool Commit();
  QString ErrorString() const { return file.errorString(); }

private:
  void Flush();

  QSaveFile file;
  QByteArray buffer;
  bool writeFailed = false;
};
