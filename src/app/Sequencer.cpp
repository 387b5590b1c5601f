/*
 * The main window. It places the instrument bar, score view, toolbar and scroll bar at fixed
 * positions, wires their callbacks and the menu items to its own handlers, and owns the file
 * commands, the preview notes and playback. Edits from the score view change the current song's
 * chords and mark the file changed. SetFileHasChanged keeps mFileHasChanged, the modified mark and
 * the title in step. Commands that replace or leave the song first ask through SavingRequest, then
 * stop playback.
 */
#include "app/Sequencer.h"

#include "app/AboutWindow.h"
#include "app/CustomChannelEditor.h"
#include "app/MainMenu.h"
#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"
#include "app/TempoInput.h"
#include "model/TbcImport.h"
#include "synth/FluidSynthInterface.h"
#include "transport/SequencerNoteOutput.h"
#include "transport/TBPlayback.h"
#include "transport/TBScrollBar.h"
#include "transport/TBToolBar.h"
#include "view/SpriteBank.h"
#include "view/TBGraphics.h"
#include "view/TBInstrumentBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// What a click on the instrument bar sounds: the chosen instrument's middle staff position.
constexpr std::int32_t PreviewPosition = 7;
constexpr std::int32_t PreviewVolume = 15;

// The eraser's note at a staff position: the clicked position, else the one below, else the
// one above; -1 when none. shift is the row offset of the found note's anchor.
std::int32_t NoteToErase(const Chord& chord, std::int32_t position, int& shift)
{
  shift = 0;
  std::int32_t index = chord.NoteIndexAtPosition(position);
  // Example: a click at position 10 with no note there but one at 9 finds that note with shift 15.
  // Only when 9 is empty too is 11 tried, giving shift -15.
  if (index == -1) {
    index = chord.NoteIndexAtPosition(position - 1);
    shift = 15;
  }
  if (index == -1) {
    index = chord.NoteIndexAtPosition(position + 1);
    shift = -15;
  }
  return index;
}

}

