#pragma once

#include "common/SongConstants.h"
#include "model/Chord.h"
#include "platform/Picture.h"
#include "view/SeqSprite.h"
#include "view/SpriteBank.h"

#include <QPoint>

#include <cstdint>

// Draws what one staff column holds: its notes and mute marks, their signs, its mark flag and
// its volume bar, placed around the column's anchor x, its last pixel column. The score view
// and the playback strip both draw their columns here, so a column looks the same in both and
// any value a song file brings stays inside the column's rows in both.
class ColumnPainter {
public:
  static constexpr int ColumnWidth = 60;
  static constexpr int HighestPosition = SongConstants::HighestPosition;
  // The rows under the staff: two black rows, then the volume strip down to the bottom row.
  static constexpr int BlackRow = 327;
  static constexpr int VolumeStripTop = 329;
  // A volume bar grows by this many rows per volume step.
  static constexpr int RowsPerVolume = 3;

  // Staff position p (0 lowest) is drawn centred on this row.
  static constexpr int PositionToY(int position) { return LowestRow - RowsPerPosition * position; }
  static constexpr int LowestRow = 310;
  static constexpr int RowsPerPosition = 15;

  // The score view shows a mute mark's sign; the playback strip leaves it out.
  enum class MuteMarkSigns { Shown, Hidden };

  explicit ColumnPainter(const SpriteBank& sprites)
      : Sprites(sprites)
  {
  }

  // Every note in storage order, each with its sign: a later note covers an earlier one.
  void PaintNotes(Picture& target, int x, const Chord& chord, MuteMarkSigns muteMarkSigns) const;
  // The bookmark or speed-mark flag, if the column has one.
  void PaintFlag(Picture& target, int x, std::int32_t bookmark) const;
  // A column with notes gets a bar of three rows per volume step standing on the target's
  // bottom row; it never reaches above the volume strip, whatever the volume.
  void PaintVolumeBar(Picture& target, int x, const Chord& chord) const;
  // The signs of a note at the staff position, or their shadows for the hover preview.
  void PaintSharp(Picture& target, int x, int position, bool shadow) const;
  void PaintFlat(Picture& target, int x, int position, bool shadow) const;

  // The sprite of a note or mute mark's instrument value; none for a value beyond the
  // instruments, which only a damaged file could bring.
  const SeqSprite* InstrumentSprite(std::int32_t instrument) const;

private:
  // The sign's top-left corner stands offset left of and above the note's anchor.
  static void PaintSign(const SeqSprite& sign, Picture& target, int x, int position, QPoint offset, bool shadow);

  const SpriteBank& Sprites;
};
