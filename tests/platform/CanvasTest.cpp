/*
 * Tests the Canvas widget through a subclass that counts its paints and records each mouse
 * callback with the keys held. The canvas keeps a Screen picture. Paint runs for the first paint
 * and again after Refresh, not on every Qt repaint. DrawOnScreen writes straight onto the Screen,
 * and ShowChanges copies a composed picture and repaints only the changed rectangle. The mouse
 * tests check that a taken press gets its drags and release, a refused press gets neither, and a
 * press whose release never arrives is closed by the next event.
 */
#include "platform/Canvas.h"

#include "support/PaintedRegion.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the canvas hands to its subclass.
class RecordingCanvas : public Canvas {
public:
  // A fixed 40 by 30 size makes the Screen size, and the pixel at (39, 29), predictable.
  RecordingCanvas() { setFixedSize(40, 30); }

  int Paints = 0;
  bool TakePress = true;
  std::vector<std::string> Events;

protected:
  // Paint fills the whole canvas blue and puts it on screen, so a blue Screen pixel shows that
  // Paint has run since anything else was drawn there.
  void Paint() override
  {
    ++Paints;
    Picture background(width(), height());
    background.ForeColor = 0x0000FF;
    background.FillRect(0, 0, width(), height());
    DrawOnScreen(background, 0, 0);
  }
  void MouseMove(int x, int y) override { Record("move", x, y); }
  // The return value tells the canvas whether to follow this press with drags and a release.
  bool MouseDown(int x, int y) override
  {
    Record("down", x, y);
    return TakePress;
  }
  void MouseDrag(int x, int y) override { Record("drag", x, y); }
  void MouseUp(int x, int y) override { Record("up", x, y); }

private:
  void Record(const char* what, int x, int y)
  {
    // The keys are read from the canvas during each callback, so each recorded event shows its own
    // modifiers.
    std::string keys = std::string(ControlKey() ? " ctrl" : "") + (ShiftKey() ? " shift" : "") +
                       (IsContextualClick() ? " contextual" : "");
    Events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + keys);
  }
};

// Sends a mouse-move event straight to the widget with the given buttons held; the global position
// is mapped from the widget's own coordinates.
void Move(QWidget& widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
  QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

}