// The window has no parent. Its flags give a title bar with system menu, minimise and close
// buttons, and no maximise button.
Sequencer::Sequencer(SongSlot& mySong, const SpriteBank& sprites, FluidSynthInterface& midiOutput,
                     SoundFontMenu& soundFonts, MainMenu* menuBar)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , MySong(mySong)
    , Sprites(sprites)
    , MidiOutput(midiOutput)
    , SoundFonts(soundFonts)
    , SongSoundFonts(midiOutput, soundFonts)
    , Preview(midiOutput)
    , OwnSheets(this)
    , TheMenuBar(menuBar)
{
  setWindowTitle(QStringLiteral("Quavorn"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(TheMenuBar);
  // The window keeps its size: the controls are laid out for exactly 960 by 540.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Controls come first: the handlers connected next, and Event_Open, use View and the menu items.
  CreateControls();
  AddMenuHandlers();
  // Registered with the slot, so replacing the song calls StopPlayback. The registration is kept
  // in StopBeforeReplace.
  StopBeforeReplace = MySong.AddReplaceListener([this] { StopPlayback(); });
  // Creates FileIO. No SetFileHasChanged may run before this, because that method reads
  // FileIO->GetFileName.
  Event_Open();
}

Sequencer::~Sequencer() = default;

void Sequencer::CreateControls()
{
  auto* content = new QWidget(this);
  // Together with SetFixedSize on the layout, this fixed content size sets the window's size, with
  // the menu bar added above it.
  content->setFixedSize(ContentWidth, ContentHeight);
  layout()->addWidget(content);

  Instruments = new TBInstrumentBar(Sprites, content);
  Instruments->setObjectName(QStringLiteral("InstrumentBar"));
  Instruments->setGeometry(0, 0, TBInstrumentBar::BarWidth, TBInstrumentBar::BarHeight);
  Instruments->InstrumentClicked = [this](std::int32_t instrument) { InstrumentBar_InstrumentClicked(instrument); };

  View = new TBGraphics(MySong, Sprites, content);
  View->setObjectName(QStringLiteral("MainDisplay"));
  View->setGeometry(0, TBInstrumentBar::BarHeight, TBGraphics::ViewWidth, TBGraphics::ViewHeight);
  View->MouseOverNoteChanged = [this](std::int32_t x, std::int32_t y, Picture& buffer, std::int32_t column,
                                      std::int32_t position) {
    return MainDisplay_MouseOverNoteChanged(x, y, buffer, column, position);
  };
  View->SetCurInstrumentToCursorPosition = [this](std::int32_t column, std::int32_t position, std::int32_t accidental) {
    return MainDisplay_SetCurInstrumentToCursorPosition(column, position, accidental);
  };
  View->DeleteNote = [this](bool anyInstrument, std::int32_t position, ChordRef chord) {
    MainDisplay_DeleteNote(anyInstrument, position, chord);
  };
  // A volume gesture changes what the song file holds.
  View->FileHasChanged = [this] { SetFileHasChanged(true); };
  View->AddBookmark = [this](ChordRef chord, bool speedMark) { MainDisplay_AddBookmark(chord, speedMark); };
  View->DeleteBookmark = [this](ChordRef chord) { MainDisplay_DeleteBookmark(chord); };

  ToolBar = new TBToolBar(MySong, content);
  ToolBar->setObjectName(QStringLiteral("BottomToolBar"));
  ToolBar->setGeometry(0, 427, TBToolBar::BarWidth, TBToolBar::BarHeight);
  ToolBar->PlayClicked = [this] { BottomToolBar_PlayClicked(); };
  ToolBar->StopClicked = [this] { BottomToolBar_StopClicked(); };
  ToolBar->ChangeMeasureLength = [this] { BottomToolBar_ChangeMeasureLength(); };
  ToolBar->ChangeTempo = [this](std::int32_t tempo) { BottomToolBar_ChangeTempo(tempo); };
  ToolBar->GetTempo = [this] { return BottomToolBar_GetTempo(); };
  ToolBar->AskTempo = [this](std::int32_t shown) { return AskTempo(shown); };
  ToolBar->ShowMessage = [this](const QString& text) { WindowSheets().ShowMessage(text); };

  ScrollBar = new TBScrollBar(MySong, *View, content);
  ScrollBar->setObjectName(QStringLiteral("BottomScrollBar"));
  ScrollBar->setGeometry(0, 497, TBScrollBar::BarWidth, TBScrollBar::BarHeight);
  // Deleting a mark from the bar changes what the song file holds.
  ScrollBar->FileHasChanged = [this] { SetFileHasChanged(true); };
}

void Sequencer::AddMenuHandlers()
{
  // The pointer-to-member is captured by value, so one lambda shape serves every listed item.
  const auto connectItem = [this](const char* name, void (Sequencer::*action)()) {
    connect(TheMenuBar->Item(QString::fromLatin1(name)), &QAction::triggered, this,
            [this, action] { (this->*action)(); });
  };
  connectItem("AddSoundFont", &Sequencer::AddSoundFont_Action);
  connectItem("AddBookmark", &Sequencer::AddBookmark_Action);
  connectItem("FileSave", &Sequencer::FileSave_Action);
  connectItem("SaveAs", &Sequencer::SaveAs_Action);
  connectItem("FileOpen", &Sequencer::FileOpen_Action);
  connectItem("AppleAbout", &Sequencer::AppleAbout_Action);
  connectItem("FileNew", &Sequencer::FileNew_Action);
  connectItem("FileImport", &Sequencer::FileImport_Action);
  connectItem("AddSpeedmark", &Sequencer::AddSpeedmark_Action);
  // Qt has already moved the mark; "Custom..." is marked only when the editor is done.
  connect(TheMenuBar->Item(QStringLiteral("CustomChannels")), &QAction::triggered, this, [this] {
    SoundFonts.RestoreChecks();
    CustomChannels_Action();
  });
  connect(TheMenuBar->Item(QStringLiteral("FileQuit")), &QAction::triggered, this, &QWidget::close);
  // Choosing a SoundFont changes what the song file names.
  connect(TheMenuBar->Menu(QStringLiteral("SoundFontMenu")), &QMenu::triggered, this, [this](QAction* action) {
    // Custom..., Add SoundFont and separators are not SFMenuItem, so they do not mark the file
    // changed here. Custom... does it through the editor's callback instead.
    if (qobject_cast<SFMenuItem*>(action))
      SetFileHasChanged(true);
  });
}

void Sequencer::Event_Open()
{
  // The Window callbacks call back into this window, so FileIO lives no longer than it does.
  FileIO =
      std::make_unique<FileInputOutput>(MySong, SongSoundFonts,
                                        FileInputOutput::Window{
                                            .WindowSheets = [this]() -> Sheets& { return WindowSheets(); },
                                            .FileHasChanged = [this] { return FileHasChanged(); },
                                            .SetFileHasChanged = [this](bool changed) { SetFileHasChanged(changed); },
                                            .EnableScoreView = [this](bool enabled) { View->setEnabled(enabled); },
                                            .ShowSong =
                                                [this] {
                                                  View->SetMeasureType();
                                                  Refresh();
                                                },
                                        });
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  MySong.Replace(std::move(song));
  // SFile is empty here, so the title becomes "Quavorn - Untitled[*]" without the modified mark.
  SetFileHasChanged(false);
  View->SetMeasureType();
}

void Sequencer::SetFileHasChanged(bool changed)
{
  mFileHasChanged = changed;
  setWindowModified(changed);
  // Qt shows a doubled "[*]" as the name's own "[*]", not as the modified mark.
  QString name = FileIO->GetFileName();
  // Example: a file "Mix[*].qvn" gives the title "Quavorn - Mix[*][*][*]", where only the last
  // "[*]" is the mark.
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(QStringLiteral("Quavorn - ") + name + QStringLiteral("[*]"));
}

void Sequencer::Refresh()
{
  Instruments->Refresh();
  View->Refresh();
  ToolBar->Refresh();
  ScrollBar->Refresh();
}

void Sequencer::SetSongIsPlaying(bool playing)
{
  SongIsPlayingPriv = playing;
  // The synthesizer's output is kept awake only while a song is playing.
  MidiOutput.HoldOutputAwake(playing);
  View->SetSongIsPlaying(playing);
  ToolBar->StartStop(playing);
  ToolBar->RefreshToolbar();
}

int Sequencer::EditMode() const
{
  return ToolBar->EditMode();
}

std::int32_t Sequencer::CurrentInstrument() const
{
  return Instruments->CurrentInstrument();
}

void Sequencer::StopPlayback()
{
  if (Playback)
    Playback->StopNow();
}

void Sequencer::BottomToolBar_PlayClicked()
{
  ToolBar->RefreshToolbar();
  // The callbacks let playback hold instruments on the bar and report play state back through
  // SetSongIsPlaying.
  const PlaybackTies ties{MySong,
                          *View,
                          Sprites,
                          *ToolBar,
                          [this](int instrument) { return Instruments->HoldInstrument(instrument); },
                          [this](bool playing) { SetSongIsPlaying(playing); }};
  // The old playback is destroyed before the new one is made, so at most one TBPlayback exists.
  Playback.reset();
  // Made at the first run, not with the window: the synthesizer may still be on its way.
  if (!PlaybackNotes)
    PlaybackNotes =
        std::make_unique<SequencerNoteOutput>(MidiOutput.Sequencer(), [this] { return MidiOutput.OutputLatencyMs(); });
  Playback = std::make_unique<TBPlayback>(ties, *PlaybackNotes);
  Playback->Run();
}

void Sequencer::BottomToolBar_StopClicked()
{
  if (Playback)
    Playback->StopThread();
}

std::int32_t Sequencer::AskTempo(std::int32_t shown)
{
  TempoInput sheet(this);
  sheet.EditField1->setText(QString::number(shown));
  sheet.EditField1->selectAll();
  return sheet.Ask();
}

void Sequencer::closeEvent(QCloseEvent* event)
{
  // The event is ignored first, so an early return keeps the window open. It is accepted only
  // after playback has stopped.
  event->ignore();
  if (SavingRequest(QStringLiteral("Close")))
    return;
  StopPlayback();
  event->accept();
  if (QuitApplication)
    QuitApplication();
}

void Sequencer::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  // On activation, only the instrument bar and score view are redrawn.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    Instruments->Refresh();
    View->Refresh();
  }
}

