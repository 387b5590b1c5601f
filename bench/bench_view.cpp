#include "model/SongSlot.h"
#include "model/TumboSong.h"
#include "platform/Picture.h"
#include "transport/TBScrollBar.h"
#include "view/PictureAccessor.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// The score view at its worst: every visible column holds six notes with accidentals,
// mute marks and a mark flag. Pictures are synthetic, of the sizes the artwork uses.
// The view is shown on Qt's offscreen platform, so a repaint goes through Qt's backing
// store as on a display. Each figure carries its floor, the same area done with bare Qt
// (floor_us), and the ratio of the two.
namespace {

constexpr Color Key = 0xFF00FF;

SeqSprite Sprite(int width, int height, Color colour)
{
  Picture picture(width, height);
  picture.ForeColor = colour;
  picture.FillRect(0, 0, width, height);
  picture.SetPixel(0, 0, Key);
  picture.SetPixel(width - 1, height - 1, Key);
  return SeqSprite(picture, 0, 0, true);
}

SpriteBank Sprites()
{
  std::vector<SeqSprite> instruments;
  for (int i = 0; i < SpriteBank::InstrumentCount; ++i)
    instruments.push_back(Sprite(20, 18, RGB(10 * i, 120, 80)));
  std::vector<SeqSprite> flags;
  flags.push_back(Sprite(12, 16, 0x2040C0));
  flags.push_back(Sprite(12, 16, 0xF08020));
  return SpriteBank(std::move(instruments), Sprite(9, 16, 0x402020), Sprite(11, 18, 0x202040), std::move(flags));
}

void SavePictures(const QTemporaryDir& folder)
{
  QImage clef(110, 261, QImage::Format_RGB32);
  clef.fill(Qt::white);
  for (int y = 20; y < 240; ++y)
    for (int x = 30 + y % 20; x < 60 + y % 30; ++x)
      clef.setPixel(x, y, 0xFF202020);
  clef.save(folder.filePath(QStringLiteral("ViolinKey.png")));
  QImage bar(4, 48, QImage::Format_RGB32);
  bar.fill(0xFF30A040);
  bar.save(folder.filePath(QStringLiteral("VolumeBar.png")));
  QImage button(23, 19, QImage::Format_RGB32);
  button.fill(0xFF7080C0);
  for (const char* side : {"Left", "Right"})
    for (const char* speed : {"", "Fast"})
      for (const char* state : {"", "Pressed"})
        button.save(folder.filePath(QStringLiteral("Scroll%1%2%3.png").arg(side, speed, state)));
}

std::shared_ptr<TumboSong> FullSong()
{
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  for (int column = 0; column < TumboSong::VisibleChords; ++column) {
    Chord& chord = *song->CurChords[column];
    for (int note = 0; note < Chord::MaxNotes; ++note) {
      const int instrument = (column + note) % SpriteBank::InstrumentCount;
      chord.AddNote(note % 3 == 2 ? -instrument - 1 : instrument, note * 3, note % 3 - 1);
    }
    chord.Volume = 1 + column;
    song->EditBookmark(chord, column % 2 == 0 ? -1 : 120);
  }
  return song;
}

// Shows the widget and waits until Qt can paint it.
void Show(QWidget& widget)
{
  widget.show();
  if (!QTest::qWaitForWindowExposed(&widget))
    qFatal("the offscreen platform did not expose the window");
}

// Counts the paint events a widget receives, to prove a figure timed real paints.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  std::int64_t Paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint)
      ++Paints;
    return false;
  }
};

struct Bench {
  Bench()
      : Bank(Sprites())
  {
    Slot.Replace(FullSong());
    SavePictures(Folder);
    PictureAccessor::UseFolderForTesting(Folder.path());
    View = std::make_unique<TBGraphics>(Slot, Bank);
    View->SetMeasureType();
    Show(*View);
  }

  QTemporaryDir Folder;
  SongSlot Slot;
  SpriteBank Bank;
  std::unique_ptr<TBGraphics> View;
};

// A bare widget, of the view's size unless told: its paint draws the exposed part of its
// image.
class FloorWidget : public QWidget {
public:
  explicit FloorWidget(QSize size = QSize(TBGraphics::ViewWidth, TBGraphics::ViewHeight))
      : Image(size, QImage::Format_RGB32)
  {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(Image.size());
    Image.fill(Qt::white);
    Show(*this);
  }

  // A bare fill of the area in the image and a repaint of the same area.
  void FillAndRepaint(const QRect& area)
  {
    {
      QPainter painter(&Image);
      painter.fillRect(area, QColor::fromRgb(0xFF000000 | ++Colour));
    }
    repaint(area);
  }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    QPainter painter(this);
    painter.drawImage(event->rect(), Image, event->rect());
  }

