/*
 * Makes the label blue with a pointing-hand cursor. Entering and leaving toggle the underline
 * through SetUnderline, and a left press opens LinkPage.
 */
#include "app/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& text, const QUrl& page, QWidget* parent)
    : QLabel(text, parent)
    , LinkPage(page)
{
  QPalette blue = palette();
  blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  setPalette(blue);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
  SetUnderline(true);
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
  SetUnderline(false);
  QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
  // Other buttons go to QLabel, so they keep the label's usual handling.
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  event->accept();
  QDesktopServices::openUrl(LinkPage);
}

void LinkLabel::SetUnderline(bool underline)
{
  // font() returns a copy, so the copy is changed and set back; only the underline flag changes.
  QFont underlined = font();
  underlined.setUnderline(underline);
  setFont(underlined);
}
