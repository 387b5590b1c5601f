#include "platform/XmlEventReader.h"

#include <algorithm>
#include <cstring>

namespace {

// The file is handed to the parser in pieces of this size, so memory follows the document's
// structure and not its length.
constexpr qint64 ChunkSize = 1 << 16;

// The length of the longest prefix made of whole, valid UTF-8 sequences, and whether what
// follows it is only the start of a sequence that the next piece may complete.
struct Utf8Check {
  qsizetype valid = 0;
  bool incompleteTail = false;
};

Utf8Check ValidUtf8Prefix(QByteArrayView bytes)
{
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  qsizetype at = 0;
  while (at < size) {
    const unsigned char lead = data[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // No overlong forms, no surrogates.
      if (lead == 0xE0)
        low = 0xA0;
      else if (lead == 0xED)
        high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0)
        low = 0x90;
      else if (lead == 0xF4)
        high = 0x8F;
    } else {
      return {at, false};
    }
    for (qsizetype k = 1; k < length; ++k) {
      if (at + k == size)
        return {at, true};
      const unsigned char next = data[at + k];
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
        return {at, false};
    }
    at += length;
  }
  return {at, false};
}

// Whether the document is UTF-8: no byte-order mark of another encoding, and no declaration of
// one. Song files are written in UTF-8; other encodings are read as the parser reads them.
bool IsUtf8Document(QFile& input)
{
  const QByteArray start = input.peek(1024);
  if (start.startsWith('\0') || start.startsWith('\xFE') || start.startsWith('\xFF'))
    return false;
  QXmlStreamReader declaration(start);
  declaration.readNext();
  const QStringView encoding = declaration.documentEncoding();
  return encoding.isEmpty() || encoding.compare(u"utf-8", Qt::CaseInsensitive) == 0 ||
         encoding.compare(u"utf8", Qt::CaseInsensitive) == 0;
}

}

namespace {

// Counts the attributes of each start tag in the raw markup, so that an element carrying
// thousands of them is refused before the parser sees it: the parser's check for repeated
// attribute names takes time that grows with the square of their number. It reads the bytes
// of any ASCII-compatible encoding; comments, CDATA sections, processing instructions and
// declarations are passed over, quoted values too.
class AttributeCounter {
public:
  // False from the first start tag that carries more than MaxAttributes.
  bool Feed(QByteArrayView bytes)
  {
    for (const char byte : bytes) {
      Step(byte);
      if (attributes > XmlEventReader::MaxAttributes)
        return false;
    }
    return true;
  }

private:
  enum class State { Text, Open, Bang, StartTag, Quoted, Skipped };

  void Step(char byte)
  {
    switch (state) {
    case State::Text:
      if (byte == '<')
        state = State::Open;
      return;
    case State::Open:
      if (byte == '!') {
        state = State::Bang;
        seen.clear();
      } else if (byte == '?') {
        Skip("?>");
      } else if (byte == '/') {
        Skip(">");
      } else {
        state = State::StartTag;
        attributes = 0;
      }
      return;
    case State::Bang:
      seen += byte;
      if (seen == "--")
        Skip("-->");
      else if (seen == "[CDATA[")
        Skip("]]>");
      else if (!QByteArrayView("--").startsWith(seen) && !QByteArrayView("[CDATA[").startsWith(seen))
        Skip(">");
      return;
    case State::StartTag:
      if (byte == '"' || byte == '\'') {
        quote = byte;
        state = State::Quoted;
      } else if (byte == '=') {
        ++attributes;
      } else if (byte == '>') {
        state = State::Text;
      }
      return;
    case State::Quoted:
      if (byte == quote)
        state = State::StartTag;
      return;
    case State::Skipped:
      seen += byte;
      if (seen.endsWith(end))
        state = State::Text;
      else if (seen.size() > 8)
        seen.remove(0, seen.size() - 8);
      return;
    }
  }

  void Skip(const char* until)
  {
    state = State::Skipped;
    end = until;
    seen.clear();
  }

  State state = State::Text;
  int attributes = 0;
  char quote = 0;
  const char* end = "";
  QByteArray seen;
};

}

