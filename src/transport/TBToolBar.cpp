/*
 * Composes the tool bar from a background drawn once in the constructor plus button sprites
 * painted over a copy of it at each refresh, and routes clicks by x range to the playback,
 * measure, tool and tempo handlers. RefreshToolbar reads Playing, Loop, Mode and the song's
 * MeasureLength to choose each sprite, and asks GetTempo for the number it shows. The measure
 * handler writes the song's length before raising ChangeMeasureLength; the other handlers flip
 * their own state or raise events. While Playing is set, only clicks in the playback frame are
 * handled.
 */
#include "transport/TBToolBar.h"

#include "transport/RaiseEvent.h"
#include "view/Palette.h"
#include "view/PictureResources.h"

#include <array>
#include <stdexcept>

namespace {

using Palette::Black;
using Palette::FrameInside;
using Palette::FrameShadow;
using Palette::White;
constexpr Color Background = Palette::BarBackground;
constexpr int TempoTextSize = 14;

// Sprite indices; the measure button for length n is sprite 2n + 2, selected 2n + 3.
enum ButtonSprite {
  PlayOff = 0,
  PlayOn = 1,
  StopOn = 2,
  StopOff = 3,
  LoopOff = 4,
  LoopOn = 5,
  // Length 2 gives 2 × 2 + 2 = 6; the table below pairs each plain measure picture with its
  // selected one, ending at sprite 15 for length 6.
  FirstMeasure = 6,
  EraserOff = 16,
  EraserOn = 17,
  MuteOff = 18,
  MuteOn = 19
};

enum class KeyPixel { TopLeft, TopRight };

struct ButtonPicture {
  const PictureAccessor& accessor;
  KeyPixel key;
};

// In sprite index order.
const std::array<ButtonPicture, 20> ButtonPictures{{
    {spPlayButton, KeyPixel::TopRight}, {spPlayButtonPressed, KeyPixel::TopLeft},
    {spStopButton, KeyPixel::TopRight}, {spStopButtonPressed, KeyPixel::TopLeft},
    {spLoopButton, KeyPixel::TopRight}, {spLoopButtonPressed, KeyPixel::TopLeft},
    {sp2per4, KeyPixel::TopRight},      {sp2per4my, KeyPixel::TopRight},
    {sp3per4, KeyPixel::TopRight},      {sp3per4my, KeyPixel::TopRight},
    {sp4per4, KeyPixel::TopRight},      {sp4per4my, KeyPixel::TopRight},
    {sp5per4, KeyPixel::TopRight},      {sp5per4my, KeyPixel::TopRight},
    {sp6per4, KeyPixel::TopRight},      {sp6per4my, KeyPixel::TopRight},
    {spEraser, KeyPixel::TopRight},     {spEraserP, KeyPixel::TopRight},
    {spMute, KeyPixel::TopRight},       {spMuteP, KeyPixel::TopRight},
}};

// Require throws MissingPictureException at the first unreadable picture, so the tool bar is never
// built with buttons missing; the sprites keep the table's order, so the enum values index them.
std::vector<SeqSprite> MakeButtonSprites()
{
  std::vector<SeqSprite> sprites;
  sprites.reserve(ButtonPictures.size());
  for (const ButtonPicture& button : ButtonPictures) {
    const auto picture = button.accessor.Require();
    const int keyX = button.key == KeyPixel::TopRight ? picture->Width() - 1 : 0;
    sprites.emplace_back(*picture, keyX, 0, true);
  }
  return sprites;
}

// Both ends count: Within(155, 7, 155) is true.
bool Within(int value, int low, int high)
{
  return value >= low && value <= high;
}

}

TBToolBar::TBToolBar(SongSlot& song, QWidget* parent)
    : Canvas(parent)
    , MySong(song)
    , ButtonSprites(MakeButtonSprites())
    , ToolbarBackground(BarWidth, 80)
    , Composed(BarWidth, BarHeight)
{
  setFixedSize(BarWidth, BarHeight);
  DrawBackground();
}

void TBToolBar::DrawBackground()
{
  Picture& picture = ToolbarBackground;
  picture.FloodFill(0, 6, Background);
  PrintToolFrame(5, 150);
  picture.DrawString(QStringLiteral("Stop"), 22, 27);
  picture.DrawString(QStringLiteral("Play"), 70, 27);
  picture.DrawString(QStringLiteral("Loop"), 115, 27);
  PrintToolFrame(160, 164);
  picture.DrawString(QStringLiteral("Measures"), 220, 25);
  PrintToolFrame(330, 95);
  picture.DrawString(QStringLiteral("Erase"), 340, 25);
  picture.DrawString(QStringLiteral("Mute"), 385, 25);
  PrintToolFrame(430, 90);
  picture.DrawString(QStringLiteral("Tempo (bpm)"), 437, 25);
  picture.DrawRect(440, 32, 70, 25);
  picture.DrawRect(441, 33, 68, 23);
  picture.FloodFill(442, 34, White);
  // The shade along the top edge darkens the background colour in six steps.
  for (int k = 0; k <= 5; ++k) {
    // Each channel is divided by 6 before the multiply: a channel of 120 gives rows 0 to 5 the
    // values 0, 20, 40, 60, 80 and 100, so row 0 is black.
    picture.ForeColor = RGB(Red(Background) / 6 * k, Green(Background) / 6 * k, Blue(Background) / 6 * k);
    picture.DrawLine(0, k, picture.Width() - 1, k);
  }
  picture.ForeColor = Black;
}

