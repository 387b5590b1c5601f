/*
 * Saves the song as XML and reads a song file back through the XML event reader's handlers. Saving
 * walks the column chain from FirstChord, builds each column's text in a fixed buffer and writes
 * it through a stream that is committed at the end. OpenFile records the current file and changed
 * flag, disables the score view and resets the parse state; the element and text handlers then
 * fill NewSong. Event_EndDocument either applies the file's SoundFonts and puts NewSong in the
 * song slot, or restores the recorded file and flag. Once ParseError has set prsErrorOccured,
 * every later handler returns at once.
 */
#include "model/FileInputOutput.h"

#include "common/SongConstants.h"
#include "model/QuavornFileTypes.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

// Index n is the element name of instrument n, so this order fixes the numbers files are read
// into: tumbo is 0 and ghost is 18.
constexpr std::array<std::string_view, SongConstants::Instruments> InstrumentKeys = {
    "tumbo", "fennic", "dorli", "star", "flower", "pocketo", "dog",   "cat",    "pig",  "swan",
    "face",  "plane",  "boat",  "car",  "heart",  "coin",    "plant", "maskel", "ghost"};

// The element name of an instrument number; empty for any other number.
std::string_view GetInstName(std::int32_t instrument)
{
  if (instrument < 0 || instrument >= static_cast<std::int32_t>(InstrumentKeys.size()))
    return {};
  return InstrumentKeys[instrument];
}

using SongConstants::MaxTempo;

// The characters XML 1.0 allows: tab, line feed, carriage return, and ranges that leave out the
// other controls, the surrogates, U+FFFE and U+FFFF.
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
  // The fast path passes only U+0020 to U+D7FF minus the five markup characters; tabs, line
  // breaks, surrogates and anything higher go through AttributeText. Example: "Piano & Strings"
  // fails on the ampersand and is written as Piano &amp; Strings.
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
  // N - 1 leaves out the literal's terminating null, so Add("ab") appends two characters.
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
    // to_chars writes the digits after the current end and returns one past the last, whose offset
    // from the start is the new size: size 17 and number 12 give size 19.
    size = static_cast<std::size_t>(std::to_chars(data.data() + size, data.data() + data.size(), number).ptr - data.data());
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

  // Marks notes already written under an earlier note of the same instrument value, so each value
  // gets exactly one element holding all its notes.
  std::array<bool, Chord::MaxNotes> written{};
  const std::int32_t count = chord.NumberOfNotes();
  for (std::int32_t i = 0; i < count; ++i) {
    if (written[i])
      continue;
    // Example: instrument 0 at position 0, instrument 2 at position 1, then instrument 0 at
    // position 9 with accidental 1 give <tumbo>A+b</tumbo> and then <dorli>B</dorli>.
    const std::int32_t value = chord.Instrument(i);
    const std::string_view muted = value >= 0 ? "" : "x";
    const std::string_view key =
        GetInstName(value >= 0 ? value : static_cast<std::int32_t>(-1 - std::int64_t{value}));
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
      // Positions 0 to 7 become A to H, and 8 to 16 become a to i: position 9 is 89 + 9 = 98, the
      // letter b.
      text.Add(static_cast<char>(position < 8 ? 65 + position : 89 + position));
    }
    text.Add("</");
    text.Add(muted);
    text.Add(key);
    text.Add(">\n");
  }
  text.Add("  </chord>\n");
}

// A name cut to a length that fits a message box, marked where it was cut.
QString Shortened(const QString& name)
{
  constexpr qsizetype MaxLength = 40;
  if (name.size() <= MaxLength)
    return name;
  // Example: a 41-character name keeps its first 39 characters plus the ellipsis, 40 in all; a
  // high surrogate left at the cut is dropped as well, so a pair is never split.
  QString start = name.first(MaxLength - 1);
  if (start.back().isHighSurrogate())
    start.chop(1);
  return start + u'…';
}

// One message for all the SoundFonts a song names that are not loaded: a few of them by name,
// so that a file naming thousands still gives one short box.
QString MissingSoundFontsMessage(const QStringList& missing)
{
  constexpr qsizetype NamesShown = 3;
  if (missing.size() == 1)
    return QStringLiteral("Soundfont %1 could not be found.").arg(Shortened(missing.front()));
  QStringList names;
  for (const QString& name : missing.first(std::min(missing.size(), NamesShown)))
    names.append(Shortened(name));
  // Example: two names give "Soundfonts A and B", with B taken off the list as the last; five
  // names give the first three joined by commas and then "2 more".
  const QString last = missing.size() > NamesShown ? QStringLiteral("%1 more").arg(missing.size() - NamesShown)
                                                   : names.takeLast();
  return QStringLiteral("Soundfonts %1 and %2 could not be found.").arg(names.join(QStringLiteral(", ")), last);
}

