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
    events.append(QStringLiteral("start %1 a=[%2] b=[%3] @%4").arg(name, attributes.Value(u"a"), attributes.Value(u"b")).arg(CurrentLine()));
  }
  void Event_EndElement(QStringView name) override { events.append(QStringLiteral("end ") + name.toString()); }
  void Event_Characters(QStringView text) override { events.append(QStringLiteral("text [") + text.toString() + u']'); }
  void Event_EndDocument() override
  {
    events.append(QStringLiteral("done %1 at %2:%3").arg(ErrorCode() != 0 ? "error" : "ok").arg(CurrentLine()).arg(CurrentColumn()));
  }
};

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

TEST(XmlEventReader, RaisesEventsInDocumentOrderWithTheTextOfAnElementInOnePiece)
{
  EXPECT_EQ(ParseText("<?xml version=\"1.0\"?>\n<r a=\"1 &amp; &quot;2&quot;\">\n"
                      "  <e b=\"x&#10;y\">A&#43;B<![CDATA[<C>]]><!-- note -->D</e>\n</r>\n"),
            (QStringList{"start r a=[1 & \"2\"] b=[] @2", "text [\n  ]", "start e a=[] b=[x\ny] @3", "text [A+B<C>D]",
                         "end e", "text [\n]", "end r", "done ok at 5:0"}));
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
  EXPECT_EQ(reader.events.size(), 1);
  EXPECT_NE(reader.ErrorCode(), 0);
}
