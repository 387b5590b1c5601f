/*
 * Paints a column's parts around the anchor x: instrument sprites ending on their note's row,
 * signs at fixed offsets from it, the flag at the top and the volume bar standing on the bottom
 * row. A negative instrument value is a mute mark and draws the mute picture of sprite -value - 1.
 * Each sprite lookup goes through InstrumentSprite, so a value past the sprite bank draws no
 * picture, while its sign is still drawn.
 */
#include "view/ColumnPainter.h"

#include "view/PictureResources.h"

#include <algorithm>
#include <cstddef>

namespace {

// Position 0 with anchor x 59 puts a sharp's top-left corner at (13, 299).
constexpr QPoint SharpOffset(46, 11);
constexpr QPoint FlatOffset(42, 10);

// The bar stands this far left of the anchor, so its middle two pixel columns are the beat
// line's.
constexpr int VolumeBarLeft = 17;
constexpr int VolumeBarWidth = 4;

}

void ColumnPainter::PaintNotes(Picture& target, int x, const Chord& chord, MuteMarkSigns muteMarkSigns) const
{
  for (int i = 0; i < chord.NumberOfNotes(); ++i) {
    const int position = chord.NotePosition(i);
    const int y = PositionToY(position);
    const std::int32_t instrument = chord.Instrument(i);
    const bool muteMark = instrument < 0;
    if (const SeqSprite* sprite = InstrumentSprite(instrument)) {
      // A sprite 20 pixels wide, drawn at x 59 for position 2, starts at x 19 and ends on row 280.
      const int left = x - 2 * sprite->Width();
      const int top = y - sprite->Height();
      if (muteMark)
        sprite->PaintMutePicture(target, left, top);
      else
        sprite->PaintSprite(target, left, top, true);
    }
    // Hiding the sign leaves the mute mark's own picture drawn.
    if (muteMark && muteMarkSigns == MuteMarkSigns::Hidden)
      continue;
    const std::int32_t accidental = chord.SharpFlat(i);
    if (accidental == 1)
      PaintSharp(target, x, position, false);
    else if (accidental == -1)
      PaintFlat(target, x, position, false);
  }
}

void ColumnPainter::PaintFlag(Picture& target, int x, std::int32_t bookmark) const
{
  // -1 draws flag sprite 0 and any positive value draws sprite 1; 0 and other negative values draw
  // no flag.
  if (bookmark != -1 && bookmark <= 0)
    return;
  const SeqSprite& flag = Sprites.BookmarkSprites[bookmark > 0 ? 1 : 0];
  flag.PaintSprite(target, x - flag.Width(), 0, false);
}

// The bar is cut from the top of the volume-bar picture. An empty column has none, whatever
// its volume, and so has a volume of 0 or below.
void ColumnPainter::PaintVolumeBar(Picture& target, int x, const Chord& chord) const
{
  const std::shared_ptr<const Picture> bar = spVolumeBar();
  if (!bar || chord.NumberOfNotes() == 0 || chord.Volume <= 0)
    return;
  // Widened to 64 bits so a huge volume cannot overflow before the clamp; on a 340-row target the
  // strip has 11 rows, so volume 2 gives 6 rows and volume 10 gives the full 11.
  const std::int64_t rows = RowsPerVolume * std::int64_t{chord.Volume};
  const int bottom = target.Height();
  const int height = static_cast<int>(std::min<std::int64_t>(rows, bottom - VolumeStripTop));
  target.DrawPicture(*bar, x - VolumeBarLeft, bottom - height, VolumeBarWidth, height, 0, 0);
}

void ColumnPainter::PaintSharp(Picture& target, int x, int position, bool shadow) const
{
  PaintSign(Sprites.sharpSprite, target, x, position, SharpOffset, shadow);
}

void ColumnPainter::PaintFlat(Picture& target, int x, int position, bool shadow) const
{
  PaintSign(Sprites.flatSprite, target, x, position, FlatOffset, shadow);
}

void ColumnPainter::PaintSign(const SeqSprite& sign, Picture& target, int x, int position, QPoint offset, bool shadow)
{
  const int left = x - offset.x();
  const int top = PositionToY(position) - offset.y();
  if (shadow)
    sign.PaintShadow(target, left, top, false);
  else
    sign.PaintSprite(target, left, top, false);
}

const SeqSprite* ColumnPainter::InstrumentSprite(std::int32_t instrument) const
{
  // Mute mark -1 maps to sprite 0 and -3 to sprite 2; the 64-bit negation keeps the lowest int32
  // value from overflowing.
  const std::int64_t index = instrument < 0 ? -std::int64_t{instrument} - 1 : instrument;
  if (index >= static_cast<std::int64_t>(Sprites.SpriteBib.size()))
    return nullptr;
  return &Sprites.SpriteBib[static_cast<std::size_t>(index)];
}