bool EndsInSongExtension(const QString& name)
{
  // Ignores case, so Song.QVN counts; a name of four characters or fewer is compared whole.
  return name.right(4).toUpper() == u".QVN";
}

}

FileInputOutput::FileInputOutput(SongSlot& mySong, SongSynthesizer& midiOutput,
                                 SoundFontMenuMarks& menuMarks)
    : MySong(mySong), MidiOutput(midiOutput), MenuMarks(menuMarks)
{
}

// Strips a leading x as the mute mark and looks the rest up in InstrumentKeys: xtumbo gives -1 - 0
// = -1, dog gives 6, and a lone x or an unknown key gives NoInstrument.
std::int32_t FileInputOutput::GetInstValue(QStringView name)
{
  const bool muted = name.startsWith(u'x');
  const QStringView key = muted ? name.sliced(1) : name;
  const auto found = std::find_if(InstrumentKeys.begin(), InstrumentKeys.end(), [key](std::string_view candidate) {
    return QLatin1String(candidate.data(), static_cast<qsizetype>(candidate.size())) == key;
  });
  if (found == InstrumentKeys.end())
    return NoInstrument;
  const auto number = static_cast<std::int32_t>(found - InstrumentKeys.begin());
  return muted ? -1 - number : number;
}

void FileInputOutput::WriteSong(TextOutputStream& stream)
{
  const TumboSong& song = *MySong.Song();
  stream.WriteLine("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>");
  stream.WriteLine();
  stream.Write("<QuavornSong");
  WriteAttribute(stream, "tempo", song.BeatsPerMinute);
  WriteAttribute(stream, "soundfont", MidiOutput.GetLoadedSoundFont());
  WriteAttribute(stream, "measure", song.MeasureLength);
  stream.WriteLine(">");

  // Channel programs are written only while the channels are set up one by one; the id that
  // GetProgram fills is not saved, because reading looks each SoundFont up by its name.
  if (MidiOutput.IsCustomizedSoundFont()) {
    stream.WriteLine("  <channelconfig>");
    for (std::int32_t channel = 0; channel < SongConstants::Instruments; ++channel) {
      stream.Write("    <channel");
      WriteAttribute(stream, "number", channel);
      WriteAttribute(stream, "sfont", MidiOutput.GetChannelSFont(channel));
      std::uint32_t id = 0;
      std::uint32_t bank = 0;
      std::uint32_t preset = 0;
      MidiOutput.GetProgram(channel, id, bank, preset);
      WriteAttribute(stream, "bank", bank);
      WriteAttribute(stream, "preset", preset);
      stream.WriteLine(" />");
    }
    stream.WriteLine("  </channelconfig>");
    stream.WriteLine();
  }

  // A fresh ColumnText for each column, so each one starts at size 0; the raw pointers leave the
  // chain's ownership untouched.
  for (const Chord* chord = song.FirstChord.get(); chord; chord = chord->NextChord.get()) {
    ColumnText text;
    WriteColumn(*chord, text);
    stream.Write(text.View());
  }
  stream.WriteLine("</QuavornSong>");
}

bool FileInputOutput::WriteFile(const QString& file, SongWindow& window)
{
  TextOutputStream stream(file);
  // A failed open, write or commit all end in the same error box; true comes only after Commit
  // succeeds, and callers change SFile and the changed flag only then.
  if (stream.Open()) {
    WriteSong(stream);
    if (stream.Commit())
      return true;
  }
  window.WindowSheets().ShowError(
      QStringLiteral("Save"), QStringLiteral("The song could not be saved."),
      QStringLiteral("Quavorn could not write \"%1\": %2. The file on disk was left as it was.")
          .arg(QDir::toNativeSeparators(file), stream.ErrorString()));
  return false;
}

bool FileInputOutput::AskToReplace(const QString& file, SongWindow& window)
{
  const QFileInfo info(file);
  const int answer = window.WindowSheets().AskQuestion(
      QStringLiteral("Save As"), QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(info.fileName()),
      QStringLiteral("A file with this name already exists in \"%1\". Replacing it overwrites what it holds.")
          .arg(QDir::toNativeSeparators(info.absolutePath())),
      {QStringLiteral("Replace"), QStringLiteral("Cancel")});
  // 0 is the first button, Replace; any other answer counts as Cancel.
  return answer == 0;
}

void FileInputOutput::Save(SongWindow& window)
{
  if (SFile.isEmpty()) {
    SaveAs(window);
    return;
  }
  if (WriteFile(SFile, window))
    window.SetFileHasChanged(false);
}

