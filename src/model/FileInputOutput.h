#pragma once

#include "model/SongSlot.h"
#include "model/SongSynthesizer.h"
#include "model/SongWindow.h"
#include "model/SoundFontMenuMarks.h"
#include "model/TumboSong.h"
#include "platform/TextOutputStream.h"
#include "platform/XmlEventReader.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The main window's song file: remembers it, names it for the title, carries out Open, Save and
// Save As, and reads a song file into a new song that replaces the current one only when the
// whole file is valid.
class FileInputOutput : public XmlEventReader {
public:
  // A successful open replaces the song in mySong.
  FileInputOutput(SongSlot& mySong, SongSynthesizer& midiOutput, SoundFontMenuMarks& menuMarks);

  virtual void SaveAs(SongWindow& window);
  virtual void Save(SongWindow& window);
  virtual void Open(SongWindow& window);
  // Does nothing for empty text or a file that does not exist.
  virtual void OpenFile(const QString& file, SongWindow& window);
  virtual QString GetFileName() const;
  virtual void DiscardFile();
  virtual void SetFile(const QString& file);

  // The window's song file; empty while the song is untitled.
  QString SFile;
  bool prsInChannelConfig = false;

protected:
  void Event_StartElement(QStringView name, const XmlAttributes& attributes) override;
  void Event_EndElement(QStringView name) override;
  void Event_Characters(QStringView text) override;
  void Event_EndDocument() override;

private:
  // prsCurInstrument while no instrument element is open, and GetInstValue of other names.
  static constexpr std::int32_t NoInstrument = -10000;

  struct ChannelProgram {
    std::int32_t channel;
    QString sfont;
    std::uint32_t bank;
    std::uint32_t preset;
  };

  void WriteSong(TextOutputStream& stream);
  // Writes the song through a stream that replaces the file only when complete; reports a failure.
  bool WriteFile(const QString& file, SongWindow& window);
  bool AskToReplace(const QString& file, SongWindow& window);
  static std::int32_t GetInstValue(QStringView name);
  void ParseError();
  void StartRoot(const XmlAttributes& attributes);
  void StartChord(const XmlAttributes& attributes);
  // The SoundFont choice and channel programs of a valid file, applied in document order.
  void ApplySoundFonts();

  SongSlot& MySong;
  SongSynthesizer& MidiOutput;
  SoundFontMenuMarks& MenuMarks;

  SongWindow* CurWindow = nullptr;
  bool prsInRoot = false;
  std::shared_ptr<TumboSong> NewSong;
  bool prsErrorOccured = false;
  Chord* prsCurChord = nullptr;
  bool prsInChord = false;
  std::int32_t prsCurInstrument = NoInstrument;
  // The sign read last in the open element's text, which comes in pieces; 0 for none.
  std::int32_t prsAccidental = 0;
  QString prsSoundFont;
  std::vector<ChannelProgram> prsChannels;
  QString prsPreviousFile;
  bool prsPreviousChanged = false;
};
