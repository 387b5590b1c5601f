/*
 * Draws and edits the score view. The clef margin is built once at construction, and the measure
 * picture is built by SetMeasureType. DrawWholeBackground tiles that measure from the beat the
 * first visible chord falls on and adds the measure numbers. Every later redraw copies strips of
 * that background into GlobalBuffer, paints each column's notes, flag and volume bar through the
 * ColumnPainter, and ShowBuffer presents the result. The mouse handlers turn pixels into a column
 * and staff position, keep at most one note preview and one tempo text on screen through
 * LastChordIndex, LastNotePosition and SpeedShownAt, and pass edits to the event handlers, except
 * volumes, which they write into the chords themselves.
 */
#include "view/TBGraphics.h"

#include "view/Palette.h"
#include "view/PictureResources.h"

#include <algorithm>
#include <utility>

namespace {

using Palette::Black;
using Palette::White;
constexpr Color StaffColour = Palette::Staff;
constexpr Color GuideColour = Palette::Guide;
constexpr Color FirstBeatColour = Palette::FirstBeat;

constexpr int Columns = TumboSong::VisibleChords;
// Rows 0 to 49 are the top strip for measure numbers, tempos and flags; the staff fill covers rows
// 50 to 326, as the FillRows calls compute from these two ends.
constexpr int TopStripEnd = 49;
constexpr int StaffEnd = 326;
constexpr int MarginHeight = 329;
constexpr int MeasureHeight = 327;
// Row 0 of the clef picture lands on row 68, the top of the first guide band.
constexpr int ClefTop = 68;
constexpr int BandHeight = 4;
constexpr int GuideRows[] = {68, 98, 278, 308};
constexpr int StaffLineRows[] = {128, 158, 188, 218, 248};
constexpr int TextSize = 10;
constexpr int HighestTempoShown = 9000;

// Beat b of a measure has its dotted line at ColumnWidth * b + BeatDotX and the next column.
constexpr int BeatDotX = 43;
// A measure's number stands in the top strip just right of its first-beat dots.
constexpr int MeasureNumberLeft = 48;
constexpr int MeasureNumberBaseline = 45;
// A speed mark's tempo starts at its column's anchor, or this far left of it in the last
// column, where it would leave the view.
constexpr int TempoBaseline = 20;
constexpr int LastColumnTempoLeft = 90;

// The mouse's rows: hovering up to TopStripHoverEnd shows tempos, pressing up to
// BookmarkPressEnd edits marks, pressing from VolumePressTop down sets volumes.
constexpr int TopStripHoverEnd = 40;
constexpr int BookmarkPressEnd = 30;
constexpr int VolumePressTop = 330;

// Sets the picture's pen colour as a side effect, and later drawing on the same picture keeps that
// colour until it sets its own.
void FillRows(Picture& picture, Color color, int top, int height)
{
  picture.ForeColor = color;
  picture.FillRect(0, top, picture.Width(), height);
}

void FillBands(Picture& picture, Color color, const auto& rows)
{
  for (const int row : rows)
    FillRows(picture, color, row, BandHeight);
}

// Returns true only when all three channels are below 200; a single channel at 200 or more makes
// the pixel light.
bool IsDark(Color color)
{
  return Red(color) < 200 && Green(color) < 200 && Blue(color) < 200;
}

// The clef margin: the staff without lines, with the clef's non-white pixels on it; light
// clef pixels leave the guide rows alone so the guides run through the margin.
std::shared_ptr<const Picture> MakeViolinKey(const Picture& clef)
{
  Picture copy(clef.Width(), clef.Height());
  copy.DrawPicture(clef, 0, 0);
  auto margin = std::make_shared<Picture>(copy.Width(), MarginHeight);
  FillRows(*margin, StaffColour, TopStripEnd + 1, StaffEnd - TopStripEnd);
  FillRows(*margin, Black, TBGraphics::BlackRow, 2);
  FillBands(*margin, GuideColour, GuideRows);
  for (int y = 0; y < copy.Height(); ++y) {
    for (int x = 0; x < copy.Width(); ++x) {
      const Color pixel = copy.Pixel(x, y);
      if (pixel == White)
        continue;
      // For example, a clef pixel of RGB(220, 220, 220) over a guide band is skipped, while
      // RGB(90, 90, 90) replaces the guide colour.
      if (IsDark(pixel) || margin->Pixel(x, y + ClefTop) != GuideColour)
        margin->SetPixel(x, y + ClefTop, pixel);
    }
  }
  return margin;
}

// Raises an event: without a handler nothing happens and a value event answers its zero.
template <typename Result, typename... Parameters, typename... Arguments>
Result Raise(const std::function<Result(Parameters...)>& event, Arguments&&... arguments)
{
  if (!event)
    return Result();
  return event(std::forward<Arguments>(arguments)...);
}

}