void FileInputOutput::SaveAs(SongWindow& window)
{
  QString file = window.WindowSheets().ChooseFileToSave(QuavornFileTypes::TextXML(), QStringLiteral("MySong.qvn"));
  // A cancelled dialog keeps the song's file.
  if (file.isEmpty())
    return;
  // Example: choosing Tune saves Tune.qvn, and if that file exists the user is asked, because the
  // dialog confirmed replacing only Tune.
  if (!EndsInSongExtension(QFileInfo(file).fileName())) {
    file += QStringLiteral(".qvn");
    // The dialog asked only about the name that was chosen.
    if (QFileInfo::exists(file) && !AskToReplace(file, window))
      return;
  }
  if (!WriteFile(file, window))
    return;
  // The new name is kept only after a successful write, so a failed Save As leaves the song under
  // its old file.
  SFile = file;
  window.SetFileHasChanged(false);
}

QString FileInputOutput::GetFileName() const
{
  if (SFile.isEmpty())
    return QStringLiteral("Untitled");
  const QString name = QFileInfo(SFile).fileName();
  return EndsInSongExtension(name) ? name.chopped(4) : name;
}

void FileInputOutput::DiscardFile()
{
  SFile.clear();
}

void FileInputOutput::SetFile(const QString& file)
{
  SFile = file;
}

void FileInputOutput::Open(SongWindow& window)
{
  OpenFile(window.WindowSheets().ChooseFileToOpen(QuavornFileTypes::TextXML()), window);
}

void FileInputOutput::OpenFile(const QString& file, SongWindow& window)
{
  // Checked before any state changes, so a cancelled Open dialog leaves the song, the file name
  // and the window as they were.
  if (file.isEmpty() || !QFileInfo(file).isFile())
    return;
  prsPreviousFile = SFile;
  prsPreviousChanged = window.FileHasChanged();
  // Set before parsing so that a read-error message names the file being opened; Event_EndDocument
  // puts back the two recorded values if the file is refused.
  SFile = file;
  CurWindow = &window;
  window.MainDisplay().SetEnabled(false);
  // Every parse field is reset because one object reads many files over its life, and a refused
  // file can leave any of them set.
  NewSong = std::make_shared<TumboSong>();
  prsErrorOccured = false;
  prsInRoot = false;
  prsInChord = false;
  prsInChannelConfig = false;
  prsCurChord = nullptr;
  prsCurInstrument = NoInstrument;
  prsAccidental = 0;
  prsSoundFont.clear();
  prsChannels.clear();
  Parse(file);
}

void FileInputOutput::ParseError()
{
  CurWindow->WindowSheets().ShowError(QStringLiteral("Open"), QStringLiteral("This is not a valid Quavorn Song file."),
                                      QStringLiteral("An error occured at line %1, column %2")
                                          .arg(CurrentLine())
                                          .arg(CurrentColumn()));
  // Only the first error is shown: the flag makes every later handler return, so a bad file gives
  // one message with the reader's position.
  prsErrorOccured = true;
}

void FileInputOutput::StartRoot(const XmlAttributes& attributes)
{
  prsInRoot = true;
  const std::int32_t tempo = NumberText::LeadingInt32(attributes.Value(u"tempo"));
  // Example: tempo 0 gives 300 and 12000 gives 9999; a measure of 7 gives 4.
  NewSong->BeatsPerMinute = tempo < 1 ? SongConstants::DefaultTempo : std::min(tempo, MaxTempo);
  prsSoundFont = attributes.Value(u"soundfont");
  const std::int32_t measure = NumberText::LeadingInt32(attributes.Value(u"measure"));
  NewSong->MeasureLength = measure < 1 || measure > 6 ? SongConstants::DefaultMeasureLength : measure;
}

void FileInputOutput::StartChord(const XmlAttributes& attributes)
{
  prsInChord = true;
  if (!NewSong->FirstChord) {
    NewSong->FirstChord = std::make_shared<Chord>(0);
    NewSong->LastChord = NewSong->FirstChord;
  } else {
    NewSong->AppendChord();
  }
  // Whichever branch ran, LastChord is the column that the following marks and notes go into.
  prsCurChord = NewSong->LastChord.get();
  const std::int32_t volume = NumberText::LeadingInt32(attributes.Value(u"volume"));
  // Only a volume of 0 is replaced by the default of 8; any other value is kept as read.
  prsCurChord->Volume = volume == 0 ? SongConstants::DefaultVolume : volume;
}

