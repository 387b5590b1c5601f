#include "platform/XmlEventReader.h"

void XmlEventReader::Parse(const QString& path)
{
  xml.clear();
  text.resize(0);
  input.setFileName(path);
  if (input.open(QIODevice::ReadOnly)) {
    xml.setDevice(&input);
    ReadTokens();
  } else {
    xml.raiseError(input.errorString());
  }
  // The reader keeps its error and position after the parse; detaching it would reset them.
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

void XmlEventReader::DeliverText()
{
  if (text.isEmpty())
    return;
  eventLine = textLine;
  eventColumn = textColumn;
  Event_Characters(text);
  text.resize(0);
}

void XmlEventReader::ReadTokens()
{
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
    case QXmlStreamReader::Characters:
      text.append(xml.text());
      textLine = xml.lineNumber();
      textColumn = xml.columnNumber();
      break;
    case QXmlStreamReader::StartElement: {
      DeliverText();
      eventLine = xml.lineNumber();
      eventColumn = xml.columnNumber();
      const QXmlStreamAttributes attributes = xml.attributes();
      Event_StartElement(xml.qualifiedName(), XmlAttributes(attributes));
      break;
    }
    case QXmlStreamReader::EndElement:
      DeliverText();
      eventLine = xml.lineNumber();
      eventColumn = xml.columnNumber();
      Event_EndElement(xml.qualifiedName());
      break;
    case QXmlStreamReader::EntityReference:
      // An entity the reader cannot expand would silently drop text: the document is refused.
      xml.raiseError(QStringLiteral("Unresolved entity reference"));
      break;
    default:
      break;
    }
  }
  if (!xml.hasError())
    DeliverText();
}
