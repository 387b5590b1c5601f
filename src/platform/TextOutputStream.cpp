#include "platform/TextOutputStream.h"

#include <algorithm>
#include <charconv>
#include <csignal>

TextOutputStream::TextOutputStream(const QString& path)
    : file(path)
    , buffer(std::make_unique<char[]>(Capacity))
{
}

bool TextOutputStream::Open()
{
  // A file-size limit would kill the program in the middle of a write; ignored, the write fails
  // with the system's reason and the old file stays.
  static const bool limitReported = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  Q_UNUSED(limitReported);
  // The stream buffers itself; a second buffer in the file would only copy every byte again.
  return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void TextOutputStream::Write(QStringView text)
{
  // Song files are nearly all ASCII: copy it straight, encode only what is not.
  if (text.size() <= Capacity - used) {
    char* out = buffer.get() + used;
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    while (i < text.size() && in[i] < 0x80) {
      out[i] = static_cast<char>(in[i]);
      ++i;
    }
    if (i == text.size()) {
      used += i;
      return;
    }
  }
  WriteBytes(text.toUtf8());
}

void TextOutputStream::WriteNumber(std::int64_t number)
{
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  Write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TextOutputStream::WriteBytes(QByteArrayView bytes)
{
  while (!bytes.isEmpty()) {
    const qsizetype piece = std::min(bytes.size(), Capacity - used);
    std::memcpy(buffer.get() + used, bytes.data(), static_cast<std::size_t>(piece));
    used += piece;
    bytes = bytes.sliced(piece);
    if (used == Capacity)
      Flush();
  }
}

void TextOutputStream::Flush()
{
  // A short write is retried, so that a failure comes with the system's reason.
  qsizetype done = 0;
  while (!writeFailed && done < used) {
    const qint64 written = file.write(buffer.get() + done, used - done);
    if (written <= 0) {
      writeFailed = true;
      failure = file.errorString();
    } else {
      done += written;
    }
  }
  used = 0;
}

bool TextOutputStream::Commit()
{
  Flush();
  if (!writeFailed && !file.flush()) {
    writeFailed = true;
    failure = file.errorString();
  }
  if (writeFailed || !file.isOpen()) {
    // Cancelling replaces the file's error with its own text; the reason was kept before.
    if (failure.isEmpty())
      failure = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    failure = file.errorString();
    return false;
  }
  return true;
}

QString TextOutputStream::ErrorString() const
{
  return failure.isEmpty() ? file.errorString() : failure;
}
