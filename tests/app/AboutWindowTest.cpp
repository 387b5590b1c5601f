/*
 * Checks the about window and its logo canvas against AboutSettings: the version text built from
 * the version numbers and stage, the single window that closing deletes, which links and lead-in
 * sentences show depending on which addresses are set, where each link sits after its paragraph,
 * how a link reacts to the mouse, and how the logo picture is placed. A PageOpener takes over the
 * desktop's https handler, so pages a link opens are recorded instead of launched. The logo tests
 * write a generated picture into a temporary folder and point PictureAccessor at it. Each resets
 * PictureAccessor with an empty path before it ends.
 */
#include "app/AboutWindow.h"
#include "app/LinkLabel.h"
#include "app/LogoCanvas.h"
#include "support/TempFolder.h"
#include "view/PictureAccessor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <utility>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's handler of web addresses.
class PageOpener : public QObject {
  Q_OBJECT
public:
  // Registers the Open slot, by name, for every https address QDesktopServices::openUrl receives
  // while this object lives; the destructor unregisters it so no later test calls into a destroyed
  // object.
  PageOpener() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  ~PageOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

  // Each address opened, in order; tests compare its length to check that a link opens its page
  // exactly once.
  QList<QUrl> Opened;

public slots:
  void Open(const QUrl& page) { Opened.append(page); }
};

// A window that deletes itself on close is only deleted later, through a posted DeferredDelete
// event; sending those events now lets a QPointer to it be checked for null right after close().
void DeleteClosedWindows()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds a descendant widget by object name, or null when no descendant has that name.
QWidget* Child(QWidget& window, const char* name)
{
  return window.findChild<QWidget*>(QLatin1String(name));
}

// Settings with a fixed credit line and the given forum and fluidsynth addresses, HomePage left
// unset; an empty text gives an empty QUrl, which the next test expects to hide that link.
AboutSettings Configured(const char* forum, const char* fluidSynth)
{
  AboutSettings settings;
  settings.CreditLine = QStringLiteral("Made by us");
  settings.Forum = QUrl(QString::fromLatin1(forum));
  settings.FluidSynthHomePage = QUrl(QString::fromLatin1(fluidSynth));
  return settings;
}

}

// The text is "v", the three numbers joined by dots, two spaces and "Linux"; only the Beta stage
// adds two more spaces and "(beta release)". For example 10, 12, 345 at Development gives
// "v10.12.345  Linux".
TEST(AboutSettings, VersionNamesLinuxAndOnlyABetaSaysSo)
{
  const struct {
    int major, minor, bug, stage;
    const char* text;
  } cases[] = {
      {2, 0, 1, AboutSettings::Final, "v2.0.1  Linux"},
      {2, 0, 1, AboutSettings::Beta, "v2.0.1  Linux  (beta release)"},
      {0, 1, 0, AboutSettings::Alpha, "v0.1.0  Linux"},
      {10, 12, 345, AboutSettings::Development, "v10.12.345  Linux"},
  };
  for (const auto& c : cases) {
    AboutSettings settings;
    settings.MajorVersion = c.major;
    settings.MinorVersion = c.minor;
    settings.BugVersion = c.bug;
    settings.StageCode = c.stage;
    EXPECT_EQ(settings.VersionText(), QLatin1String(c.text));
  }
}

// The version the build supplies, formatted major.minor.bug, must equal the project version macro,
// and its stage must lie between Development and Final.
TEST(AboutSettings, TheBuildGivesTheProjectVersion)
{
  const AboutSettings build = AboutSettings::FromBuild();
  EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(build.MajorVersion).arg(build.MinorVersion).arg(build.BugVersion),
            QLatin1String(QUAVORN_PROJECT_VERSION));
  EXPECT_TRUE(build.StageCode >= AboutSettings::Development && build.StageCode <= AboutSettings::Final);
}

// Open returns the same window while one exists; closing deletes it without raising
// lastWindowClosed, and the next Open builds a new window.
TEST(AboutWindow, OneInstanceThatClosingDestroysWithoutEndingTheProgram)
{
  QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
  AboutWindow& first = AboutWindow::Open();
  EXPECT_EQ(&AboutWindow::Open(), &first);
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.windowTitle(), "About Quavorn");
  EXPECT_EQ(first.size(), QSize(472, 370));
  EXPECT_EQ(first.palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(qobject_cast<QLabel*>(Child(first, "stVersion"))->text(), AboutSettings::FromBuild().VersionText());

  // A QPointer turns null when its object is deleted, so deletion can be checked without touching
  // freed memory.
  QPointer<AboutWindow> closed(&first);
  first.close();
  DeleteClosedWindows();
  EXPECT_TRUE(closed.isNull());
  // lastWindowClosed is the signal that ends a QApplication that quits on last window close; no
  // emission means closing this window cannot end the program that way.
  EXPECT_EQ(lastWindowClosed.count(), 0);

  AboutWindow& second = AboutWindow::Open();
  EXPECT_TRUE(second.isVisible());
  // Closed and deleted here too, so the single instance does not carry over into later tests.
  second.close();
  DeleteClosedWindows();
}

