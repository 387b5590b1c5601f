#include "platform/Canvas.h"

#include "platform/EventGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <utility>

namespace {

// Positions are whole pixels, truncated toward zero like every real number of the program.
int Truncated(qreal value)
{
  return static_cast<int>(value);
}

}

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
    , ScreenPicture(0, 0)
{
  setMouseTracking(true);
  // Every paint covers the whole canvas from the screen picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::DrawOnScreen(const Picture& source, int x, int y)
{
  DrawOnScreen(source, x, y, source.Width(), source.Height(), 0, 0);
}

void Canvas::DrawOnScreen(const Picture& source, int x, int y, int width, int height, int sourceX, int sourceY)
{
  MatchScreenToSize();
  ScreenPicture.DrawPicture(source, x, y, width, height, sourceX, sourceY);
  if (Painting)
    DrawnWhilePainting |= QRect(x, y, width, height);
  else
    update(QRect(x, y, width, height));
}

void Canvas::ShowChanges(Picture& composed)
{
  const QRect changed = composed.TakeChangedRect();
  DrawOnScreen(composed, changed.x(), changed.y(), changed.width(), changed.height(), changed.x(), changed.y());
}

void Canvas::Refresh()
{
  PaintNeeded = true;
  update();
}

void Canvas::MouseMove(int, int) {}

bool Canvas::MouseDown(int, int)
{
  return false;
}

void Canvas::MouseDrag(int, int) {}

void Canvas::MouseUp(int, int) {}

bool Canvas::ControlKey() const
{
  return EventModifiers.testFlag(Qt::ControlModifier);
}

bool Canvas::ShiftKey() const
{
  return EventModifiers.testFlag(Qt::ShiftModifier);
}

bool Canvas::IsContextualClick() const
{
  return ContextualClick;
}

bool Canvas::event(QEvent* event)
{
  return EventGuard::Run([&] { return QWidget::event(event); });
}

void Canvas::paintEvent(QPaintEvent* event)
{
  MatchScreenToSize();
  if (PaintNeeded) {
    PaintNeeded = false;
    {
      const QScopedValueRollback painting(Painting, true);
      Paint();
    }
    // This event shows its own region; only what Paint() drew beyond it needs another paint.
    const QRegion beyond = std::exchange(DrawnWhilePainting, QRegion()) - event->region();
    if (!beyond.isEmpty())
      update(beyond);
  }
  QPainter painter(this);
  for (const QRect& exposed : event->region())
    painter.drawImage(exposed, ScreenPicture.Image(), exposed);
}

void Canvas::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  MatchScreenToSize();
  Refresh();
}

void Canvas::MatchScreenToSize()
{
  // Qt delivers the resize of a hidden widget only when it is shown; drawing may come first.
  if (ScreenPicture.Width() != width() || ScreenPicture.Height() != height())
    ScreenPicture = Picture(width(), height());
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
  // A modal sheet opened by a press handler takes that press's release with it: a new press of
  // the same button, or one while it is no longer held, shows the old press is over.
  if (PressTaken && (event->button() == PressButton || !event->buttons().testFlag(PressButton)))
    EndPress(event);
  // A second button during a press belongs to that press.
  if (PressTaken)
    return;
  Capture(event, event->button() == Qt::RightButton);
  PressTaken = MouseDown(Truncated(event->position().x()), Truncated(event->position().y()));
  if (PressTaken)
    PressButton = event->button();
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
  if (PressTaken && !event->buttons().testFlag(PressButton))
    EndPress(event);
  Capture(event, false);
  const int x = Truncated(event->position().x());
  const int y = Truncated(event->position().y());
  if (PressTaken)
    MouseDrag(x, y);
  else if (event->buttons() == Qt::NoButton)
    MouseMove(x, y);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
  if (PressTaken && event->button() == PressButton)
    EndPress(event);
}

void Canvas::EndPress(const QMouseEvent* event)
{
  Capture(event, false);
  PressTaken = false;
  PressButton = Qt::NoButton;
  MouseUp(Truncated(event->position().x()), Truncated(event->position().y()));
}

void Canvas::Capture(const QMouseEvent* event, bool contextual)
{
  EventModifiers = event->modifiers();
  ContextualClick = contextual;
}
