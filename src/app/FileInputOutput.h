#pragma once

#include <QString>

class Sequencer;
class SongSlot;
class SongSoundFontSetting;

// The main window's song file: remembers it, names it for the title and carries out Open, Save
// and Save As through the window's dialogs. A song that was read whole replaces the current
// one, with its SoundFont choice; any other file changes nothing but the report.
class FileInputOutput {
public:
  FileInputOutput(SongSlot& mySong, SongSoundFontSetting& soundFonts);
  virtual ~FileInputOutput() = default;

  virtual void SaveAs(Sequencer& window);
  virtual void Save(Sequencer& window);
  virtual void Open(Sequencer& window);
  // Does nothing for empty text, a file that does not exist or a folder.
  virtual void OpenFile(const QString& file, Sequencer& window);
  virtual QString GetFileName() const;
  virtual void DiscardFile();
  virtual void SetFile(const QString& file);
  // The song file's folder, where the file dialogs open; empty while the song is untitled.
  QString SongFolder() const;

  // The window's song file; empty while the song is untitled.
  QString SFile;

private:
  // Writes the song, its SoundFont choice included; reports a failure.
  bool WriteFile(const QString& file, Sequencer& window);
  bool AskToReplace(const QString& file, Sequencer& window);

  SongSlot& MySong;
  SongSoundFontSetting& SoundFonts;
};
