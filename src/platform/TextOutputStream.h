#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// A UTF-8 text file written through a QSaveFile: nothing replaces the file on disk until
// Commit succeeds, so a failed write leaves the old file as it was.
class TextOutputStream {
public:
  explicit TextOutputStream(const QString& path);
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  bool Open();
  void Write(QStringView text);
  // Text that is already UTF-8, such as the program's own ASCII markup.
  void Write(std::string_view utf8)
  {
    // Short pieces go straight into the buffer; the markup is written a few bytes at a time.
    const auto size = static_cast<qsizetype>(utf8.size());
    if (size == 0)
      return;
    if (size < Capacity - used) {
      std::memcpy(buffer.get() + used, utf8.data(), utf8.size());
      used += size;
    } else {
      WriteBytes(QByteArrayView(utf8.data(), size));
    }
  }
  // The number in decimal digits, with a leading "-" only when negative.
  void WriteNumber(std::int64_t number);
  // The text followed by a line feed; empty text gives an empty line.
  void WriteLine(QStringView text)
  {
    Write(text);
    Write(std::string_view("\n"));
  }
  void WriteLine(std::string_view utf8 = {})
  {
    Write(utf8);
    Write(std::string_view("\n"));
  }
  // Writes what is buffered, checks every write and replaces the file. False on any failure.
  bool Commit();
  // The system's reason for the first failure.
  QString ErrorString() const;

private:
  void WriteBytes(QByteArrayView bytes);
  void Flush();

  QSaveFile file;
  // Written out in pieces, so a long song is not held twice in memory.
  static constexpr qsizetype Capacity = 1 << 16;
  std::unique_ptr<char[]> buffer;
  qsizetype used = 0;
  bool writeFailed = false;
  QString failure;
};