// Members are set up in declaration order, so MeasureBackground stays empty until SetMeasureType
// runs; that call must come before the first RefreshAll or Paint, which dereference it.
TBGraphics::TBGraphics(SongSlot& song, const SpriteBank& sprites, QWidget* parent)
    : Canvas(parent)
    , MySong(song)
    , Painter(sprites)
    , ViolinKey(MakeViolinKey(*spViolinKey.Require()))
    , GlobalBuffer(ViewWidth, ViewHeight)
    , WholeBackground(0, 0)
{
  setFixedSize(ViewWidth, ViewHeight);
}

void TBGraphics::SetMeasureType()
{
  const int length = MySong.Song()->MeasureLength;
  // One measure is length columns wide, so a change of measure length needs a new call before the
  // next background rebuild.
  auto measure = std::make_shared<Picture>(length * ColumnWidth, MeasureHeight);
  FillRows(*measure, StaffColour, TopStripEnd + 1, StaffEnd - TopStripEnd);
  // The dots go in before the bands, so the guide bands and staff lines cover them where they
  // cross.
  MakeVertPointLine(*measure, FirstBeatColour, BeatDotX);
  for (int beat = 1; beat < length; ++beat)
    MakeVertPointLine(*measure, GuideColour, ColumnWidth * beat + BeatDotX);
  FillBands(*measure, GuideColour, GuideRows);
  FillBands(*measure, Black, StaffLineRows);
  MeasureBackground = std::move(measure);
}

void TBGraphics::MakeVertPointLine(Picture& measure, Color color, int x)
{
  // 2 x 2 dots every 4 rows; the bound is the real quotient, so 327 rows end at i = 81.
  for (int i = 13; i <= measure.Height() / 4.0; ++i) {
    for (const int row : {4 * i, 4 * i + 1}) {
      measure.SetPixel(x, row, color);
      measure.SetPixel(x + 1, row, color);
    }
  }
}

void TBGraphics::DrawWholeBackground()
{
  const TumboSong& song = *MySong.Song();
  const int length = song.MeasureLength;
  const Picture& measure = *MeasureBackground;
  const int margin = MarginWidth();
  const int measureWidth = measure.Width();
  const int viewWidth = width();

  WholeBackground = Picture(ViewWidth, ViewHeight);
  WholeBackground.DrawPicture(*ViolinKey, 0, 0);
  // This is how far the first visible chord is into its measure. With a measure length of 4 and
  // chord 6 at the left, beat is 2, and the first piece drawn is the measure's last 2 columns,
  // taken from source x 2 * ColumnWidth.
  const int beat = song.CurChords[0]->ChordNumber % length;
  const int firstWidth = measureWidth - ColumnWidth * beat;
  WholeBackground.DrawPicture(measure, margin, 0, firstWidth, measure.Height(), ColumnWidth * beat, 0);
  int x = margin + firstWidth;
  // Whole measures follow while they fit; after them comes the left part of one more measure, as
  // wide as the space that remains.
  for (; x + measureWidth <= viewWidth; x += measureWidth)
    WholeBackground.DrawPicture(measure, x, 0);
  WholeBackground.DrawPicture(measure, x, 0, viewWidth - x, measure.Height(), 0, 0);

  WholeBackground.ForeColor = Black;
  WholeBackground.TextSize = TextSize;
  // k is the first column where a measure begins: 2 for beat 2 of 4, 0 for beat 0, then every
  // length columns after it. If chord 8 stands in such a column, it shows measure 3.
  for (int k = (length - beat) % length; k < Columns; k += length) {
    const std::int32_t number = song.CurChords[k]->ChordNumber / length + 1;
    const int left = margin + MeasureNumberLeft + ColumnWidth * k;
    WholeBackground.DrawString(QString::number(number), left, MeasureNumberBaseline);
  }
  // The two black rows are drawn across the whole column area here; the clef margin already has
  // its own from MakeViolinKey.
  WholeBackground.FillRect(margin, BlackRow, viewWidth - margin, 2);
  WholeBackground.FloodFill(0, VolumeStripTop, White);
}

