/*
 * Reads a song file into a Result without touching any window. The element, text and end-document
 * handlers check and fill a new TumboSong with the same rules as FileInputOutput's reader. A
 * failure is recorded in Outcome as its kind, with either the line and column or a reason. The
 * file's SoundFont name and channel programs are returned for the caller to apply. Read resets the
 * parse state, parses, drops its own hold on the song and moves Outcome out, so each call starts
 * afresh.
 */
#include "model/SongFileReader.h"

#include "common/SongConstants.h"
#include "model/InstrumentNames.h"
#include "platform/NumberText.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using InstrumentNames::GetInstValue;
using InstrumentNames::NoInstrument;
using SongConstants::MaxTempo;

}

SongFileReader::Result SongFileReader::Read(const QString& path)
{
  Outcome = Result();
  NewSong = std::make_shared<TumboSong>();
  prsErrorOccured = false;
  prsInRoot = false;
  prsInChord = false;
  prsInChannelConfig = false;
  prsCurChord = nullptr;
  prsCurInstrument = NoInstrument;
  prsAccidental = 0;
  // A pipe or a device would be read without end, or hold the program until someone writes.
  const QFileInfo info(path);
  // Only an existing path that is not a regular file is refused here; a missing one is left to
  // Parse.
  if (info.exists() && !info.isFile()) {
    Outcome.Failed = Failure::Unreadable;
    Outcome.Reason = QStringLiteral("Not a regular file");
  } else {
    Parse(path);
  }
  // On success NewSong was already moved into Outcome, so this releases a song only when reading
  // failed.
  NewSong.reset();
  prsCurChord = nullptr;
  return std::move(Outcome);
}

void SongFileReader::ParseError()
{
  // The flag makes later handlers return, so Line and Column keep the position of the first error.
  Outcome.Failed = Failure::NotValid;
  Outcome.Line = CurrentLine();
  Outcome.Column = CurrentColumn();
  prsErrorOccured = true;
}

void SongFileReader::StartRoot(const XmlAttributes& attributes)
{
  prsInRoot = true;
  const std::int32_t tempo = NumberText::LeadingInt32(attributes.Value(u"tempo"));
  NewSong->BeatsPerMinute = tempo < 1 ? SongConstants::DefaultTempo : std::min(tempo, MaxTempo);
  // Kept as read; matching it against the loaded SoundFonts is left to the caller.
  Outcome.SoundFonts.SoundFont = attributes.Value(u"soundfont");
  const std::int32_t measure = NumberText::LeadingInt32(attributes.Value(u"measure"));
  NewSong->MeasureLength = measure < 1 || measure > 6 ? SongConstants::DefaultMeasureLength : measure;
}

void SongFileReader::StartChord(const XmlAttributes& attributes)
{
  prsInChord = true;
  if (!NewSong->FirstChord) {
    NewSong->FirstChord = std::make_shared<Chord>(0);
    NewSong->LastChord = NewSong->FirstChord;
  } else {
    NewSong->AppendChord();
  }
  prsCurChord = NewSong->LastChord.get();
  const std::int32_t volume = NumberText::LeadingInt32(attributes.Value(u"volume"));
  prsCurChord->Volume = volume == 0 ? SongConstants::DefaultVolume : volume;
}

