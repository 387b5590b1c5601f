#include "platform/TextOutputStream.h"

#include <algorithm>
#include <charconv>

TextOutputStream::TextOutputStream(const QString& path)
    : file(path), buffer(std::make_unique<char[]>(Capacity))
{
}

bool TextOutputStream::Open()
{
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
  if (!writeFailed && used > 0 && file.write(buffer.get(), used) != used)
    writeFailed = true;
  used = 0;
}

bool TextOutputStream::Commit()
{
  Flush();
  if (writeFailed || file.error() != QFileDevice::NoError || !file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