void TBGraphics::RefreshAll()
{
  DrawWholeBackground();
  RefreshEditDisplay();
}

void TBGraphics::Paint()
{
  // While a song plays, the playback draws on the view, so a paint request leaves the screen
  // alone.
  if (!Playing)
    RefreshAll();
}

void TBGraphics::RefreshEditDisplay()
{
  // Starting from the full background wipes every preview, shadow and tempo text before the
  // columns are painted again.
  GlobalBuffer.DrawPicture(WholeBackground, 0, 0);
  for (int column = 0; column < Columns; ++column)
    DrawChord(column);
  ShowBuffer();
}

void TBGraphics::DrawChord(int column)
{
  int x = 0;
  int y = 0;
  CalculateAbsolutePosition(column, 0, x, y);
  // Restores only the column's strip, the ColumnWidth pixels ending just left of the anchor, so
  // one column can be repainted without touching its neighbours.
  GlobalBuffer.DrawPicture(WholeBackground, x - ColumnWidth, 0, ColumnWidth, WholeBackground.Height(), x - ColumnWidth,
                           0);
  const Chord& chord = *MySong.Song()->CurChords[column];
  Painter.PaintNotes(GlobalBuffer, x, chord, ColumnPainter::MuteMarkSigns::Shown);
  Painter.PaintFlag(GlobalBuffer, x, chord.Bookmark);
  Painter.PaintVolumeBar(GlobalBuffer, x, chord);
}

void TBGraphics::CalculateAbsolutePosition(int column, int position, int& x, int& y) const
{
  // For example, column 0 anchors at MarginWidth() + ColumnWidth - 1, and each further column adds
  // ColumnWidth.
  x = MarginWidth() + ColumnWidth * (column + 1) - 1;
  y = PositionToY(position);
}

void TBGraphics::PrintSharp(int column, int position, bool shadow)
{
  int x = 0;
  int y = 0;
  CalculateAbsolutePosition(column, position, x, y);
  Painter.PaintSharp(GlobalBuffer, x, position, shadow);
}

void TBGraphics::PrintFlat(int column, int position, bool shadow)
{
  int x = 0;
  int y = 0;
  CalculateAbsolutePosition(column, position, x, y);
  Painter.PaintFlat(GlobalBuffer, x, position, shadow);
}

// The screen holds the buffer as last shown, so only what changed since is copied.
void TBGraphics::ShowBuffer()
{
  ShowChanges(GlobalBuffer);
}

bool TBGraphics::CalculateCursorPosition(int x, int y, int& column, int& position) const
{
  const int margin = MarginWidth();
  if (x < margin)
    return false;
  // Beyond the last column (a clef narrower than a column) still means the last column.
  column = std::min((x - margin) / ColumnWidth, Columns - 1);
  // The column is written before this test, so callers in the top strip or the volume strip still
  // get the column under the pointer when false comes back. A row equal to BlackRow still counts
  // as the note area.
  if (y > BlackRow || y <= TopStripHoverEnd)
    return false;
  position = YToPosition(y);
  return true;
}

int TBGraphics::CalculateYVolPos(int y)
{
  // The distance from the view's bottom edge, floored at 0 for rows beyond it.
  return std::max(ViewHeight - y, 0);
}

