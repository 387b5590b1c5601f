#pragma once

#include "model/SongSoundFonts.h"
#include "model/TumboSong.h"
#include "platform/XmlEventReader.h"

#include <QString>

#include <cstdint>
#include <memory>

// Reads a song file into a new song and the SoundFont choice it names. Nothing outside the
// reader changes: the caller decides what to do with a song that was read whole.
class SongFileReader : public XmlEventReader {
public:
  enum class Failure { None, NotValid, Unreadable };

  struct Result {
    Failure Failed = Failure::None;
    // Where the file first broke the format (NotValid).
    std::int64_t Line = 0;
    std::int64_t Column = 0;
    // The system's reason (Unreadable).
    QString Reason;
    // The song of a file read whole, shown from its first column; null otherwise.
    std::shared_ptr<TumboSong> Song;
    SongSoundFonts SoundFonts;
  };

  Result Read(const QString& path);

protected:
  void Event_StartElement(QStringView name, const XmlAttributes& attributes) override;
  void Event_EndElement(QStringView name) override;
  void Event_Characters(QStringView text) override;
  void Event_EndDocument() override;

private:
  void ParseError();
  void StartRoot(const XmlAttributes& attributes);
  void StartChord(const XmlAttributes& attributes);

  Result Outcome;
  std::shared_ptr<TumboSong> NewSong;
  bool prsInRoot = false;
  bool prsErrorOccured = false;
  bool prsInChord = false;
  bool prsInChannelConfig = false;
  Chord* prsCurChord = nullptr;
  // The instrument value of the open instrument element; NoInstrument while none is open.
  std::int32_t prsCurInstrument = 0;
  // The sign read last in the open element's text, which comes in pieces; 0 for none.
  std::int32_t prsAccidental = 0;
};
