#pragma once

#include "model/SongSlot.h"
#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "view/SeqSprite.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The bottom tool bar: Stop, Play and Loop, the measure lengths 2/4 to 6/4, the Erase and Mute
// tools and the tempo box. It writes the song's measure length itself and reports everything
// else to its window through its events. While a song plays only Stop acts.
class TBToolBar : public Canvas {
  Q_OBJECT
public:
  static constexpr int BarWidth = 960;
  static constexpr int BarHeight = 70;

  // Throws MissingPictureException when a button picture cannot be read.
  explicit TBToolBar(SongSlot& song, QWidget* parent = nullptr);

  // Sets the playing state without redrawing; the window's setter redraws.
  void StartStop(bool playing) { Playing = playing; }
  bool SongIsPlaying() const { return Playing; }
  // Composes the bar for the current state and shows it.
  void RefreshToolbar();

  // Kept from one playback to the next; read by the playback.
  bool LoopEnabled() const { return Loop; }
  void SetLoopEnabled(bool enabled);
  // The score view's tool: 0 places notes, 1 erases, 2 mutes.
  std::int32_t EditMode() const { return Mode; }
  // Throws std::out_of_range for a mode other than 0, 1 or 2.
  void SetEditMode(std::int32_t mode);

  // Events; one without a handler does nothing, and GetTempo then answers 0.
  std::function<void()> PlayClicked;
  std::function<void()> StopClicked;
  // Raised after the song already holds the new length.
  std::function<void()> ChangeMeasureLength;
  std::function<void(std::int32_t)> ChangeTempo;
  std::function<std::int32_t()> GetTempo;

  // The tempo sheet, seeded with the tempo shown: what the user entered, -1 when cancelled.
  // Without it the tempo box does nothing.
  std::function<std::int32_t(std::int32_t)> AskTempo;
  // A plain message box.
  std::function<void(const QString&)> ShowMessage;

protected:
  void Paint() override;
  // Always false: the bar keeps no press.
  bool MouseDown(int x, int y) override;

private:
  void DrawBackground();
  void PrintToolFrame(int left, int width);
  void MC_Playback(int x, int y);
  void MC_Measure(int x, int y);
  void MC_Tools(int x, int y);
  void MC_Tempo(int x, int y);
  const SeqSprite& Sprite(int index) const { return ButtonSprites[static_cast<std::size_t>(index)]; }

  SongSlot& MySong;
  std::vector<SeqSprite> ButtonSprites;
  Picture ToolbarBackground;
  Picture Composed;
  std::int32_t CurTempo = 0;
  bool Playing = false;
  bool Loop = false;
  std::int32_t Mode = 0;
};
