/*
 * Builds the fixed-size About window from absolutely placed labels and link labels, then fills in
 * the version text. Open keeps at most one window alive through a guarded pointer. Links with an
 * empty address are hidden, and the sentences leading into them are hidden or shortened to match.
 * FlowAfter lays out a paragraph's text as its label wraps it, so that a link can sit where the
 * sentence ends.
 */
#include "app/AboutWindow.h"

#include "app/LinkLabel.h"
#include "app/LogoCanvas.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextLayout>

#include <cmath>

namespace {

// Becomes null once the open window closes and deletes itself, so the next Open builds a new one.
QPointer<AboutWindow> OpenWindow;

const QString LibrarySentence =
    QStringLiteral("This application uses the fluidsynth tool, which is licenced under the GNU LGPL v2.");
const QString LibraryLeadIn = QStringLiteral(" For more information about fluidsynth and obtaining its source code,");

void MakeBold(QLabel& label)
{
  QFont bold = label.font();
  bold.setBold(true);
  label.setFont(bold);
}

}

AboutWindow::AboutWindow(const AboutSettings& settings)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
  // The window is deleted on close, and closing it is not counted as closing the window that ends
  // the run.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("About Quavorn"));
  setFixedSize(472, 370);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  // Created in this order, so that each link lies over the paragraph whose sentence it ends.
  MakeBold(*AddLabel("StaticText1", QStringLiteral("Quavorn"), {9, 8, 185, 17}));
  stVersion = AddLabel("stVersion", QStringLiteral("(version)"), {198, 6, 263, 20});
  MakeBold(*stVersion);
  AddLabel("StaticText2", QString(), {9, 38, 452, 32}, true);
  AddLabel("StaticText3", QString(), {9, 82, 452, 33}, true);
  AddLabel("StaticText4", settings.CreditLine, {9, 230, 177, 20});
  AddLink("stYouTubeLink", QStringLiteral("visit my YouTube channel!"), settings.VideoChannel, {198, 230, 217, 20});
  QLabel* member = AddLabel("StaticText6", QStringLiteral("Member of Korvex"), {9, 252, 145, 20});
  // The credit only leads into the home-page link.
  member->setVisible(!settings.HomePage.isEmpty());
  QLabel* support =
      AddLabel("StaticText7", QStringLiteral("For questions on usage, bug reports and improvement / feature requests,"),
               {9, 184, 452, 40}, true);
  // Without its link the sentence leads nowhere.
  support->setVisible(!settings.Forum.isEmpty());
  // The link's given rectangle is only a start; FlowAfter moves it to just after the support
  // sentence's last line.
  FlowAfter(*support, *AddLink("stForumLink", QStringLiteral("visit the forums!"), settings.Forum, {70, 198, 105, 20}));
  auto* logo = new LogoCanvas(this);
  logo->setObjectName(QStringLiteral("KvexLogo"));
  logo->setGeometry(0, 284, 472, 87);
  AddLink("stKorvex", QStringLiteral("visit our homepage! (german)"), settings.HomePage, {198, 252, 217, 20});
  // The licence stays; only the sentence that leads into the link goes with it.
  QLabel* library =
      AddLabel("StaticText9", settings.FluidSynthHomePage.isEmpty() ? LibrarySentence : LibrarySentence + LibraryLeadIn,
               {9, 123, 452, 51}, true);
  // The paragraph already has its final text, with or without the lead-in, so FlowAfter measures
  // the sentence as it is shown.
  FlowAfter(*library, *AddLink("stFluidSynth", QStringLiteral("visit the fluidsynth homepage."),
                               settings.FluidSynthHomePage, {97, 153, 217, 20}));

  Event_Open(settings);
}

AboutWindow& AboutWindow::Open()
{
  if (!OpenWindow) {
    OpenWindow = new AboutWindow(AboutSettings::FromBuild());
    // Centring happens only when the window is first made; an already open window keeps its place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      OpenWindow->move(screen->availableGeometry().center() - OpenWindow->rect().center());
  }
  OpenWindow->show();
  OpenWindow->raise();
  OpenWindow->activateWindow();
  return *OpenWindow;
}

QLabel* AboutWindow::AddLabel(const char* name, const QString& text, const QRect& place, bool paragraph)
{
  auto* label = new QLabel(text, this);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(paragraph);
  return label;
}

LinkLabel* AboutWindow::AddLink(const char* name, const QString& text, const QUrl& page, const QRect& place)
{
  auto* link = new LinkLabel(text, page, this);
  link->setObjectName(QLatin1String(name));
  link->setGeometry(place);
  link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  link->setVisible(!page.isEmpty());
  return link;
}

void AboutWindow::FlowAfter(const QLabel& paragraph, QLabel& link)
{
  // The paragraph's lines as its label wraps them; the link goes on after the last one, or
  // starts the next line when it does not fit there.
  QTextLayout layout(paragraph.text(), paragraph.font());
  layout.beginLayout();
  qreal top = 0;
  QTextLine last;
  // Each line gets the label's full width and sits below the one before it. The variable last ends
  // as the final line, or stays invalid when the text is empty.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(paragraph.width());
    line.setPosition(QPointF(0, top));
    top += line.height();
    last = line;
  }
  layout.endLayout();
  const QFontMetrics metrics(link.font());
  const int width = metrics.horizontalAdvance(link.text()) + 1;
  int x = paragraph.x();
  int y = paragraph.y();
  // With empty paragraph text there is no line, and the link keeps the paragraph's top-left
  // corner.
  if (last.isValid()) {
    x += static_cast<int>(std::ceil(last.naturalTextWidth())) + metrics.horizontalAdvance(u' ');
    y += static_cast<int>(last.y());
    // right() is x plus width minus 1, so a paragraph at x 9 that is 452 wide ends at 460. A
    // 300-wide last line with a 4-pixel space puts the link at 313; a 200-wide link would reach
    // 513, so it moves to x 9 on the next line.
    if (x + width > paragraph.geometry().right()) {
      x = paragraph.x();
      y += static_cast<int>(last.height());
    }
  }
  link.setGeometry(x, y, width, metrics.height());
}

void AboutWindow::Event_Open(const AboutSettings& settings)
{
  // The version label was made with placeholder text and gets the formatted version here.
  stVersion->setText(settings.VersionText());
}
