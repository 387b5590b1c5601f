#pragma once

#include <QLabel>
#include <QUrl>

// A line of blue text that opens a web page: underlined while the pointer is over it, which
// is then the pointing hand, and opening the page through the desktop's handler on the press
// of the left button.
class LinkLabel : public QLabel {
  Q_OBJECT
public:
  LinkLabel(const QString& text, const QUrl& page, QWidget* parent);

  const QUrl& Page() const { return LinkPage; }

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void SetUnderline(bool underline);

  QUrl LinkPage;
};
