#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Gathers what Qt paints of a widget while it lives: the paint events and their regions.
class PaintedRegion : public QObject {
public:
  explicit PaintedRegion(QWidget& widget) { widget.installEventFilter(this); }

  QRegion Painted;
  int PaintEvents = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) {
      Painted |= static_cast<QPaintEvent*>(event)->region();
      ++PaintEvents;
    }
    return false;
  }
};
