/*
 * Parses small documents written to temporary files and compares the events that a recording
 * subclass logs as text lines. Those lines cover element starts with two attributes and the
 * start's line, element ends, text pieces, and a closing line with ok or error and the final line
 * and column. The tests cover event order and exactly one end event per parse. They also check
 * that a document type definition is refused before any element or text is reported, that bad
 * UTF-8 is reported where it occurs, and that an element with more than MaxAttributes attributes
 * is refused.
 */
#include "platform/XmlEventReader.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records every event as one line of text.
class RecordingReader : public XmlEventReader {
public:
  QStringList events;

protected:
  void Event_StartElement(QStringView name, const XmlAttributes& attributes) override
  {
    // Absent attributes come back empty, which the expected lines show as a=[] or b=[].
    events.append(QStringLiteral("start %1 a=[%2] b=[%3] @%4")
                      .arg(name, attributes.Value(u"a"), attributes.Value(u"b"))
                      .arg(CurrentLine()));
  }
  void Event_EndElement(QStringView name) override { events.append(QStringLiteral("end ") + name.toString()); }
  void Event_Characters(QStringView text) override { events.append(QStringLiteral("text [") + text.toString() + u']'); }
  void Event_EndDocument() override
  {
    events.append(QStringLiteral("done %1 at %2:%3")
                      .arg(ErrorCode() != 0 ? "error" : "ok")
                      .arg(CurrentLine())
                      .arg(CurrentColumn()));
  }
};

