#include "model/SongFileWriter.h"

#include "common/SongConstants.h"
#include "model/InstrumentNames.h"
#include "platform/TextOutputStream.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

using InstrumentNames::GetInstName;

bool IsXmlChar(char32_t c)
{
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Attribute text that a reader gets back unchanged: markup characters as entities, tabs and
// line breaks as character references (a reader turns them into spaces otherwise), and
// characters XML cannot hold as U+FFFD.
QString AttributeText(const QString& value)
{
  QString text;
  text.reserve(value.size());
  for (char32_t c : value.toUcs4()) {
    switch (c) {
    case U'&': text += u"&amp;"; break;
    case U'<': text += u"&lt;"; break;
    case U'>': text += u"&gt;"; break;
    case U'"': text += u"&quot;"; break;
    case U'\'': text += u"&apos;"; break;
    case U'\t': text += u"&#9;"; break;
    case U'\n': text += u"&#10;"; break;
    case U'\r': text += u"&#13;"; break;
    default:
      if (!IsXmlChar(c))
        c = 0xFFFD;
      const char32_t one[] = {c};
      text += QString::fromUcs4(one, 1);
    }
  }
  return text;
}

// Writes ` name="`; the value and the closing quote follow.
void StartAttribute(TextOutputStream& stream, std::string_view name)
{
  stream.Write(" ");
  stream.Write(name);
  stream.Write("=\"");
}

void WriteAttribute(TextOutputStream& stream, std::string_view name, const QString& value)
{
  StartAttribute(stream, name);
  // Nearly every name needs no escaping; only copy the ones that do.
  const bool plain = std::all_of(value.cbegin(), value.cend(), [](QChar c) {
    return c.unicode() >= 0x20 && c.unicode() < 0xD800 && c != u'&' && c != u'<' && c != u'>' && c != u'"' &&
           c != u'\'';
  });
  stream.Write(plain ? QStringView(value) : QStringView(AttributeText(value)));
  stream.Write("\"");
}

void WriteAttribute(TextOutputStream& stream, std::string_view name, std::int64_t value)
{
  StartAttribute(stream, name);
  stream.WriteNumber(value);
  stream.Write("\"");
}

// The lines of one column, built in place: a song has many columns, and writing each piece
// through the stream separately costs more than the file write itself.
class ColumnText {
public:
  template <std::size_t N>
  void Add(const char (&literal)[N])
  {
    Add(std::string_view(literal, N - 1));
  }
  void Add(std::string_view text)
  {
    std::memcpy(data.data() + size, text.data(), text.size());
    size += text.size();
  }
  void Add(char c) { data[size++] = c; }
  void AddNumber(std::int32_t number)
  {
    size = static_cast<std::size_t>(std::to_chars(data.data() + size, data.data() + data.size(), number).ptr -
                                    data.data());
  }
  std::string_view View() const { return {data.data(), size}; }

private:
  // Room for the longest column: its start tag, a speed mark, six instrument lines, the end tag.
  std::array<char, 512> data;
  std::size_t size = 0;
};

// One element per instrument value, its notes in the order they were added; a mute mark's
// element is "x" and the key of the instrument it silences.
void WriteColumn(const Chord& chord, ColumnText& text)
{
  text.Add("  <chord volume=\"");
  text.AddNumber(chord.Volume);
  text.Add("\">\n");
  if (chord.Bookmark == -1) {
    text.Add("    <bookmark />\n");
  } else if (chord.Bookmark > 0) {
    text.Add("    <speedmark tempo=\"");
    text.AddNumber(chord.Bookmark);
    text.Add("\" />\n");
  }

  std::array<bool, Chord::MaxNotes> written{};
  const std::int32_t count = chord.NumberOfNotes();
  for (std::int32_t i = 0; i < count; ++i) {
    if (written[i])
      continue;
    const std::int32_t value = chord.Instrument(i);
    const std::string_view muted = value >= 0 ? "" : "x";
    const std::string_view key = GetInstName(value >= 0 ? value : static_cast<std::int32_t>(-1 - std::int64_t{value}));
    text.Add("    <");
    text.Add(muted);
    text.Add(key);
    text.Add('>');
    for (std::int32_t j = i; j < count; ++j) {
      if (chord.Instrument(j) != value)
        continue;
      written[j] = true;
      if (chord.SharpFlat(j) == 1)
        text.Add('+');
      else if (chord.SharpFlat(j) == -1)
        text.Add('-');
      const std::int32_t position = chord.NotePosition(j);
      text.Add(static_cast<char>(position < 8 ? 65 + position : 89 + position));
    }
    text.Add("</");
    text.Add(muted);
    text.Add(key);
    text.Add(">\n");
  }
  text.Add("  </chord>\n");
}

}

void SongFileWriter::WriteSong(TextOutputStream& stream, const TumboSong& song, const SongSoundFonts& soundFonts)
{
  stream.WriteLine("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>");
  stream.WriteLine();
  stream.Write("<QuavornSong");
  WriteAttribute(stream, "tempo", song.BeatsPerMinute);
  WriteAttribute(stream, "soundfont", soundFonts.SoundFont);
  WriteAttribute(stream, "measure", song.MeasureLength);
  stream.WriteLine(">");

  if (!soundFonts.Channels.empty()) {
    stream.WriteLine("  <channelconfig>");
    for (const SongSoundFonts::ChannelProgram& program : soundFonts.Channels) {
      stream.Write("    <channel");
      WriteAttribute(stream, "number", program.Channel);
      WriteAttribute(stream, "sfont", program.SoundFont);
      WriteAttribute(stream, "bank", program.Bank);
      WriteAttribute(stream, "preset", program.Preset);
      stream.WriteLine(" />");
    }
    stream.WriteLine("  </channelconfig>");
    stream.WriteLine();
  }

  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get()) {
    ColumnText text;
    WriteColumn(*chord, text);
    stream.Write(text.View());
  }
  stream.WriteLine("</QuavornSong>");
}

bool SongFileWriter::Save(const QString& path, const TumboSong& song, const SongSoundFonts& soundFonts, QString& reason)
{
  TextOutputStream stream(path);
  if (stream.Open()) {
    WriteSong(stream, song, soundFonts);
    if (stream.Commit())
      return true;
  }
  reason = stream.ErrorString();
  return false;
}