void SongFileReader::Event_StartElement(QStringView name, const XmlAttributes& attributes)
{
  // Any element start or end drops a pending sign; CDATA sections and comments raise no element
  // event, so they keep it.
  prsAccidental = 0;
  if (prsErrorOccured)
    return;
  if (ErrorCode() != 0) {
    ParseError();
    return;
  }
  if (name == u"QuavornSong") {
    if (prsInRoot)
      ParseError();
    else
      StartRoot(attributes);
  } else if (name == u"chord") {
    if (!prsInRoot || prsInChord || prsInChannelConfig)
      ParseError();
    else
      StartChord(attributes);
  } else if (name == u"bookmark" || name == u"speedmark") {
    if (!prsInChord || prsCurInstrument != NoInstrument) {
      ParseError();
    } else if (name == u"bookmark") {
      NewSong->EditBookmark(*prsCurChord, -1);
    } else {
      // -1 would be a bookmark and other values below 1 a mark that is neither drawn nor saved.
      const std::int32_t tempo = NumberText::LeadingInt32(attributes.Value(u"tempo"));
      if (tempo >= 1)
        NewSong->EditBookmark(*prsCurChord, std::min(tempo, MaxTempo));
    }
  } else if (name == u"channelconfig") {
    if (!prsInRoot || prsInChord)
      ParseError();
    else
      prsInChannelConfig = true;
  } else if (name == u"channel") {
    // Channel programs are collected in document order and returned with the result, not applied
    // here.
    if (!prsInChannelConfig)
      ParseError();
    else
      Outcome.SoundFonts.Channels.push_back({NumberText::LeadingInt32(attributes.Value(u"number")),
                                             attributes.Value(u"sfont"),
                                             NumberText::LeadingUInt32(attributes.Value(u"bank")),
                                             NumberText::LeadingUInt32(attributes.Value(u"preset"))});
  } else if (!prsInChord || prsCurInstrument != NoInstrument) {
    ParseError();
  } else {
    prsCurInstrument = GetInstValue(name);
    if (prsCurInstrument == NoInstrument)
      ParseError();
  }
}

void SongFileReader::Event_EndElement(QStringView name)
{
  prsAccidental = 0;
  if (prsErrorOccured)
    return;
  if (name == u"QuavornSong") {
    if (!prsInRoot || prsInChord)
      ParseError();
    else
      prsInRoot = false;
  } else if (name == u"chord") {
    if (!prsInChord || prsCurInstrument != NoInstrument)
      ParseError();
    else
      prsInChord = false;
  } else if (name == u"channelconfig") {
    prsInChannelConfig = false;
  } else if (name != u"bookmark" && name != u"speedmark" && name != u"channel") {
    // The end tag must match the open instrument by value, mute mark included.
    const std::int32_t value = GetInstValue(name);
    if (value == NoInstrument || value != prsCurInstrument)
      ParseError();
    else
      prsCurInstrument = NoInstrument;
  }
}

void SongFileReader::Event_Characters(QStringView text)
{
  if (prsErrorOccured)
    return;
  if (ErrorCode() != 0) {
    ParseError();
    return;
  }
  QStringView rest = text.trimmed();
  if (rest.isEmpty())
    return;
  if (prsCurInstrument == NoInstrument) {
    ParseError();
    return;
  }
  // A sign before a CDATA section or a comment belongs to the note after it.
  while (!rest.isEmpty()) {
    const char16_t c = rest.front().unicode();
    if (c == u'+' || c == u'-') {
      if (prsAccidental != 0) {
        ParseError();
        return;
      }
      prsAccidental = c == u'+' ? 1 : -1;
    } else {
      // Example: H is 72 - 65 = 7 and i is 105 - 89 = 16, the highest position.
      const std::int32_t position = c < 97 ? c - 65 : c - 89;
      if (position < 0 || position > SongConstants::HighestPosition) {
        ParseError();
        return;
      }
      // A note that AddNote refuses, a seventh or a repeat of the instrument at a position, is
      // left out without an error.
      prsCurChord->AddNote(prsCurInstrument, position, prsAccidental);
      prsAccidental = 0;
    }
    rest = rest.sliced(1).trimmed();
  }
}

void SongFileReader::Event_EndDocument()
{
  // A file that could not be read is not called invalid: the user is told why it failed.
  if (!ReadError().isEmpty() && !prsErrorOccured) {
    Outcome.Failed = Failure::Unreadable;
    Outcome.Reason = ReadError();
    prsErrorOccured = true;
  }
  if (ErrorCode() != 0 && !prsErrorOccured)
    ParseError();
  // A song needs at least one column.
  if (!prsErrorOccured && !NewSong->FirstChord)
    ParseError();
  if (prsErrorOccured) {
    // A refused file returns no SoundFont choice or channel list, so a caller cannot apply part of
    // it.
    Outcome.SoundFonts = {};
    return;
  }
  // The song is handed over with column 0 as its current first column.
  NewSong->SetCurrentFirstChord(0);
  Outcome.Song = std::move(NewSong);
}
