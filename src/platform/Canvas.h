#pragma once

#include "platform/Picture.h"

#include <QRegion>
#include <QWidget>

// A control that composes off screen and shows pictures: what it shows is kept in its own
// screen picture, which Qt's paint events only copy to the display. Paint() runs only when
// the canvas must be drawn anew (first show, new size, Refresh()), so whatever the code drew
// on the screen survives an ordinary update().
class Canvas : public QWidget {
  Q_OBJECT
public:
  explicit Canvas(QWidget* parent = nullptr);

  // Draws onto the screen at once (the display follows at the next frame).
  void DrawOnScreen(const Picture& source, int x, int y);
  void DrawOnScreen(const Picture& source, int x, int y, int width, int height, int sourceX, int sourceY);
  // Shows what changed in a picture composed at the canvas's size since it was last shown.
  void ShowChanges(Picture& composed);
  // What the canvas shows now.
  const Picture& Screen() const { return ScreenPicture; }

  // Asks for Paint() before the next display.
  void Refresh();

protected:
  // Draws the canvas anew through DrawOnScreen.
  virtual void Paint() {}
  // The pointer moved while no button is held.
  virtual void MouseMove(int x, int y);
  // True takes the press: MouseDrag and MouseUp then follow until the release.
  virtual bool MouseDown(int x, int y);
  virtual void MouseDrag(int x, int y);
  virtual void MouseUp(int x, int y);

  // The keyboard as the current mouse event found it.
  bool ControlKey() const;
  bool ShiftKey() const;
  // The current press is made with the right button.
  bool IsContextualClick() const;

  // Every event of the canvas, so that an exception from its handlers stops here.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void Capture(const QMouseEvent* event, bool contextual);
  // Ends the taken press; with a later event when its own release never came.
  void EndPress(const QMouseEvent* event);
  void MatchScreenToSize();

  Picture ScreenPicture;
  bool PaintNeeded = true;
  // While Paint() runs, what it draws is gathered instead of asking for more paints.
  bool Painting = false;
  QRegion DrawnWhilePainting;
  bool PressTaken = false;
  Qt::MouseButton PressButton = Qt::NoButton;
  Qt::KeyboardModifiers EventModifiers;
  bool ContextualClick = false;
};
