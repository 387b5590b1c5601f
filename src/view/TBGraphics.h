#pragma once

#include "model/SongSlot.h"
#include "model/TumboSong.h"
#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "view/ColumnPainter.h"
#include "view/SpriteBank.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

// The score view: the song's 14 visible columns over a treble staff, composed in GlobalBuffer
// and shown in one copy, and edited with the mouse. Notes and marks change only through the
// events, which the main window handles; the view itself writes only column volumes.
class TBGraphics : public Canvas {
  Q_OBJECT
public:
  static constexpr int ViewWidth = 960;
  static constexpr int ViewHeight = 377;
  static constexpr int HighestPosition = ColumnPainter::HighestPosition;
  // Each visible column's width, and the rows under the staff: two black rows, then the
  // volume strip.
  static constexpr int ColumnWidth = ColumnPainter::ColumnWidth;
  static constexpr int BlackRow = ColumnPainter::BlackRow;
  static constexpr int VolumeStripTop = ColumnPainter::VolumeStripTop;

  // The staff's rows: staff position p (0 lowest) is drawn centred on row PositionToY(p), and
  // a pointer in the note area at row y points at position YToPosition(y), the one whose row
  // lies from 10 rows above y to 4 rows below it; the rows below the lowest band count as
  // the lowest position.
  static constexpr int PositionToY(int position) { return ColumnPainter::PositionToY(position); }
  static constexpr int YToPosition(int y)
  {
    return std::min((ColumnPainter::LowestRow + 10 - y) / ColumnPainter::RowsPerPosition, HighestPosition);
  }

  // song is the application's song slot, read afresh at every use because the window
  // replaces the song on New, Open and Import. Throws MissingPictureException without the
  // clef picture.
  TBGraphics(SongSlot& song, const SpriteBank& sprites, QWidget* parent = nullptr);

  // Rebuilds the measure background for the song's measure length; does not redraw.
  void SetMeasureType();
  // Shared with the playback, which keeps them for its run; never drawn into again.
  std::shared_ptr<const Picture> GetMeasureBackground() const { return MeasureBackground; }
  std::shared_ptr<const Picture> GetViolinKey() const { return ViolinKey; }
  // Rebuilds the whole background, redraws every column and shows the result, also while a
  // song plays.
  void RefreshAll();

  // Set by the window while the playback draws on the view: paint, moves, presses and drags
  // are then ignored.
  bool SongIsPlaying() const { return Playing; }
  void SetSongIsPlaying(bool playing) { Playing = playing; }

  // Events; one without a handler does nothing and a Boolean one then answers false.
  // (x, y) of the hovered note's anchor, the buffer to draw the preview into, column,
  // position; true asks for the accidental's shadow.
  std::function<bool(std::int32_t, std::int32_t, Picture&, std::int32_t, std::int32_t)> MouseOverNoteChanged;
  // Column, position, accidental; true asks to redraw the column.
  std::function<bool(std::int32_t, std::int32_t, std::int32_t)> SetCurInstrumentToCursorPosition;
  // Any instrument's note may go, position, the column's chord.
  std::function<void(bool, std::int32_t, ChordRef)> DeleteNote;
  // A volume press changed the song.
  std::function<void()> FileHasChanged;
  // The column's chord, whether a speed mark is wanted.
  std::function<void(ChordRef, bool)> AddBookmark;
  std::function<void(ChordRef)> DeleteBookmark;

protected:
  void Paint() override;
  void MouseMove(int x, int y) override;
  bool MouseDown(int x, int y) override;
  void MouseDrag(int x, int y) override;
  void MouseUp(int x, int y) override;

private:
  static void MakeVertPointLine(Picture& measure, Color color, int x);
  void DrawWholeBackground();
  void DrawChord(int column);
  void RefreshEditDisplay();
  bool CalculateCursorPosition(int x, int y, int& column, int& position) const;
  void CalculateAbsolutePosition(int column, int position, int& x, int& y) const;
  static int CalculateYVolPos(int y);
  void PrintSharp(int column, int position, bool shadow);
  void PrintFlat(int column, int position, bool shadow);
  static std::int32_t VolumeAt(int y);
  void HoverTopStrip(int x, int y);
  void HoverNote(int x, int y);
  void DropPreview();
  void EraseTempoText();
  void ShowTempoText(int column, std::int32_t tempo);
  void SetVisibleVolumes(std::int32_t volume);
  int Accidental() const;
  int MarginWidth() const { return ViolinKey->Width(); }
  void ShowBuffer();

  SongSlot& MySong;
  ColumnPainter Painter;

  std::shared_ptr<const Picture> MeasureBackground;
  std::shared_ptr<const Picture> ViolinKey;
  Picture GlobalBuffer;
  int LastChordIndex = -1;
  int LastNotePosition = -1;
  Picture WholeBackground;
  bool Playing = false;
  bool MousePressed = false;
  int VolumeChangeChord = 0;
  int LastSharpFlat = 0;
  int SpeedShownAt = -1;
};
