#pragma once

#include "platform/XmlAttributes.h"

#include <QFile>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <cstdint>

// An event-driven XML reader: Parse reads a whole file and raises the events in document
// order; Event_EndDocument comes once at the end, whether the document was well-formed or not.
// Element names come as written, prefix included.
// The text between two tags arrives as one Event_Characters, however the XML splits it
// (character references, CDATA sections, comments), so a handler never sees half a text.
class XmlEventReader {
public:
  virtual ~XmlEventReader() = default;

  void Parse(const QString& path);

  // 0 while the document is well-formed; another value once a syntax error was met.
  int ErrorCode() const { return static_cast<int>(xml.error()); }
  // The position of the current event, or of the syntax error.
  std::int64_t CurrentLine() const;
  std::int64_t CurrentColumn() const;

protected:
  virtual void Event_StartElement(QStringView name, const XmlAttributes& attributes) = 0;
  virtual void Event_EndElement(QStringView name) = 0;
  virtual void Event_Characters(QStringView text) = 0;
  virtual void Event_EndDocument() = 0;

private:
  void ReadTokens();
  void DeliverText();

  QFile input;
  QXmlStreamReader xml;
  QString text;
  std::int64_t textLine = 0;
  std::int64_t textColumn = 0;
  std::int64_t eventLine = 0;
  std::int64_t eventColumn = 0;
};