// With both addresses, both links and the forum sentence show, and the library paragraph gains a
// lead-in to the fluidsynth link; with neither, they hide and the paragraph ends after the licence
// sentence. With no home page set, the stYouTubeLink label and the membership label stay hidden in
// both cases, and the two other texts stay empty.
TEST(AboutWindow, ALinkWithoutAnAddressIsHiddenWithTheSentenceLeadingIntoIt)
{
  const char* const libraryText = "This application uses the fluidsynth tool, which is licenced under the GNU "
                                  "LGPL v2.";
  const struct {
    const char* forum;
    const char* fluidSynth;
    bool forumShown, fluidSynthShown;
    const char* library;
  } cases[] = {
      {"https://forum.example/", "https://synth.example/", true, true,
       " For more information about fluidsynth and obtaining its source code,"},
      {"", "", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forum);
    AboutWindow window(Configured(c.forum, c.fluidSynth));
    window.show();
    EXPECT_EQ(Child(window, "stForumLink")->isVisible(), c.forumShown);
    EXPECT_EQ(Child(window, "StaticText7")->isVisible(), c.forumShown);
    EXPECT_EQ(Child(window, "stFluidSynth")->isVisible(), c.fluidSynthShown);
    // The fixed licence sentence followed by the case's lead-in, which is empty when the
    // fluidsynth link is hidden.
    EXPECT_EQ(qobject_cast<QLabel*>(Child(window, "StaticText9"))->text(),
              QLatin1String(libraryText) + QLatin1String(c.library));
    EXPECT_FALSE(Child(window, "stYouTubeLink")->isVisible());
    EXPECT_FALSE(Child(window, "stKorvex")->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(Child(window, "StaticText4"))->text(), "Made by us");
    EXPECT_TRUE(qobject_cast<QLabel*>(Child(window, "StaticText2"))->text().isEmpty());
    EXPECT_TRUE(qobject_cast<QLabel*>(Child(window, "StaticText3"))->text().isEmpty());
  }
}

// Each link ends its paragraph's sentence: it starts right after the last line's words, on that
// line, or at the start of the next one.
TEST(AboutWindow, ALinkContinuesItsParagraphsLastLine)
{
  AboutWindow window(Configured("https://forum.example/", "https://synth.example/"));
  window.show();
  for (const auto& [paragraphName, linkName] :
       {std::pair{"StaticText9", "stFluidSynth"}, {"StaticText7", "stForumLink"}}) {
    SCOPED_TRACE(linkName);
    const auto* paragraph = qobject_cast<QLabel*>(Child(window, paragraphName));
    const QWidget* link = Child(window, linkName);
    // Lays out the paragraph's text in its font at its width, stacking lines from top 0 as a
    // wrapping label would, to find where the last line starts and how far its words reach.
    QTextLayout layout(paragraph->text(), paragraph->font());
    layout.beginLayout();
    qreal top = 0;
    QTextLine last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(paragraph->width());
      line.setPosition(QPointF(0, top));
      top += line.height();
      last = line;
    }
    layout.endLayout();
    ASSERT_TRUE(last.isValid());
    // Offset by the paragraph's own position so the values can be compared with the link's
    // position.
    const int lastTop = paragraph->y() + static_cast<int>(last.y());
    const int lastEnd = paragraph->x() + static_cast<int>(last.naturalTextWidth());
    // On the same line the link must start after the words and less than 12 pixels after them,
    // room for one space; otherwise it must start exactly one line height lower, at the
    // paragraph's left edge.
    if (link->y() == lastTop) {
      EXPECT_GT(link->x(), lastEnd);
      EXPECT_LT(link->x(), lastEnd + 12) << "the gap of one space";
    } else {
      EXPECT_EQ(link->y(), lastTop + static_cast<int>(last.height()));
      EXPECT_EQ(link->x(), paragraph->x());
    }
    EXPECT_LE(link->geometry().right(), paragraph->geometry().right());
    // y 230 is where the test expects the credit line to begin.
    EXPECT_LE(link->geometry().bottom(), 230) << "above the credit line";
  }
}

