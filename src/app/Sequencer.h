#pragma once

#include "app/FileInputOutput.h"
#include "app/PreviewNotes.h"
#include "app/SongSoundFontSetting.h"
#include "common/SongConstants.h"
#include "model/SongSlot.h"
#include "platform/QtSheets.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class FluidSynthInterface;
class MainMenu;
class Picture;
class SequencerNoteOutput;
class SoundFontMenu;
class SpriteBank;
class TBGraphics;
class TBInstrumentBar;
class TBPlayback;
class TBScrollBar;
class TBToolBar;

// The main window: the instrument bar, the score view, the tool bar and the chord scroll bar
// under the menu bar. It handles every control event and menu command, asks before unsaved
// changes are lost, and shows the song's file name and modified mark in its title.
class Sequencer : public QWidget {
  Q_OBJECT
public:
  static constexpr int ContentWidth = 960;
  static constexpr int ContentHeight = 540;

  // Takes the menu bar; the SoundFonts menu is already filled.
  Sequencer(SongSlot& mySong, const SpriteBank& sprites, FluidSynthInterface& midiOutput, SoundFontMenu& soundFonts,
            MainMenu* menuBar);
  ~Sequencer() override;

  bool FileHasChanged() const { return mFileHasChanged; }
  // Also brings the title up to date with the song's file, even when the flag stays.
  void SetFileHasChanged(bool changed);
  // Redraws the whole window from the current song.
  void Refresh();
  Sheets& WindowSheets() { return *CurrentSheets; }
  // Questions and file dialogs go to these sheets from now on (tests answer them).
  void UseSheets(Sheets& sheets) { CurrentSheets = &sheets; }

  bool SongIsPlaying() const { return SongIsPlayingPriv; }
  // Passed on to the score view, which then leaves its drawing to the playback.
  void SetSongIsPlaying(bool playing);

  // The tool bar's edit mode: 0 place notes, 1 eraser, 2 mute marks.
  int EditMode() const;
  // The instrument bar's selection: the instrument that clicks on the staff place.
  std::int32_t CurrentInstrument() const;
  // Stops a running playback at once; also before the song is replaced or dropped.
  void StopPlayback();
  // The current run, if one was started.
  TBPlayback* SongPlayback() { return Playback.get(); }

  void BottomToolBar_PlayClicked();
  void BottomToolBar_StopClicked();
  void BottomToolBar_ChangeMeasureLength();
  void BottomToolBar_ChangeTempo(std::int32_t tempo);
  std::int32_t BottomToolBar_GetTempo();

  // The controls, found by these names too.
  TBInstrumentBar& InstrumentBar() { return *Instruments; }
  TBGraphics& ScoreView() { return *View; }
  TBToolBar& BottomToolBar() { return *ToolBar; }
  TBScrollBar& BottomScrollBar() { return *ScrollBar; }
  MainMenu& Menus() { return *TheMenuBar; }
  PreviewNotes& Previews() { return Preview; }

  // Made once, by the window's Open handler.
  std::unique_ptr<FileInputOutput> FileIO;
  // Raised when a close went through: the application then quits.
  std::function<void()> QuitApplication;

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CreateControls();
  void AddMenuHandlers();
  void Event_Open();
  // True when the pending action is to be abandoned.
  bool SavingRequest(const QString& title);
  TumboSong& Song() { return *MySong.Song(); }

  // Sounds the instrument a click on the bar chose.
  void InstrumentBar_InstrumentClicked(std::int32_t instrument);

  bool MainDisplay_MouseOverNoteChanged(std::int32_t x, std::int32_t y, Picture& buffer, std::int32_t column,
                                        std::int32_t position);
  bool MainDisplay_SetCurInstrumentToCursorPosition(std::int32_t column, std::int32_t position,
                                                    std::int32_t accidental);
  void MainDisplay_DeleteNote(bool anyInstrument, std::int32_t position, const ChordRef& chord);
  void MainDisplay_AddBookmark(const ChordRef& chord, bool speedMark);
  void MainDisplay_DeleteBookmark(const ChordRef& chord);
  void AddABookmark(const ChordRef& chord, bool speedMark);
  void MarksChanged();
  std::int32_t AskTempo(std::int32_t shown);

  void FileNew_Action();
  void FileOpen_Action();
  void FileImport_Action();
  void FileSave_Action();
  void SaveAs_Action();
  void AppleAbout_Action();
  void AddBookmark_Action();
  void AddSpeedmark_Action();
  void CustomChannels_Action();
  void AddSoundFont_Action();

  SongSlot& MySong;
  const SpriteBank& Sprites;
  FluidSynthInterface& MidiOutput;
  SoundFontMenu& SoundFonts;
  SongSoundFontSetting SongSoundFonts;
  PreviewNotes Preview;
  QtSheets OwnSheets;
  Sheets* CurrentSheets = &OwnSheets;

  MainMenu* TheMenuBar;
  TBInstrumentBar* Instruments = nullptr;
  TBGraphics* View = nullptr;
  TBToolBar* ToolBar = nullptr;
  TBScrollBar* ScrollBar = nullptr;
  // Before the run, which releases its keys through it when it goes.
  std::unique_ptr<SequencerNoteOutput> PlaybackNotes;
  std::unique_ptr<TBPlayback> Playback;
  // Whatever replaces the song, the run that walks it ends first; unregisters with the window.
  SongSlot::ListenerHandle StopBeforeReplace;

  bool mFileHasChanged = false;
  bool SongIsPlayingPriv = false;
};