// Returns true when the caller must not go on. An unchanged song gives false. Save gives true only
// if the flag is still set afterwards, because the save failed or was cancelled. Don't Save gives
// false, and Cancel or any other answer gives true.
bool Sequencer::SavingRequest(const QString& title)
{
  if (!mFileHasChanged)
    return false;
  // The values 0, 1, 2 match the order of the buttons.
  enum Answer { Save, DontSave, Cancel };
  const int answer = WindowSheets().AskQuestion(
      title, QStringLiteral("You have changed the current song. Do you want to save it before closing?"),
      QStringLiteral("If you don't save, your changes will be lost."),
      {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")});
  if (answer == Save) {
    FileIO->Save();
    return mFileHasChanged;
  }
  return answer != DontSave;
}

void Sequencer::BottomToolBar_ChangeMeasureLength()
{
  SetFileHasChanged(true);
  View->SetMeasureType();
  View->RefreshAll();
  ToolBar->RefreshToolbar();
}

void Sequencer::BottomToolBar_ChangeTempo(std::int32_t tempo)
{
  // The tempo is written straight into the song; playback reads it from there.
  Song().BeatsPerMinute = tempo;
  SetFileHasChanged(true);
}

std::int32_t Sequencer::BottomToolBar_GetTempo()
{
  return Song().BeatsPerMinute;
}

void Sequencer::InstrumentBar_InstrumentClicked(std::int32_t instrument)
{
  // The instrument number is used as the channel.
  Preview.Play(instrument, PreviewPosition, 0, PreviewVolume);
}

bool Sequencer::MainDisplay_MouseOverNoteChanged(std::int32_t x, std::int32_t y, Picture& buffer, std::int32_t column,
                                                 std::int32_t position)
{
  // Mode 1 is the eraser: the shadow shows the note that a click would erase, found as in
  // NoteToErase.
  if (EditMode() == 1) {
    const Chord& chord = *Song().CurChords[static_cast<std::size_t>(column)];
    int shift = 0;
    const std::int32_t index = NoteToErase(chord, position, shift);
    if (index >= 0) {
      const std::int32_t value = chord.Instrument(index);
      // Notes placed in mode 2 are stored as -instrument-1. For example, -4 maps back to sprite 3.
      const SeqSprite& sprite = Sprites.SpriteBib.at(static_cast<std::size_t>(value >= 0 ? value : -value - 1));
      sprite.PaintShadow(buffer, x - 2 * sprite.Width(), y + shift - sprite.Height(), true);
    }
    return false;
  }
  const SeqSprite& sprite = Sprites.SpriteBib.at(static_cast<std::size_t>(CurrentInstrument()));
  sprite.PaintShadow(buffer, x - 2 * sprite.Width(), y - sprite.Height(), true);
  return true;
}

bool Sequencer::MainDisplay_SetCurInstrumentToCursorPosition(std::int32_t column, std::int32_t position,
                                                             std::int32_t accidental)
{
  Chord& chord = *Song().CurChords[static_cast<std::size_t>(column)];
  switch (EditMode()) {
  case 0: {
    const bool added = chord.AddNote(CurrentInstrument(), position, accidental);
    if (added)
      SetFileHasChanged(true);
    // A refused note sounds too: clicking a note plays it again.
    Preview.Play(CurrentInstrument(), position, accidental, chord.Volume);
    return added;
  }
  case 1: {
    int shift = 0;
    // Erasing finds the same note that the mouse-over shadow showed.
    const std::int32_t index = NoteToErase(chord, position, shift);
    if (index >= 0) {
      chord.DeleteNote(index);
      SetFileHasChanged(true);
    }
    return true;
  }
  case 2: {
    // Instrument 3 is stored as -4. Mode 2 notes therefore never share a code with a plain
    // instrument, instrument 0 included.
    const bool added = chord.AddNote(-CurrentInstrument() - 1, position, accidental);
    if (added)
      SetFileHasChanged(true);
    return added;
  }
  // Any other edit mode changes nothing.
  default: return false;
  }
}

void Sequencer::MainDisplay_DeleteNote(bool anyInstrument, std::int32_t position, const ChordRef& chord)
{
  // Scans from the last note down and removes only the first match. Unless anyInstrument is set,
  // it must be the current instrument's plain or mode 2 code.
  for (std::int32_t index = chord->NumberOfNotes() - 1; index >= 0; --index) {
    const std::int32_t value = chord->Instrument(index);
    if (chord->NotePosition(index) == position &&
        (anyInstrument || value == CurrentInstrument() || value == -CurrentInstrument() - 1)) {
      chord->DeleteNote(index);
      SetFileHasChanged(true);
      return;
    }
  }
}

void Sequencer::MainDisplay_AddBookmark(const ChordRef& chord, bool speedMark)
{
  AddABookmark(chord, speedMark);
}

void Sequencer::AddABookmark(const ChordRef& chord, bool speedMark)
{
  // -1 is a plain bookmark; a speed mark carries the entered tempo. Example: 120 gives mark 120,
  // while 9 adds nothing.
  std::int32_t mark = -1;
  if (speedMark) {
    TempoInput sheet(this);
    mark = sheet.Ask();
    if (mark < 10)
      return;
  }
  // The file is marked changed only when EditBookmark reports success.
  if (Song().EditBookmark(*chord, mark))
    MarksChanged();
}

void Sequencer::MainDisplay_DeleteBookmark(const ChordRef& chord)
{
  // Clearing an unmarked column may succeed without changing anything.
  const bool hadMark = chord->Bookmark != 0;
  // Example: clearing a chord whose Bookmark is 0 leaves the file unmarked even if the edit
  // succeeds.
  if (Song().EditBookmark(*chord, 0) && hadMark)
    MarksChanged();
}

void Sequencer::MarksChanged()
{
  // Marks show on both the scroll bar and the view, so both are redrawn.
  SetFileHasChanged(true);
  ScrollBar->Refresh();
  View->RefreshAll();
}

void Sequencer::FileNew_Action()
{
  if (SavingRequest(QStringLiteral("Create new song")))
    return;
  StopPlayback();
  // Forgotten before SetFileHasChanged, so the title reads "Untitled".
  FileIO->DiscardFile();
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  MySong.Replace(std::move(song));
  SetFileHasChanged(false);
  View->SetMeasureType();
  Refresh();
}

void Sequencer::FileOpen_Action()
{
  if (SavingRequest(QStringLiteral("Open another song")))
    return;
  // Playback stops before the dialog, so even a cancelled Open stops it.
  StopPlayback();
  FileIO->Open();
}

void Sequencer::FileImport_Action()
{
  if (SavingRequest(QStringLiteral("Import TBC file")))
    return;
  const QString file = WindowSheets().ChooseFileToOpen(
      QStringLiteral("Import TBC file"), FileType{QStringLiteral("All Files"), QString()}, FileIO->SongFolder());
  if (file.isEmpty())
    return;
  auto song = std::make_shared<TumboSong>();
  TbcImport importer;
  // The file is read into a fresh song. A bad file leaves the current song and its playback
  // untouched.
  if (!importer.ReadTBCFile(file, *song)) {
    WindowSheets().ShowMessage(QStringLiteral("This doesn't seem to be a valid TBC file."));
    return;
  }
  StopPlayback();
  MySong.Replace(std::move(song));
  // The imported song is not the open file's song: Save asks for a name.
  FileIO->DiscardFile();
  // The imported song exists in no song file yet, so it counts as changed.
  SetFileHasChanged(true);
  View->SetMeasureType();
  View->RefreshAll();
  Refresh();
}

void Sequencer::FileSave_Action()
{
  FileIO->Save();
}

void Sequencer::SaveAs_Action()
{
  FileIO->SaveAs();
}

void Sequencer::AppleAbout_Action()
{
  AboutWindow::Open();
}

void Sequencer::AddBookmark_Action()
{
  // A bookmark from the menu goes on the first of CurChords; a speed mark works the same way.
  AddABookmark(Song().CurChords[0], false);
}

void Sequencer::AddSpeedmark_Action()
{
  AddABookmark(Song().CurChords[0], true);
}

void Sequencer::CustomChannels_Action()
{
  // The song file keeps the channel programs.
  CustomChannelEditor::Open(*this, MidiOutput, SoundFonts, Sprites.SpriteBib, [this] { SetFileHasChanged(true); });
}

void Sequencer::AddSoundFont_Action()
{
  const QString title = QStringLiteral("Add SoundFont");
  const QString file = WindowSheets().ChooseFileToOpen(
      title, FileType{QStringLiteral("SoundFont v2"), QStringLiteral(".sf2")}, FileIO->SongFolder());
  if (file.isEmpty())
    return;
  const AddedSoundFont added = SoundFonts.AddSoundFont(file);
  // A failure is shown as a note; this handler never marks the file changed.
  if (!added.Succeeded())
    WindowSheets().ShowNote(title, added.Error, added.Explanation);
}