// The file as the parser gets it: for a UTF-8 document only up to its first byte that is not
// UTF-8, so that the parser stops right there and reports that place (its own decoder reports
// where its last piece began); for any document only up to the piece in which an element
// carries too many attributes.
class XmlEventReader::CheckedInput final : public QIODevice {
public:
  CheckedInput(QFile& file, bool utf8)
      : file(file)
      , utf8(utf8)
  {
    open(QIODevice::ReadOnly);
  }

  bool StoppedAtBadByte() const { return stopped && !tooManyAttributes; }
  bool StoppedAtTooManyAttributes() const { return tooManyAttributes; }

protected:
  qint64 readData(char* data, qint64 maxSize) override
  {
    while (!stopped && valid < maxSize) {
      const QByteArray more = file.read(ChunkSize);
      if (!attributes.Feed(more)) {
        tooManyAttributes = stopped = true;
        break;
      }
      pending += more;
      if (utf8) {
        const Utf8Check check = ValidUtf8Prefix(QByteArrayView(pending).sliced(valid));
        valid += check.valid;
        if (valid < pending.size() && (!check.incompleteTail || file.atEnd()))
          stopped = true;
      } else {
        valid = pending.size();
      }
      if (more.isEmpty())
        break;
    }
    const qsizetype size = std::min<qsizetype>(valid, maxSize);
    std::memcpy(data, pending.constData(), static_cast<std::size_t>(size));
    pending.remove(0, size);
    valid -= size;
    return size;
  }
  qint64 writeData(const char*, qint64) override { return -1; }
  bool isSequential() const override { return true; }

private:
  QFile& file;
  const bool utf8;
  AttributeCounter attributes;
  QByteArray pending;
  // The bytes at the front of pending that may go to the parser.
  qsizetype valid = 0;
  bool stopped = false;
  bool tooManyAttributes = false;
};

XmlEventReader::XmlEventReader() = default;

XmlEventReader::~XmlEventReader() = default;

void XmlEventReader::Parse(const QString& path)
{
  // The reader keeps its error and position until it is cleared; detaching its device would
  // reset them, so the device stays until the next parse.
  xml.clear();
  checked.reset();
  readError.clear();
  input.setFileName(path);
  if (input.open(QIODevice::ReadOnly)) {
    checked = std::make_unique<CheckedInput>(input, IsUtf8Document(input));
    xml.setDevice(checked.get());
    ReadTokens();
    if (checked->StoppedAtTooManyAttributes())
      xml.raiseError(QStringLiteral("An element carries more than %1 attributes.").arg(MaxAttributes));
    else if (checked->StoppedAtBadByte() && input.error() == QFileDevice::NoError)
      xml.raiseError(QStringLiteral("Encountered incorrectly encoded content."));
    // A failed read looks like the end of the document to the parser.
    if (input.error() != QFileDevice::NoError)
      readError = input.errorString();
  } else {
    readError = input.errorString();
    xml.raiseError(readError);
  }
  input.close();
  eventLine = xml.lineNumber();
  eventColumn = xml.columnNumber();
  Event_EndDocument();
}

std::int64_t XmlEventReader::CurrentLine() const
{
  return xml.hasError() ? xml.lineNumber() : eventLine;
}

std::int64_t XmlEventReader::CurrentColumn() const
{
  return xml.hasError() ? xml.columnNumber() : eventColumn;
}

void XmlEventReader::ReadTokens()
{
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
    case QXmlStreamReader::Characters:
      eventLine = xml.lineNumber();
      eventColumn = xml.columnNumber();
      Event_Characters(xml.text());
      break;
    case QXmlStreamReader::StartElement: {
      eventLine = xml.lineNumber();
      eventColumn = xml.columnNumber();
      const QXmlStreamAttributes attributes = xml.attributes();
      Event_StartElement(xml.qualifiedName(), XmlAttributes(attributes));
      break;
    }
    case QXmlStreamReader::EndElement:
      eventLine = xml.lineNumber();
      eventColumn = xml.columnNumber();
      Event_EndElement(xml.qualifiedName());
      break;
    case QXmlStreamReader::DTD: xml.raiseError(QStringLiteral("A document type definition is not accepted")); break;
    case QXmlStreamReader::EntityReference:
      // An entity the reader cannot expand would silently drop text: the document is refused.
      xml.raiseError(QStringLiteral("Unresolved entity reference"));
      break;
    default: break;
    }
  }
}
