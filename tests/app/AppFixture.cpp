/*
 * Drives the real main window the way a user would, through mouse and key events aimed at
 * coordinates computed from the staff's layout, and measures sound by rendering the offline
 * synthesizer. The constructor builds the program, hands its window the FakeSheets, counts quit
 * requests in Quits instead of quitting, and waits until the window is active before any test
 * sends input.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Keeps menu order; unchecked items are skipped.
QStringList CheckedTexts(const QMenu& menu)
{
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (action->isChecked())
      texts.append(action->text());
  }
  return texts;
}

AppFixture::AppFixture()
{
  Program.emplace(AudioOutput::Offline);
  Window().UseSheets(Sheets);
  Window().QuitApplication = [this] { ++Quits; };
  Program->Show();
  Window().activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
}

AppFixture::~AppFixture()
{
  // Reset explicitly so the program is destroyed before Sheets, which is declared after Program
  // and would otherwise be destroyed first.
  Program.reset();
}

// Column c's centre lies at the clef's width plus 60·c + 30, and position p at y 313 − 15·p; for
// example column 2, position 4 with a clef 40 wide gives (190, 253).
void AppFixture::ClickStaff(int column, int position, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
  const int margin = View().GetViolinKey()->Width();
  QTest::mouseClick(&View(), button, modifiers, QPoint(margin + 60 * column + 30, 313 - 15 * position));
}

namespace {

// Sent directly: QTest moves the shared cursor, which stays put when it is already there.
void MovePointer(QWidget& widget, QPoint point, Qt::KeyboardModifiers modifiers)
{
  // Carries the modifiers, so a held Shift or Control can change what hovering does.
  QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::NoButton, modifiers);
  QApplication::sendEvent(&widget, &move);
}

}

void AppFixture::HoverStaff(int column, int position, Qt::KeyboardModifiers modifiers)
{
  const int margin = View().GetViolinKey()->Width();
  MovePointer(View(), QPoint(margin + 60 * column + 30, 313 - 15 * position), modifiers);
}

void AppFixture::HoverVolumeStrip()
{
  // y 360 lies below the staff, in the volume strip of the first visible column.
  MovePointer(View(), QPoint(View().GetViolinKey()->Width() + 30, 360), Qt::NoModifier);
}

void AppFixture::ClickMarkStrip(int column, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
  const int margin = View().GetViolinKey()->Width();
  QTest::mouseClick(&View(), button, modifiers, QPoint(margin + 60 * column + 30, 10));
}

void AppFixture::ClickInstrumentBar(int x, int y, Qt::KeyboardModifiers modifiers)
{
  QTest::mouseClick(&Window().InstrumentBar(), Qt::LeftButton, modifiers, QPoint(x, y));
}

void AppFixture::AnswerTempoSheet(const QString& text, int key)
{
  // Deferred with a zero timer because the sheet runs modally and blocks the caller; the timer
  // fires inside the sheet's event loop, fills its line edit and presses key, for example Return.
  QTimer::singleShot(0, [text, key] {
    QWidget* sheet = QApplication::activeModalWidget();
    ASSERT_NE(sheet, nullptr) << "no tempo sheet";
    auto* field = sheet->findChild<QLineEdit*>();
    field->setText(text);
    QTest::keyClick(field, static_cast<Qt::Key>(key));
  });
}

double AppFixture::Loudness()
{
  // 4410 frames is a tenth of a second at 44100 frames per second.
  return Rms(Synth().Render(4410));
}

void AppFixture::RenderSilence()
{
  Window().Previews().ReleaseAll();
  // Three seconds of output give the released notes time to die away.
  Synth().Render(3 * 44100);
}

QString AppFixture::ShownTitle() const
{
  return Program->FirstWin->windowHandle()->title();
}