private:
  QImage Image;
  QRgb Colour = 0;
};

void Send(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
  QMouseEvent event(type, point, widget.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// Paints what the widgets asked to have painted, as the event loop would next. All posted
// events go: one left in the queue would make every later call scan a growing queue.
void PaintPending()
{
  QCoreApplication::sendPostedEvents();
}

// A figure that painted nothing would time nothing.
void RequirePaintAtEveryRun(benchmark::State& state, const PaintCounter& view, const PaintCounter& floor)
{
  if (view.Paints < state.iterations() || floor.Paints < state.iterations())
    state.SkipWithError("a run painted nothing");
}

// Times the benchmark's work, then the floor as many times, and reports the floor's time
// per run and the ratio.
template <typename Work, typename Floor>
void TimeWithFloor(benchmark::State& state, Work work, Floor floor)
{
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state)
    work();
  const auto worked = Clock::now() - start;
  const auto floorStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
    floor();
  const auto floored = Clock::now() - floorStart;
  const double runs = static_cast<double>(state.iterations());
  state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floored).count() / runs;
  state.counters["ratio"] =
      std::chrono::duration<double>(worked).count() / std::chrono::duration<double>(floored).count();
}

// Composing the whole view into its buffer, without the screen.
void BM_RefreshAll(benchmark::State& state)
{
  Bench bench;
  for (auto _ : state)
    bench.View->RefreshAll();
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMicrosecond);