// The folder and its file stay in scope until the parse has finished and the events are returned.
QStringList ParseText(const QByteArray& text)
{
  TempFolder folder;
  const QString path = folder.File(QStringLiteral("doc.xml"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  RecordingReader reader;
  reader.Parse(path);
  return reader.events;
}

}

TEST(XmlEventReader, RaisesEventsInDocumentOrderWithTextInThePiecesTheParserHolds)
{
  // The reference &#43; keeps A+B as one piece, while the CDATA section and the comment each break
  // the text, so A+B, <C> and D arrive separately; 5:0 is the start of the empty line after the
  // last newline.
  EXPECT_EQ(ParseText("<?xml version=\"1.0\"?>\n<r a=\"1 &amp; &quot;2&quot;\">\n"
                      "  <e b=\"x&#10;y\">A&#43;B<![CDATA[<C>]]><!-- note -->D</e>\n</r>\n"),
            (QStringList{"start r a=[1 & \"2\"] b=[] @2", "text [\n  ]", "start e a=[] b=[x\ny] @3", "text [A+B]",
                         "text [<C>]", "text [D]", "end e", "text [\n]", "end r", "done ok at 5:0"}));
}

TEST(XmlEventReader, EndsEveryParseWithOneEndOfDocument)
{
  struct Case {
    QByteArray text;
    QString last;
  };
  const Case cases[] = {
      {"<r>\n<e>\n</r>", QStringLiteral("done error at 3:4")},
      {"", QStringLiteral("done error at 1:0")},
      {"<r>&unknown;</r>", QStringLiteral("done error at 1:12")},
  };
  for (const Case& c : cases) {
    const QStringList events = ParseText(c.text);
    EXPECT_EQ(events.last(), c.last) << c.text.constData();
    EXPECT_EQ(events.filter(QStringLiteral("done")).size(), 1);
  }

  RecordingReader reader;
  reader.Parse(QStringLiteral("/nonexistent/doc.xml"));
  // A file that cannot be opened still raises the end event, and nothing else.
  EXPECT_EQ(reader.events.size(), 1);
  EXPECT_NE(reader.ErrorCode(), 0);
}

TEST(XmlEventReader, RefusesADocumentTypeDefinitionBeforeAnyEntityIsExpanded)
{
  const QByteArray spaces(4000, ' ');
  // Expanded, 20000 references to a 4000-space entity would come to 80 million characters.
  QByteArray amplified = "<!DOCTYPE r [<!ENTITY s \"" + spaces + "\">]>\n<r>";
  for (int i = 0; i < 20000; ++i)
    amplified += "&s;";
  amplified += "</r>\n";
  const struct {
    const char* what;
    QByteArray text;
  } cases[] = {
      {"one entity used many times", amplified},
      {"nested entities", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<r>&c;&c;&c;</r>"},
      {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<r>&x;</r>"},
      {"declaration only", "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r/>"},
  };
  for (const auto& c : cases) {
    const QStringList events = ParseText(c.text);
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("done error"))) << c.what;
    EXPECT_TRUE(events.filter(QStringLiteral("text")).isEmpty()) << c.what;
    // No start event means the refusal comes at the DOCTYPE, before the root element; the
    // declaration-only case shows this holds even without any entity.
    EXPECT_TRUE(events.filter(QStringLiteral("start")).isEmpty()) << c.what;
  }
}

TEST(XmlEventReader, ReportsBytesThatAreNotUtf8WhereTheyAre)
{
  QByteArray longLines;
  for (int i = 0; i < 5000; ++i)
    longLines += "<e>" + QByteArray(40, 'x') + "</e>\n";
  const struct {
    QByteArray text;
    QString last;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\n<e>A\xff</e>\n</r>\n", QStringLiteral("done error at 3:4")},
      {"<r>\n\n\n<e>\xc3</e></r>", QStringLiteral("done error at 4:3")},
      {"<r>\n<e>\xed\xa0\x80</e></r>", QStringLiteral("done error at 2:3")},
      // Far beyond the parser's first piece of the file.
      {"<r>\n" + longLines + "<e>\xc0\xaf</e></r>", QStringLiteral("done error at 5002:3")},
      // Whole sequences split by the pieces the file is read in are no fault.
      {"<r>" + QByteArray(65535, ' ') + "\xc3\xa9</r>", QStringLiteral("done ok at 1:65543")},
      // Another declared encoding is read as such.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\xe9</r>", QStringLiteral("done ok at 2:8")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseText(c.text).last(), c.last) << c.text.left(60).constData();
}

namespace {

// An element "e" with that many attributes a0="0", a1="1", ...
QByteArray ElementWithAttributes(int count, const QByteArray& before = {})
{
  QByteArray text = "<r>" + before + "<e";
  for (int i = 0; i < count; ++i)
    text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
  return text + "/></r>";
}

}

// The parser's check for repeated attribute names grows with the square of their number: a
// song file never needs more than a handful, so an element with many is refused unread.
TEST(XmlEventReader, RefusesAnElementWithTooManyAttributes)
{
  const int limit = XmlEventReader::MaxAttributes;
  // The one-attribute cases with 200 equals signs in a comment, a CDATA section, another element's
  // quoted value or a processing instruction must pass, so only the tag's own attributes count
  // toward the limit.
  const QByteArray equalsInComment = "<!-- " + QByteArray(200, '=') + " -->";
  const QByteArray equalsInCData = "<![CDATA[" + QByteArray(200, '=') + "]]>";
  const QByteArray equalsInValue = "<v a=\"" + QByteArray(200, '=') + "\"/>";
  const QByteArray equalsInInstruction = "<?pi " + QByteArray(200, '=') + "?>";
  const struct {
    const char* name;
    QByteArray text;
    bool refused;
  } cases[] = {
      {"at the limit", ElementWithAttributes(limit), false},
      {"one more", ElementWithAttributes(limit + 1), true},
      {"a hundred thousand", ElementWithAttributes(100000), true},
      {"signs in a comment", ElementWithAttributes(1, equalsInComment), false},
      {"signs in a CDATA section", ElementWithAttributes(1, equalsInCData), false},
      {"signs in a quoted value", ElementWithAttributes(1, equalsInValue), false},
      {"signs in a processing instruction", ElementWithAttributes(1, equalsInInstruction), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList events = ParseText(c.text);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().startsWith("done error"), c.refused) << events.last().toStdString();
    // A refused element raises no start event for e at all.
    EXPECT_EQ(events.filter("start e").size(), c.refused ? 0 : 1);
  }
}