void FileInputOutput::Event_StartElement(QStringView name, const XmlAttributes& attributes)
{
  // A sign never carries across a tag, because any element start or end drops it.
  prsAccidental = 0;
  if (prsErrorOccured)
    return;
  // The reader's own error is checked on each event, so malformed XML is reported by the first
  // handler that sees it.
  if (ErrorCode() != 0) {
    ParseError();
    return;
  }
  // The root opens once; a chord only inside the root, outside another chord and outside the
  // channel list; marks only inside a chord and outside an instrument element; a channel only
  // inside the channel list; any other name must be an instrument element directly inside a chord.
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
    if (!prsInChannelConfig)
      ParseError();
    else
      prsChannels.push_back({NumberText::LeadingInt32(attributes.Value(u"number")), attributes.Value(u"sfont"),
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

void FileInputOutput::Event_EndElement(QStringView name)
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
    // An end tag must match the open instrument by value, so </dog> closing <xdog> is an error;
    // ends of marks and channels change no state.
    const std::int32_t value = GetInstValue(name);
    if (value == NoInstrument || value != prsCurInstrument)
      ParseError();
    else
      prsCurInstrument = NoInstrument;
  }
}

void FileInputOutput::Event_Characters(QStringView text)
{
  if (prsErrorOccured)
    return;
  if (ErrorCode() != 0) {
    ParseError();
    return;
  }
  // Whitespace-only text, such as the line breaks between elements, is ignored everywhere; any
  // other text must be inside an instrument element.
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
      // Letters map back the way WriteColumn wrote them: A is 65 - 65 = 0 and b is 98 - 89 = 9.
      const std::int32_t position = c < 97 ? c - 65 : c - 89;
      if (position < 0 || position > 16) {
        ParseError();
        return;
      }
      // A note that AddNote refuses, a seventh one or a repeat of the instrument at a position, is
      // left out without an error.
      prsCurChord->AddNote(prsCurInstrument, position, prsAccidental);
      prsAccidental = 0;
    }
    // Whitespace between notes is skipped, so "A + b" reads as A followed by a raised b.
    rest = rest.sliced(1).trimmed();
  }
}

void FileInputOutput::ApplySoundFonts()
{
  // The marks are cleared first; if no loaded SoundFont has the file's name, none is checked and
  // no SoundFont is selected here.
  MenuMarks.DisableAllMenuItems();
  if (prsSoundFont == QLatin1String(SongConstants::CustomSoundFont)) {
    MenuMarks.CheckCustomChannels();
    MidiOutput.SetCustomizedSoundFont(true);
  } else {
    const std::int32_t last = MidiOutput.GetSoundFontUBound();
    for (std::int32_t index = 0; index <= last; ++index) {
      if (MidiOutput.GetSoundFontName(index, false) == prsSoundFont) {
        MidiOutput.SelectSoundFont(MidiOutput.GetSoundFontID(index));
        MenuMarks.CheckSoundFontItem(index);
        break;
      }
    }
  }
  // Each missing SoundFont named once, however many channels name it.
  QStringList missing;
  // The set answers whether a name was already reported, and the list keeps the order in which
  // names were first met.
  QSet<QString> reported;
  for (const ChannelProgram& program : prsChannels) {
    const std::int32_t index = MidiOutput.GetSoundFontByName(program.sfont);
    if (index == -1) {
      if (!reported.contains(program.sfont)) {
        reported.insert(program.sfont);
        missing.append(program.sfont);
      }
      continue;
    }
    MidiOutput.SetProgram(program.channel, static_cast<std::uint32_t>(MidiOutput.GetSoundFontID(index)), program.bank,
                          program.preset);
  }
  if (!missing.isEmpty())
    CurWindow->WindowSheets().ShowMessage(MissingSoundFontsMessage(missing));
}

void FileInputOutput::Event_EndDocument()
{
  // A file that could not be read is not called invalid: the user is told why it failed.
  if (!ReadError().isEmpty() && !prsErrorOccured) {
    CurWindow->WindowSheets().ShowError(QStringLiteral("Open"), QStringLiteral("The song file could not be read."),
                                        QStringLiteral("Quavorn could not read \"%1\": %2.")
                                            .arg(QDir::toNativeSeparators(SFile), ReadError()));
    prsErrorOccured = true;
  }
  if (ErrorCode() != 0 && !prsErrorOccured)
    ParseError();
  // A song needs at least one column.
  if (!prsErrorOccured && !NewSong->FirstChord)
    ParseError();
  SongWindow& window = *CurWindow;
  // The current song is replaced only here, after every check has passed; a refused file is
  // dropped, and the window's file and changed flag return to what OpenFile recorded.
  if (!prsErrorOccured) {
    ApplySoundFonts();
    NewSong->SetCurrentFirstChord(0);
    MySong.Replace(std::move(NewSong));
    window.SetFileHasChanged(false);
  } else {
    SFile = prsPreviousFile;
    window.SetFileHasChanged(prsPreviousChanged);
  }
  NewSong.reset();
  prsCurChord = nullptr;
  prsChannels.clear();
  // Rebuilt and re-enabled in either case, because OpenFile disabled the view before reading.
  window.MainDisplay().SetMeasureType();
  window.MainDisplay().SetEnabled(true);
  window.Refresh();
}
