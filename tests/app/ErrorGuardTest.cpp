#include "AppFixture.h"

#include "transport/TBToolBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Does `act`, answering the message box it leads to; returns the box's text, empty when none
// came within five seconds.
QString MessageShownBy(const std::function<void()>& act)
{
  QString shown;
  QTimer watcher;
  watcher.setInterval(10);
  QObject::connect(&watcher, &QTimer::timeout, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  watcher.start();
  act();
  QElapsedTimer waited;
  waited.start();
  while (shown.isEmpty() && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return shown;
}

}

using ErrorGuardTest = AppFixture;

// Whatever handler Qt calls, an exception in it reaches the user with its own text and the
// program goes on.
TEST_F(ErrorGuardTest, AnExceptionInAnyHandlerIsShownAndTheProgramGoesOn)
{
  const struct {
    const char* where;
    std::function<void()> act;
  } cases[] = {
      {"instrument bar click",
       [this] {
         Window().InstrumentBar().InstrumentClicked = [](std::int32_t) {
           throw std::runtime_error("instrument bar click failed");
         };
         QTest::mouseClick(&Window().InstrumentBar(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
       }},
      {"tool bar Play",
       [this] {
         Window().BottomToolBar().PlayClicked = [] { throw std::runtime_error("tool bar Play failed"); };
         QTest::mouseClick(&Window().BottomToolBar(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 40));
       }},
      {"timer, as a playback frame",
       [this] {
         QTimer::singleShot(0, &Window(), [] { throw std::runtime_error("timer, as a playback frame failed"); });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(MessageShownBy(c.act), QString::fromLatin1(c.where) + " failed");
    EXPECT_TRUE(Window().isVisible());
  }
}
