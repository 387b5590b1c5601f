#pragma once

#include <QString>

#include <functional>

class Sheets;
class SongSlot;
class SongSoundFontSetting;

// The main window's song file: remembers it, names it for the title and carries out Open, Save
// and Save As through the window's dialogs. A song that was read whole replaces the current
// one, with its SoundFont choice; any other file changes nothing but the report.
class FileInputOutput {
public:
  // What the file commands use of the window they serve.
  struct Window {
    // Where questions, reports and file dialogs go.
    std::function<Sheets&()> WindowSheets;
    std::function<bool()> FileHasChanged;
    // Also brings the title up to date with GetFileName.
    std::function<void(bool)> SetFileHasChanged;
    // The score view takes no input while a file is read.
    std::function<void(bool)> EnableScoreView;
    // Shows the current song afresh: its measure background and every control.
    std::function<void()> ShowSong;
  };

  FileInputOutput(SongSlot& mySong, SongSoundFontSetting& soundFonts, Window window);
  virtual ~FileInputOutput() = default;

  virtual void SaveAs();
  virtual void Save();
  virtual void Open();
  // Does nothing for empty text, a file that does not exist or a folder.
  virtual void OpenFile(const QString& file);
  virtual QString GetFileName() const;
  virtual void DiscardFile();
  virtual void SetFile(const QString& file);
  // The song file's folder, where the file dialogs open; empty while the song is untitled.
  QString SongFolder() const;

  // The window's song file; empty while the song is untitled.
  QString SFile;

private:
  // Writes the song, its SoundFont choice included; reports a failure.
  bool WriteFile(const QString& file);
  bool AskToReplace(const QString& file);

  SongSlot& MySong;
  SongSoundFontSetting& SoundFonts;
  Window TheWindow;
};