// "Member of Korvex" says nothing without the home page it leads into.
TEST(AboutWindow, TheMembershipGoesWithTheHomePageLink)
{
  // The home page alone decides: StaticText6 and the membership label show with it and hide
  // without it, while the forum and fluidsynth addresses stay empty.
  for (const bool withHomePage : {true, false}) {
    SCOPED_TRACE(withHomePage);
    AboutSettings settings = Configured("", "");
    if (withHomePage)
      settings.HomePage = QUrl(QStringLiteral("https://home.example/"));
    AboutWindow window(settings);
    window.show();
    EXPECT_EQ(Child(window, "StaticText6")->isVisible(), withHomePage);
    EXPECT_EQ(Child(window, "stKorvex")->isVisible(), withHomePage);
  }
}

// A right click opens nothing; the left button's press opens the page once, the release opens no
// second copy, and the window stays open.
TEST(AboutWindow, ALinkOpensItsPageOnceOnThePressOfTheLeftButton)
{
  PageOpener opener;
  AboutWindow window(Configured("https://forum.example/questions", ""));
  window.show();
  auto* link = window.findChild<LinkLabel*>(QStringLiteral("stForumLink"));

  QTest::mouseClick(link, Qt::RightButton);
  EXPECT_TRUE(opener.Opened.isEmpty());
  QTest::mousePress(link, Qt::LeftButton);
  EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(QStringLiteral("https://forum.example/questions"))});
  QTest::mouseRelease(link, Qt::LeftButton);
  EXPECT_EQ(opener.Opened.size(), 1);
  EXPECT_TRUE(window.isVisible());
}

TEST(AboutWindow, ALinkUnderlinesWhileThePointerIsOverItAndShowsThePointingHand)
{
  AboutWindow window(Configured("", "https://synth.example/"));
  window.show();
  auto* link = window.findChild<LinkLabel*>(QStringLiteral("stFluidSynth"));
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));

  // Sent straight to the label as the events a pointer crossing its edge would produce; entering
  // must underline the font and leaving must remove the underline.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(link, &enter);
  EXPECT_TRUE(link->font().underline());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  EXPECT_FALSE(link->font().underline());
}

// The canvas is 472 wide and the logo is centred, so canvas column 0 shows logo column (width −
// 472) / 2 with any half pixel dropped: 572 gives 50, 573 gives 50, 472 gives 0, and 400 gives
// −36, leaving 36 white columns on each side. Canvas rows 0 and 86 must equal logo rows 0 and 86,
// so the logo is drawn unscaled from the top.
TEST(AboutWindow, TheLogoIsDrawnTopAlignedAndCentredAtItsOwnScale)
{
  // Each logo pixel tells its place: red and green the column, blue the row.
  const auto logoColour = [](int x, int y) { return RGB(x % 256, x / 256, y); };
  const struct {
    int width;
    int firstColumn;  // the logo column drawn in the canvas's column 0
  } cases[] = {{572, 50}, {573, 50}, {472, 0}, {400, -36}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TempFolder folder;
    Picture logo(c.width, 100);
    for (int x = 0; x < logo.Width(); ++x)
      for (int y = 0; y < logo.Height(); ++y)
        logo.SetPixel(x, y, logoColour(x, y));
    // Saved under the name the canvas loads, in the folder PictureAccessor is then pointed at,
    // before the canvas is built.
    ASSERT_TRUE(logo.Image().save(folder.File(QStringLiteral("kvex_logo.png"))));
    PictureAccessor::UseFolderForTesting(folder.Path());

    QWidget window;
    LogoCanvas canvas(&window);
    // 87 rows tall against a 100-row logo, so only the logo's top 87 rows can show.
    canvas.setGeometry(0, 284, 472, 87);
    // grab() makes the canvas paint, which fills the Screen() picture the loop reads.
    canvas.grab();
    for (int x = 0; x < 472; ++x) {
      for (int y : {0, 86}) {
        const int column = x + c.firstColumn;
        // Canvas columns that fall outside the logo must stay white.
        const Color expected = column < 0 || column >= c.width ? RGB(255, 255, 255) : logoColour(column, y);
        ASSERT_EQ(canvas.Screen().Pixel(x, y), expected) << x << ", " << y;
      }
    }
  }
  // Cleared with an empty path so later tests do not read from this folder, which TempFolder
  // removes when it is destroyed.
  PictureAccessor::UseFolderForTesting(QString());
}

// With no logo file in the folder the canvas must paint white, checked on a grid of every 7th
// column and every 5th row.
TEST(AboutWindow, WithoutTheLogoPictureTheLogoStaysWhite)
{
  TempFolder empty;
  PictureAccessor::UseFolderForTesting(empty.Path());
  QWidget window;
  LogoCanvas canvas(&window);
  canvas.resize(472, 87);
  canvas.grab();
  for (int x = 0; x < 472; x += 7)
    for (int y = 0; y < 87; y += 5)
      ASSERT_EQ(canvas.Screen().Pixel(x, y), RGB(255, 255, 255));
  PictureAccessor::UseFolderForTesting(QString());
}

#include "AboutWindowTest.moc"
