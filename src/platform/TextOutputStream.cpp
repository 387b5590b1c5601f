#include "platform/TextOutputStream.h"

namespace {
// Written out in pieces of this size, so a long song is not held twice in memory.
constexpr qsizetype FlushSize = 1 << 16;
}

TextOutputStream::TextOutputStream(const QString& path)
    : file(path)
{
  buffer.reserve(FlushSize + 1024);
}

bool TextOutputStream::Open()
{
  return file.open(QIODevice::WriteOnly);
}

void TextOutputStream::Write(QStringView text)
{
  // Song files are nearly all ASCII: copy it straight, encode only what is not.
  bool ascii = true;
  for (QChar c : text) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    const qsizetype start = buffer.size();
    buffer.resize(start + text.size());
    char* out = buffer.data() + start;
    for (QChar c : text)
      *out++ = static_cast<char>(c.unicode());
  } else {
    buffer.append(text.toUtf8());
  }
  if (buffer.size() >= FlushSize)
    Flush();
}

void TextOutputStream::WriteLine(QStringView text)
{
  Write(text);
  Write(u"\n");
}

void TextOutputStream::Flush()
{
  if (!writeFailed && !buffer.isEmpty() && file.write(buffer) != buffer.size())
    writeFailed = true;
  buffer.resize(0);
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
