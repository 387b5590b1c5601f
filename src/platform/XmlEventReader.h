#pragma once

#include "platform/XmlAttributes.h"

#include <QFile>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <cstdint>
#include <memory>

// An event-driven XML reader: Parse reads a whole file and raises the events in document
// order; Event_EndDocument comes once at the end, whether the document was well-formed or not.
// Element names come as written, prefix included.
// The text between two tags may arrive in several Event_Characters, as the XML splits it
// (CDATA sections, comments, the pieces the file is read in): each piece is handed over as the
// parser holds it, so that no text is ever held twice. A handler that needs the whole text
// carries its state from piece to piece until the next element event.
// A document with a document type definition is refused: its entities could make a small file
// expand into gigabytes, and no document read here needs one. So is one with an element of more
// than MaxAttributes attributes, before the parser spends time on them.
class XmlEventReader {
public:
  // More attributes on one element refuse the document (with a syntax error) at once.
  static constexpr int MaxAttributes = 64;

  XmlEventReader();
  virtual ~XmlEventReader();

  void Parse(const QString& path);

  // 0 while the document is well-formed; another value once a syntax error was met.
  int ErrorCode() const { return static_cast<int>(xml.error()); }
  // The position of the current event, or of the syntax error.
  std::int64_t CurrentLine() const;
  std::int64_t CurrentColumn() const;
  // Why the file could not be read, when it could not; empty otherwise.
  const QString& ReadError() const { return readError; }

protected:
  virtual void Event_StartElement(QStringView name, const XmlAttributes& attributes) = 0;
  virtual void Event_EndElement(QStringView name) = 0;
  virtual void Event_Characters(QStringView text) = 0;
  virtual void Event_EndDocument() = 0;

private:
  void ReadTokens();

  class CheckedInput;

  QFile input;
  std::unique_ptr<CheckedInput> checked;
  QXmlStreamReader xml;
  QString readError;
  std::int64_t eventLine = 0;
  std::int64_t eventColumn = 0;
};
