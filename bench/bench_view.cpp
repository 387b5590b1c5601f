#include "model/SongSlot.h"
#include "model/TumboSong.h"
#include "platform/Picture.h"
#include "view/PictureAccessor.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The score view at its worst: every visible column holds six notes with accidentals,
// mute marks and a mark flag. Pictures are synthetic, of the sizes the artwork uses.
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
  return SpriteBank(std::move(instruments), Sprite(9, 16, 0x402020), Sprite(11, 18, 0x202040),
                    std::move(flags));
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

struct Bench {
  Bench() : Bank(Sprites())
  {
    Slot.Replace(FullSong());
    SavePictures(Folder);
    PictureAccessor::UseFolderForTesting(Folder.path());
    View = std::make_unique<TBGraphics>(Slot, Bank);
    View->SetMeasureType();
    View->RefreshAll();
  }

  QTemporaryDir Folder;
  SongSlot Slot;
  SpriteBank Bank;
  std::unique_ptr<TBGraphics> View;
};

void Send(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
  QMouseEvent event(type, point, widget.mapToGlobal(point), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void BM_RefreshAll(benchmark::State& state)
{
  Bench bench;
  for (auto _ : state)
    bench.View->RefreshAll();
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMicrosecond);

// A volume drag over one column: the column is redrawn and the buffer shown at every step.
void BM_ColumnRedraw(benchmark::State& state)
{
  Bench bench;
  const QPoint column(110 + 6 * 60 + 30, 340);
  Send(*bench.View, QEvent::MouseButtonPress, column, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    Send(*bench.View, QEvent::MouseMove, column + QPoint(0, 3 * (step++ % 10)), Qt::LeftButton);
  }
  Send(*bench.View, QEvent::MouseButtonRelease, column, Qt::NoButton);
}
BENCHMARK(BM_ColumnRedraw)->Unit(benchmark::kMicrosecond);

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