std::int32_t TBGraphics::VolumeAt(int y)
{
  // The rows nearest the bottom edge give volume 1, and each RowsPerVolume rows higher add one.
  return CalculateYVolPos(y) / ColumnPainter::RowsPerVolume + 1;
}

int TBGraphics::Accidental() const
{
  // Control means flat and wins over Shift, which means sharp; the events and LastSharpFlat
  // compare these -1, 1 and 0 values.
  if (ControlKey())
    return -1;
  return ShiftKey() ? 1 : 0;
}

void TBGraphics::DropPreview()
{
  if (LastChordIndex < 0 || LastNotePosition < 0)
    return;
  DrawChord(LastChordIndex);
  LastChordIndex = -1;
  LastNotePosition = -1;
  ShowBuffer();
}

void TBGraphics::EraseTempoText()
{
  // Redrawing exactly the columns that ShowTempoText's clip covers erases the text.
  if (SpeedShownAt < Columns - 1) {
    DrawChord(SpeedShownAt + 1);
  } else {
    DrawChord(Columns - 2);
    DrawChord(Columns - 1);
  }
}

// The text is clipped to the strips that erase it, so no font leaves fragments behind.
void TBGraphics::ShowTempoText(int column, std::int32_t tempo)
{
  int x = 0;
  int y = 0;
  CalculateAbsolutePosition(column, 0, x, y);
  const bool last = column == Columns - 1;
  // The clip starts at the anchor and spans the next column's strip. In the last column, where
  // there is no next column, it spans the strips of the last two columns instead.
  const int clipLeft = last ? x - 2 * ColumnWidth : x;
  const QRect clip(clipLeft, 0, last ? 2 * ColumnWidth : ColumnWidth, ViewHeight);
  GlobalBuffer.ForeColor = Black;
  GlobalBuffer.TextSize = TextSize;
  // Tempos above 9000 show a fixed text instead of the number.
  const QString text = tempo <= HighestTempoShown ? QString::number(tempo) : QStringLiteral("OVER 9000!");
  GlobalBuffer.DrawString(text, last ? x - LastColumnTempoLeft : x, TempoBaseline, clip);
  ShowBuffer();
}

void TBGraphics::MouseMove(int x, int y)
{
  if (Playing)
    return;
  const bool topStrip = y <= TopStripHoverEnd;
  const bool margin = x < MarginWidth();
  // Rows 0 to 40, the clef margin and rows from BlackRow down have no note to preview, so any
  // preview is removed. Only the top strip right of the margin goes on to the tempo check.
  if (topStrip || margin || y >= BlackRow) {
    DropPreview();
    if (topStrip && !margin)
      HoverTopStrip(x, y);
    return;
  }
  HoverNote(x, y);
}

// Shows the tempo of the speed mark under the pointer, and only while it points at one.
void TBGraphics::HoverTopStrip(int x, int y)
{
  int column = 0;
  int position = 0;
  // Above the note area this answers false, but the column is set.
  CalculateCursorPosition(x, y, column, position);
  // Moving within the column that already shows its tempo changes nothing.
  if (column == SpeedShownAt)
    return;
  if (SpeedShownAt >= 0)
    EraseTempoText();
  // Only a positive Bookmark value is shown, and it is shown as the tempo.
  const std::int32_t mark = MySong.Song()->CurChords[column]->Bookmark;
  if (mark > 0) {
    SpeedShownAt = column;
    ShowTempoText(column, mark);
  } else if (SpeedShownAt >= 0) {
    // No new text is drawn, but the erase done above still has to reach the screen.
    ShowBuffer();
    SpeedShownAt = -1;
  }
}

