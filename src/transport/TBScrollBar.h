#pragma once

#include "model/SongSlot.h"
#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "transport/TBScrollTimer.h"
#include "view/TBGraphics.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// The chord scroll bar: where the score view's 14 columns lie in the song, with step buttons
// that repeat while held, a box to drag, and a marker over every marked column.
class TBScrollBar : public Canvas {
  Q_OBJECT
public:
  static constexpr int BarWidth = 960;
  static constexpr int BarHeight = 43;
  static constexpr int TrackLeft = 57;
  static constexpr int TrackWidth = 848;

  enum PressedButtonIdent : std::int32_t {
    NoButton = 0,
    ScrollLeftFast = 1,
    ScrollLeft = 2,
    ScrollRight = 3,
    ScrollRightFast = 4
  };

  TBScrollBar(SongSlot& song, TBGraphics& mainDisplay, QWidget* parent = nullptr);

  // Recomputes the box from the song and shows the whole bar anew.
  void RefreshScrollbar();

  // Raised when a contextual click on a marker deleted a mark.
  std::function<void()> FileHasChanged;

  // Read-only views for the window and tests.
  const TBScrollTimer& ScrollTimer() const { return Timer; }
  TBScrollTimer& ScrollTimer() { return Timer; }
  std::int32_t BoxStart() const { return ScrollBoxStart; }
  std::int32_t BoxLength() const { return ScrollBoxLength; }
  double ChordWidthInTrack() const { return ChordWidth; }
  // The left column of the marker of column b, for the current geometry.
  int MarkerX(std::int32_t b) const;

protected:
  void Paint() override;
  bool MouseDown(int x, int y) override;
  void MouseDrag(int x, int y) override;
  void MouseUp(int x, int y) override;

private:
  void DrawScrollBox(std::int32_t length, std::int32_t start, Picture& pic) const;
  // Brings MarkerRows up to date with the song's marks and length.
  void DrawMarkers(const TumboSong& song);
  void EnableScrolling(std::int32_t distance);
  std::int32_t GetChordForXPos(int x) const;
  void PressMarker(int x);
  void PressTrack(int x);
  // One step of a held button, made by the press and by every repeat.
  void Step(std::int32_t distance);
  void Repeat(std::int32_t distance);
  void ShowSongAt(std::int32_t firstChord);
  void EndPress();

  SongSlot& MySong;
  TBGraphics& MainDisplay;
  Picture ScrollbarBackground;
  Picture Composed;
  // The background's top rows with every marker on them, redrawn only when the marks or the
  // song's length change, so a refresh costs the same for any song.
  struct MarkersSource {
    std::uint64_t Revision;
    std::size_t Count;
    std::int32_t Chords;
    bool operator==(const MarkersSource&) const = default;
  };
  Picture MarkerRows;
  std::optional<MarkersSource> MarkersDrawnFrom;
  PressedButtonIdent CurPressedButton = NoButton;
  double ChordWidth = 0.0;
  std::int32_t ScrollBoxLength = 0;
  TBScrollTimer Timer;
  std::int32_t ScrollBoxStart = 0;
  std::int32_t MouseBoxOffset = 0;
  bool BoxIsMoving = false;
};