void TBToolBar::PrintToolFrame(int left, int width)
{
  Picture& picture = ToolbarBackground;
  picture.ForeColor = FrameShadow;
  // The grey shadow sits one pixel right of and below the black outer outline, and the inner
  // outline closes the region that the flood fill at (left + 15, 20) colours.
  picture.DrawRoundRect(left + 1, 11, width, 57, 8, 8);
  picture.ForeColor = Black;
  picture.DrawRoundRect(left, 10, width, 57, 8, 8);
  picture.DrawRoundRect(left + 1, 11, width - 2, 55, 7, 7);
  picture.FloodFill(left + 15, 20, FrameInside);
  picture.ForeColor = Black;
}

void TBToolBar::Paint()
{
  RefreshToolbar();
}

void TBToolBar::SetLoopEnabled(bool enabled)
{
  Loop = enabled;
  Refresh();
}

void TBToolBar::SetEditMode(std::int32_t mode)
{
  if (mode < 0 || mode > 2)
    throw std::out_of_range("the tool bar has edit modes 0 to 2");
  Mode = mode;
  Refresh();
}

void TBToolBar::RefreshToolbar()
{
  Composed.DrawPicture(ToolbarBackground, 0, 0);
  Sprite(Playing ? StopOn : StopOff).PaintSprite(Composed, 20, 31, false);
  Sprite(Playing ? PlayOn : PlayOff).PaintSprite(Composed, 72, 31, false);
  Sprite(Loop ? LoopOn : LoopOff).PaintSprite(Composed, 115, 31, false);
  const int measureWidth = Sprite(FirstMeasure).Width();
  const std::int32_t measureLength = MySong.Song()->MeasureLength;
  for (int i = 0; i <= 4; ++i) {
    // Button i stands for length i + 2 and takes its selected sprite only when that is the song's
    // length: length 4 gives button 2 the index 6 + 4 + 1 = 11. A length outside 2 to 6 selects no
    // button.
    const int index = FirstMeasure + 2 * i + (i == measureLength - 2 ? 1 : 0);
    Sprite(index).PaintSprite(Composed, 167 + i * measureWidth, 29, false);
  }
  Sprite(Mode == 1 ? EraserOn : EraserOff).PaintSprite(Composed, 340, 29, false);
  Sprite(Mode == 2 ? MuteOn : MuteOff).PaintSprite(Composed, 385, 29, false);
  Composed.TextSize = TempoTextSize;
  // Kept so that the tempo sheet opens with the value on screen.
  CurTempo = RaiseEvent(GetTempo);
  Composed.ForeColor = Black;
  Composed.DrawString(QString::number(CurTempo), 455, 50);
  DrawOnScreen(Composed, 0, 0);
}

bool TBToolBar::MouseDown(int x, int y)
{
  // The playback frame is tested before Playing so that Stop still works during playback; every
  // other click is dropped then, and clicks in the gaps between frames do nothing.
  if (Within(x, 7, 155))
    MC_Playback(x, y);
  else if (Playing)
    return false;
  else if (Within(x, 167, 319))
    MC_Measure(x, y);
  else if (Within(x, 340, 415))
    MC_Tools(x, y);
  else if (Within(x, 440, 510))
    MC_Tempo(x, y);
  return false;
}

void TBToolBar::MC_Playback(int x, int y)
{
  if (!Within(y, 33, 65))
    return;
  // Play and Stop only raise events and leave the redraw to the window.
  if (x >= 20 && x < 20 + Sprite(StopOn).Width()) {
    if (Playing)
      RaiseEvent(StopClicked);
  } else if (x >= 72 && x < 72 + Sprite(PlayOff).Width()) {
    if (!Playing)
      RaiseEvent(PlayClicked);
  } else if (x >= 115 && x < 115 + Sprite(LoopOff).Width()) {
    if (!Playing) {
      Loop = !Loop;
      RefreshToolbar();
    }
  }
}

void TBToolBar::MC_Measure(int x, int y)
{
  if (!Within(y, 31, 65))
    return;
  // Right of the fifth button (x 317 to 319) there is no length to take.
  const std::int32_t length = 2 + (x - 167) / 30;
  if (length > 6)
    return;
  TumboSong& song = *MySong.Song();
  // Picking the current length again raises no event.
  if (length == song.MeasureLength)
    return;
  song.MeasureLength = length;
  RaiseEvent(ChangeMeasureLength);
}

void TBToolBar::MC_Tools(int x, int y)
{
  if (!Within(y, 31, 65))
    return;
  // x 340 to 370 is Erase and 385 to 415 is Mute; pressing the active tool returns to mode 0, and
  // the gap between them changes nothing and skips the redraw.
  if (x < 371)
    Mode = Mode == 1 ? 0 : 1;
  else if (x > 384)
    Mode = Mode == 2 ? 0 : 2;
  else
    return;
  RefreshToolbar();
}

void TBToolBar::MC_Tempo(int, int y)
{
  if (!Within(y, 32, 57) || !AskTempo)
    return;
  const std::int32_t entered = AskTempo(CurTempo);
  // Cancel (-1) does nothing; 0 and other negatives get the message instead of a tempo change.
  if (entered != -1) {
    if (entered < 1)
      RaiseEvent(ShowMessage, QStringLiteral("Please enter a number greater than 0."));
    else
      RaiseEvent(ChangeTempo, entered);
  }
  Refresh();
}
