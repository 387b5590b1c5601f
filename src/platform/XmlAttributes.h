#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

// The attributes of one start tag, looked up by name.
class XmlAttributes {
public:
  explicit XmlAttributes(const QXmlStreamAttributes& attributes)
      : attributes(attributes)
  {
  }

  // The attribute's value, or empty text when the element has no such attribute.
  QString Value(QStringView name) const
  {
    for (const QXmlStreamAttribute& attribute : attributes) {
      if (attribute.qualifiedName() == name)
        return attribute.value().toString();
    }
    return {};
  }

private:
  const QXmlStreamAttributes& attributes;
};