TEST(Canvas, PaintsOnlyWhenAskedAndKeepsWhatWasDrawnOnScreen)
{
  RecordingCanvas canvas;
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
  // repaint paints at once, so the count can be checked without running the event loop.
  canvas.repaint();
  EXPECT_EQ(canvas.Paints, 1);
  EXPECT_EQ(canvas.Screen().Width(), 40);
  EXPECT_EQ(canvas.Screen().Pixel(39, 29), 0x0000FFu);

  // A preview drawn on the screen survives Qt's own repaints.
  Picture preview(2, 2);
  preview.FillRect(0, 0, 2, 2);
  // The 2 by 2 black dot at (10, 10) covers (11, 11) but not (12, 12). It stays through update and
  // repaint because neither of them runs Paint again.
  canvas.DrawOnScreen(preview, 10, 10);
  canvas.update();
  canvas.repaint();
  EXPECT_EQ(canvas.Paints, 1);
  EXPECT_EQ(canvas.grab().toImage().pixel(11, 11) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(canvas.grab().toImage().pixel(12, 12) & 0xFFFFFF, 0x0000FFu);

  canvas.Refresh();
  canvas.repaint();
  EXPECT_EQ(canvas.Paints, 2);
  EXPECT_EQ(canvas.Screen().Pixel(11, 11), 0x0000FFu);
}

TEST(Canvas, APaintAsksForNoSecondPaintOfWhatItDrew)
{
  RecordingCanvas canvas;
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
  // Draining the events left over from showing makes the count start from exactly one paint.
  QCoreApplication::sendPostedEvents();
  const PaintedRegion paints(canvas);
  canvas.Refresh();
  // An update asked for during a paint would come back as a paint only at the third round.
  for (int round = 0; round < 3; ++round)
    QCoreApplication::sendPostedEvents();
  EXPECT_EQ(canvas.Paints, 2);
  EXPECT_EQ(paints.PaintEvents, 1);
}

TEST(Canvas, ShowingChangesCopiesAndRepaintsOnlyWhatChanged)
{
  RecordingCanvas canvas;
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
  Picture composed(40, 30);
  // A new Picture is white, so the first ShowChanges turns the whole screen white.
  canvas.ShowChanges(composed);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(canvas.Screen().Pixel(0, 0), 0xFFFFFFu);

  const PaintedRegion paints(canvas);
  composed.SetPixel(5, 6, 0x00FF00);
  composed.SetPixel(7, 6, 0x00FF00);
  canvas.ShowChanges(composed);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(canvas.Screen().Pixel(7, 6), 0x00FF00u);
  // Pixels (5, 6) and (7, 6) changed, so the repainted region is their bounding rectangle, 3 wide
  // and 1 high, including the unchanged (6, 6).
  EXPECT_EQ(paints.Painted, QRegion(5, 6, 3, 1));

  // Nothing changed since: nothing to show.
  canvas.ShowChanges(composed);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(paints.PaintEvents, 1);
}

TEST(Canvas, DrawingBeforeTheFirstShowLandsOnAScreenOfTheCanvasSize)
{
  RecordingCanvas canvas;
  Picture dot(1, 1);
  dot.SetPixel(0, 0, 0x00FF00);
  // Before any show the Screen already has the fixed 40 by 30 size, so the far corner (39, 29)
  // lies inside it.
  canvas.DrawOnScreen(dot, 39, 29);
  EXPECT_EQ(canvas.Screen().Width(), 40);
  EXPECT_EQ(canvas.Screen().Pixel(39, 29), 0x00FF00u);
}

TEST(Canvas, ATakenPressGetsItsDragsAndReleaseWithTheKeysOfEachEvent)
{
  RecordingCanvas canvas;
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));

  Move(canvas, {3, 4});
  QTest::mousePress(&canvas, Qt::LeftButton, Qt::ControlModifier, {5, 6});
  Move(canvas, {-7, 50}, Qt::LeftButton);  // outside the canvas: still relative to it
  QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::ShiftModifier, {-7, 50});
  // The right press with no modifier is recorded as contextual, while the left press shows ctrl
  // and its release shift, each taken from its own event.
  QTest::mousePress(&canvas, Qt::RightButton, Qt::NoModifier, {8, 9});
  QTest::mouseRelease(&canvas, Qt::RightButton, Qt::NoModifier, {8, 9});

  const std::vector<std::string> expected = {"move 3,4",       "down 5,6 ctrl",       "drag -7,50",
                                             "up -7,50 shift", "down 8,9 contextual", "up 8,9"};
  EXPECT_EQ(canvas.Events, expected);
}

TEST(Canvas, AReleasedPressGetsNoDragsNorRelease)
{
  RecordingCanvas canvas;
  // Refusing the press means the move with the button held and the release are not passed on; the
  // later plain move still is.
  canvas.TakePress = false;
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));

  QTest::mousePress(&canvas, Qt::LeftButton, Qt::ShiftModifier, {5, 6});
  Move(canvas, {7, 8}, Qt::LeftButton);
  QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, {7, 8});
  Move(canvas, {9, 9});

  const std::vector<std::string> expected = {"down 5,6 shift", "move 9,9"};
  EXPECT_EQ(canvas.Events, expected);
}

TEST(Canvas, APressWhoseReleaseWentElsewhereEndsAtTheNextEvent)
{
  // As when a press handler opens a modal sheet, which then takes the release.
  struct Case {
    const char* name;
    void (*next)(QWidget&);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"move without a button",
       [](QWidget& canvas) {
         Move(canvas, {9, 9});
       },
       {"down 5,6", "up 9,9", "move 9,9"}},
      {"new press of the same button",
       [](QWidget& canvas) {
         QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, {9, 9});
       },
       {"down 5,6", "up 9,9", "down 9,9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas;
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    // The press is taken but its release is never sent. The next event first closes the press with
    // an up at that event's position, then is handled itself.
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, {5, 6});
    c.next(canvas);
    EXPECT_EQ(canvas.Events, c.expected);
  }
}
