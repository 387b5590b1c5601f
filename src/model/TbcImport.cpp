#include "model/TbcImport.h"

#include "common/SongConstants.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr std::int32_t MaxBeats = 384;
constexpr std::int64_t SlotsPerBeat = 6;
// Every imported song holds at least the columns 0 to this one.
constexpr std::int32_t LastPaddingColumn = 30;
constexpr std::int32_t MinTempo = 10;
// 384 full beats and a tempo take a few KB; a file far larger than that is no TBC song, and
// reading it whole could exhaust memory.
constexpr qint64 MaxFileSize = 1 << 20;

enum class State { AtSlot, AfterInstrument, AfterPosition, AfterAccidental, AfterVolume };
enum class Outcome { Continue, SectionEnds, Refused };

// Letters count from "a"; a byte outside ASCII counts by its own value.
std::int32_t LetterOffset(char c)
{
  return static_cast<unsigned char>(c) - 'a';
}

}

bool TbcImport::ReadTBCFile(const QString& file, TumboSong& song)
{
  // Only a regular file: a device never ends, and a pipe may never deliver.
  const QFileInfo info(file);
  if (!info.isFile() || info.size() > MaxFileSize)
    return false;
  QFile input(file);
  if (!input.open(QIODevice::ReadOnly))
    return false;
  // The file may have grown since it was looked at.
  const QByteArray text = input.read(MaxFileSize + 1);
  if (input.error() != QFileDevice::NoError || text.size() > MaxFileSize)
    return false;
  return ReadTBCText(text, song);
}

bool TbcImport::ReadTBCText(QByteArrayView text, TumboSong& song)
{
  TumboSong built;
  if (text.startsWith("4/4*"))
    built.MeasureLength = 4;
  else if (text.startsWith("3/4*"))
    built.MeasureLength = 3;
  else
    return false;

  // A head column before column 0 lets the first beat's column be appended like any other.
  const auto head = std::make_shared<Chord>(-1);
  built.FirstChord = head;
  built.LastChord = head;

  qsizetype at = 4;
  const auto nextCharacter = [&](char& c) {
    if (at == text.size())
      return false;
    c = text[at++];
    return true;
  };

  State state = State::AtSlot;
  std::int32_t instrument = -1;
  std::int32_t position = 0;
  std::int32_t accidental = 0;
  // 64 bits: a file may hold more "+" in a row than 32 bits count.
  std::int64_t closedSlots = 0;

  const auto handle = [&](char c) {
    switch (c) {
    case '+':
      if (state == State::AfterInstrument || state == State::AfterVolume)
        return Outcome::Refused;
      ++closedSlots;
      // A column refuses a second note of one instrument at one position; the import goes on.
      if (instrument >= 0)
        built.LastChord->AddNote(instrument, position, accidental);
      instrument = -1;
      accidental = 0;
      state = State::AtSlot;
      return Outcome::Continue;
    case ';':
    case '#':
      if (state != State::AfterPosition)
        return Outcome::Refused;
      accidental = c == '#' ? 1 : -1;
      state = State::AfterAccidental;
      return Outcome::Continue;
    case '7': position = 0; return Outcome::Continue;
    case '%': return state == State::AfterVolume ? Outcome::SectionEnds : Outcome::Refused;
    default: break;
    }
    // Every other character is a letter, read as the place in the beat demands.
    if (state == State::AtSlot && closedSlots == SlotsPerBeat) {
      built.LastChord->Volume = std::clamp(LetterOffset(c), 1, SongConstants::HighestVolume);
      state = State::AfterVolume;
    } else if (state == State::AtSlot) {
      instrument = std::clamp(LetterOffset(c), 0, SongConstants::Instruments - 1);
      state = State::AfterInstrument;
    } else if (state == State::AfterInstrument) {
      position = std::clamp(SongConstants::HighestPosition - LetterOffset(c), 0, SongConstants::HighestPosition);
      state = State::AfterPosition;
    } else {
      return Outcome::Refused;
    }
    return Outcome::Continue;
  };

  bool sectionEnded = false;
  for (std::int32_t beat = 0; beat < MaxBeats; ++beat) {
    char c;
    if (!nextCharacter(c))
      return false;
    if (c == ':')
      continue;
    // The beat's column is the one numbered by the beat, whatever empty beats came before.
    while (built.LastChord->ChordNumber < beat)
      built.AppendChord();
    closedSlots = 0;
    while (c != ':') {
      const Outcome outcome = handle(c);
      if (outcome == Outcome::Refused)
        return false;
      if (outcome == Outcome::SectionEnds) {
        sectionEnded = true;
        break;
      }
      if (!nextCharacter(c))
        return false;
    }
    if (sectionEnded)
      break;
    if (state != State::AfterVolume)
      return false;
    state = State::AtSlot;
  }

  if (!sectionEnded) {
    // After the last possible beat, everything up to the next "%" is skipped.
    const qsizetype percent = text.indexOf('%', at);
    if (percent < 0)
      return false;
    at = percent + 1;
  }
  built.BeatsPerMinute =
      std::clamp(NumberText::LeadingInt32(QString::fromLatin1(text.sliced(at))), MinTempo, SongConstants::MaxTempo);

  // Pad before dropping the head column, so that a text of only empty beats still gives a song
  // that starts at column 0.
  while (built.LastChord->ChordNumber < LastPaddingColumn)
    built.AppendChord();
  built.FirstChord = std::move(head->NextChord);
  built.FirstChord->PrevChord.reset();

  built.SetCurrentFirstChord(0);
  built.ReplaceLowAs();
  song = std::move(built);
  return true;
}