// Previews the note the pointer would place, redrawing only when its place or sign changes.
void TBGraphics::HoverNote(int x, int y)
{
  int column = 0;
  int position = 0;
  // The result goes unchecked because MouseMove calls this only for a pointer right of the margin
  // and in rows 41 to BlackRow - 1, where the calculation always succeeds.
  CalculateCursorPosition(x, y, column, position);
  if (SpeedShownAt >= 0) {
    // There is no ShowBuffer here; the one at the end presents the erase together with the new
    // preview.
    EraseTempoText();
    SpeedShownAt = -1;
  }
  const int accidental = Accidental();
  if (LastChordIndex >= 0 && LastNotePosition >= 0) {
    if (column == LastChordIndex && position == LastNotePosition && accidental == LastSharpFlat)
      return;
    // Repaints the old column from the background, wiping its preview before the new one is drawn.
    DrawChord(LastChordIndex);
  }
  LastChordIndex = column;
  LastNotePosition = position;
  LastSharpFlat = accidental;
  int anchorX = 0;
  int anchorY = 0;
  CalculateAbsolutePosition(column, position, anchorX, anchorY);
  // The handler draws the preview into GlobalBuffer. Without a handler, Raise answers false and no
  // accidental shadow is drawn.
  if (Raise(MouseOverNoteChanged, anchorX, anchorY, GlobalBuffer, column, position)) {
    if (accidental == 1)
      PrintSharp(column, position, true);
    else if (accidental == -1)
      PrintFlat(column, position, true);
  }
  ShowBuffer();
}

bool TBGraphics::MouseDown(int x, int y)
{
  if (Playing)
    return false;
  const int accidental = Accidental();
  // A contextual click with Control held is not a right click here, so such a press places a flat
  // note instead of deleting one.
  const bool rightClick = IsContextualClick() && !ControlKey();
  const int margin = MarginWidth();
  int column = 0;
  int position = 0;
  if (CalculateCursorPosition(x, y, column, position)) {
    if (rightClick) {
      // accidental == 0 is true only when neither Shift nor Control is held.
      Raise(DeleteNote, accidental == 0, position, MySong.Song()->CurChords[column]);
      DrawChord(column);
      ShowBuffer();
      return false;
    }
    if (Raise(SetCurInstrumentToCursorPosition, column, position, accidental)) {
      DrawChord(column);
      ShowBuffer();
    }
    return true;
  }
  // This is reached only after CalculateCursorPosition failed. Right of the margin it still set
  // the column, which is the column under the pointer. Rows 31 to 40 fall through to the volume
  // test and do nothing.
  if (y <= BookmarkPressEnd && x >= margin) {
    if (rightClick)
      Raise(DeleteBookmark, MySong.Song()->CurChords[column]);
    else
      Raise(AddBookmark, MySong.Song()->CurChords[column], ShiftKey() || ControlKey());
    return false;
  }
  if (y < VolumePressTop)
    return false;
  const std::int32_t volume = VolumeAt(y);
  // A press on the clef margin's volume rows sets every chord in CurChords to one volume and
  // redraws everything. VolumeChangeChord -1 makes drags do the same.
  if (x < margin) {
    Raise(FileHasChanged);
    MousePressed = true;
    VolumeChangeChord = -1;
    SetVisibleVolumes(volume);
    RefreshAll();
    return true;
  }
  // An empty column takes no volume, and MousePressed is not set, so no drag follows.
  if (MySong.Song()->CurChords[column]->NumberOfNotes() == 0)
    return false;
  Raise(FileHasChanged);
  MousePressed = true;
  VolumeChangeChord = column;
  MySong.Song()->CurChords[column]->Volume = volume;
  DrawChord(column);
  ShowBuffer();
  return true;
}

void TBGraphics::MouseDrag(int, int y)
{
  // Drags need a volume press first, and rows above the volume strip are ignored rather than
  // clamped to it.
  if (Playing || y < VolumePressTop || !MousePressed)
    return;
  const std::int32_t volume = VolumeAt(y);
  if (VolumeChangeChord == -1) {
    SetVisibleVolumes(volume);
    RefreshAll();
    return;
  }
  MySong.Song()->CurChords[VolumeChangeChord]->Volume = volume;
  DrawChord(VolumeChangeChord);
  ShowBuffer();
}

void TBGraphics::MouseUp(int, int)
{
  MousePressed = false;
}

void TBGraphics::SetVisibleVolumes(std::int32_t volume)
{
  for (const ChordRef& chord : MySong.Song()->CurChords)
    chord->Volume = volume;
}