// A paint of the whole view, as on its first show: background, 14 columns, the screen.
void BM_FullRepaint(benchmark::State& state)
{
  Bench bench;
  FloorWidget floor;
  const PaintCounter viewPaints(*bench.View);
  const PaintCounter floorPaints(floor);
  const QRect whole(0, 0, TBGraphics::ViewWidth, TBGraphics::ViewHeight);
  TimeWithFloor(
      state,
      [&] {
        bench.View->Refresh();
        bench.View->repaint();
      },
      [&] { floor.FillAndRepaint(whole); });
  RequirePaintAtEveryRun(state, viewPaints, floorPaints);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// A volume drag over one column: the column is redrawn, shown and painted at every step.
// Its floor is a fill and repaint of one column's strip.
void BM_ColumnRedraw(benchmark::State& state)
{
  Bench bench;
  FloorWidget floor;
  const PaintCounter viewPaints(*bench.View);
  const PaintCounter floorPaints(floor);
  const int left = 110 + 6 * 60;
  const QPoint column(left + 30, 340);
  Send(*bench.View, QEvent::MouseButtonPress, column, Qt::LeftButton);
  PaintPending();
  int step = 0;
  TimeWithFloor(
      state,
      [&] {
        Send(*bench.View, QEvent::MouseMove, column + QPoint(0, 3 * (step++ % 10)), Qt::LeftButton);
        PaintPending();
      },
      [&] { floor.FillAndRepaint(QRect(left - 1, 0, 60, TBGraphics::ViewHeight)); });
  RequirePaintAtEveryRun(state, viewPaints, floorPaints);
  Send(*bench.View, QEvent::MouseButtonRelease, column, Qt::NoButton);
}
BENCHMARK(BM_ColumnRedraw)->Unit(benchmark::kMicrosecond);

// A note: the instrument sprite drawn at double size through its mask, against QPainter
// drawing the same figure with alpha for the key colour.
void BM_MaskedSpriteDraw(benchmark::State& state)
{
  const SeqSprite sprite = Sprite(20, 18, 0x30A050);
  Picture target(TBGraphics::ViewWidth, TBGraphics::ViewHeight);
  QImage figure(40, 36, QImage::Format_ARGB32_Premultiplied);
  figure.fill(0xFF30A050);
  for (const QPoint key : {QPoint(0, 0), QPoint(38, 34)})
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        figure.setPixel(key + QPoint(x, y), 0);
  QImage bareTarget(TBGraphics::ViewWidth, TBGraphics::ViewHeight, QImage::Format_RGB32);
  bareTarget.fill(Qt::white);
  QPainter painter(&bareTarget);
  int step = 0;
  int floorStep = 0;
  TimeWithFloor(
      state, [&] { sprite.PaintSprite(target, 100 + step++ % 700, 150, true); },
      [&] { painter.drawImage(100 + floorStep++ % 700, 150, figure); });
  benchmark::DoNotOptimize(target.Pixel(120, 160));
}
BENCHMARK(BM_MaskedSpriteDraw)->Unit(benchmark::kMicrosecond);

// A song of that many columns with a bookmark on every 16th, the scroll bar's worst case
// at a length.
std::shared_ptr<TumboSong> MarkedSong(std::int32_t columns)
{
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  while (song->NumberOfChords() < columns)
    song->AppendChord();
  for (ChordRef chord = song->FirstChord; chord; chord = chord->NextChord)
    if (chord->ChordNumber % 16 == 0)
      song->EditBookmark(*chord, -1);
  return song;
}

// The view and the scroll bar under it, both shown, on a marked song of state.range(0) columns.
struct ScrollBench : Bench {
  explicit ScrollBench(const benchmark::State& state)
  {
    Slot.Replace(MarkedSong(static_cast<std::int32_t>(state.range(0))));
    Bar = std::make_unique<TBScrollBar>(Slot, *View);
    Show(*Bar);
    Bar->RefreshScrollbar();
    PaintPending();
  }

  std::unique_ptr<TBScrollBar> Bar;
};

// The scroll bar drawn anew and painted, as after every scroll; its floor is a fill and
// repaint of a bare widget of the bar's size.
void BM_ScrollBarRedraw(benchmark::State& state)
{
  ScrollBench bench(state);
  FloorWidget floor(QSize(TBScrollBar::BarWidth, TBScrollBar::BarHeight));
  const PaintCounter barPaints(*bench.Bar);
  const PaintCounter floorPaints(floor);
  const QRect whole(0, 0, TBScrollBar::BarWidth, TBScrollBar::BarHeight);
  TimeWithFloor(
      state,
      [&] {
        bench.Bar->RefreshScrollbar();
        PaintPending();
      },
      [&] {
        floor.FillAndRepaint(whole);
        PaintPending();
      });
  RequirePaintAtEveryRun(state, barPaints, floorPaints);
}
BENCHMARK(BM_ScrollBarRedraw)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Moving the first visible column back and forth across half the song; its floor is the
// bare copy of 14 columns out of a vector that holds them all.
void BM_FirstColumnJump(benchmark::State& state)
{
  const auto columns = static_cast<std::int32_t>(state.range(0));
  const std::shared_ptr<TumboSong> song = MarkedSong(columns);
  std::vector<ChordRef> all;
  for (ChordRef chord = song->FirstChord; chord; chord = chord->NextChord)
    all.push_back(chord);
  std::array<ChordRef, TumboSong::VisibleChords> window;
  const std::int32_t places[] = {columns / 4, 3 * columns / 4 - TumboSong::VisibleChords};
  std::size_t step = 0;
  std::size_t floorStep = 0;
  TimeWithFloor(
      state, [&] { song->SetCurrentFirstChord(places[step++ % 2]); },
      [&] {
        const auto first = all.begin() + places[floorStep++ % 2];
        std::copy(first, first + TumboSong::VisibleChords, window.begin());
        benchmark::DoNotOptimize(window);
      });
  benchmark::DoNotOptimize(song->CurChords[0]);
}
BENCHMARK(BM_FirstColumnJump)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A drag of the scroll box: each step moves the window, redraws the view and the bar and
// paints both. Its floor is a fill and repaint of the two bare widgets.
void BM_ScrollBoxDrag(benchmark::State& state)
{
  ScrollBench bench(state);
  FloorWidget viewFloor;
  FloorWidget barFloor(QSize(TBScrollBar::BarWidth, TBScrollBar::BarHeight));
  const PaintCounter barPaints(*bench.Bar);
  const PaintCounter floorPaints(barFloor);
  const int boxMiddle = TBScrollBar::TrackLeft + bench.Bar->BoxStart() + bench.Bar->BoxLength() / 2;
  Send(*bench.Bar, QEvent::MouseButtonPress, QPoint(boxMiddle, 25), Qt::LeftButton);
  PaintPending();
  int step = 0;
  TimeWithFloor(
      state,
      [&] {
        Send(*bench.Bar, QEvent::MouseMove, QPoint(step++ % 2 ? 300 : 600, 25), Qt::LeftButton);
        PaintPending();
      },
      [&] {
        viewFloor.FillAndRepaint(QRect(0, 0, TBGraphics::ViewWidth, TBGraphics::ViewHeight));
        barFloor.FillAndRepaint(QRect(0, 0, TBScrollBar::BarWidth, TBScrollBar::BarHeight));
        PaintPending();
      });
  RequirePaintAtEveryRun(state, barPaints, floorPaints);
  Send(*bench.Bar, QEvent::MouseButtonRelease, QPoint(300, 25), Qt::NoButton);
}
BENCHMARK(BM_ScrollBoxDrag)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
