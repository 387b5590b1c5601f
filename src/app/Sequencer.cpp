#include "app/Sequencer.h"

#include "app/AboutWindow.h"
#include "app/CustomChannelEditor.h"
#include "app/MainMenu.h"
#include "app/PlainCanvas.h"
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

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr Color BarColour = 0xB8D6CF;
constexpr Color White = 0xFFFFFF;

// The eraser's note at a staff position: the clicked position, else the one below, else the
// one above; -1 when none. shift is the row offset of the found note's anchor.
std::int32_t NoteToErase(const Chord& chord, std::int32_t position, int& shift)
{
  shift = 0;
  std::int32_t index = chord.NoteIndexAtPosition(position);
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

template <typename Body>
auto Sequencer::Guarded(Body body)
{
  using Result = decltype(body());
  try {
    return body();
  } catch (const std::exception& error) {
    WindowSheets().ShowError(QStringLiteral("Quavorn"), QStringLiteral("Something went wrong."),
                             QString::fromLocal8Bit(error.what()));
  }
  return Result();
}

Sequencer::Sequencer(SongSlot& mySong, const SpriteBank& sprites, FluidSynthInterface& midiOutput,
                     SoundFontMenu& soundFonts, MainMenu* menuBar)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , MySong(mySong)
    , Sprites(sprites)
    , MidiOutput(midiOutput)
    , SoundFonts(soundFonts)
    , Synthesizer(midiOutput)
    , MenuChecks(soundFonts)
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
  CreateControls();
  AddMenuHandlers();
  // Whatever replaces the song, the run that walks it ends first.
  MySong.AddReplaceListener([this] { StopPlayback(); });
  Event_Open();
}

Sequencer::~Sequencer() = default;

void Sequencer::CreateControls()
{
  auto* content = new QWidget(this);
  content->setFixedSize(ContentWidth, ContentHeight);
  layout()->addWidget(content);

  InstrumentBarCanvas = new PlainCanvas(content);
  InstrumentBarCanvas->setObjectName(QStringLiteral("InstrumentBar"));
  InstrumentBarCanvas->setGeometry(0, 0, ContentWidth, 50);
  InstrumentBarCanvas->PaintEvent = [this](PlainCanvas& g) { Guarded([&] { InstrumentBar_Paint(g); }); };
  InstrumentBarCanvas->MouseDownEvent = [this](int x, int y) {
    return Guarded([&] { return InstrumentBar_MouseDown(x, y); });
  };

  View = new TBGraphics(MySong, Sprites, content);
  View->setObjectName(QStringLiteral("MainDisplay"));
  View->setGeometry(0, 50, TBGraphics::ViewWidth, TBGraphics::ViewHeight);
  View->MouseOverNoteChanged = [this](std::int32_t x, std::int32_t y, Picture& buffer, std::int32_t column,
                                      std::int32_t position) {
    return Guarded([&] { return MainDisplay_MouseOverNoteChanged(x, y, buffer, column, position); });
  };
  View->SetCurInstrumentToCursorPosition = [this](std::int32_t column, std::int32_t position, std::int32_t accidental) {
    return Guarded([&] { return MainDisplay_SetCurInstrumentToCursorPosition(column, position, accidental); });
  };
  View->DeleteNote = [this](bool anyInstrument, std::int32_t position, ChordRef chord) {
    Guarded([&] { MainDisplay_DeleteNote(anyInstrument, position, chord); });
  };
  // A volume gesture changes what the song file holds.
  View->FileHasChanged = [this] { Guarded([&] { SetFileHasChanged(true); }); };
  View->AddBookmark = [this](ChordRef chord, bool speedMark) {
    Guarded([&] { MainDisplay_AddBookmark(chord, speedMark); });
  };
  View->DeleteBookmark = [this](ChordRef chord) { Guarded([&] { MainDisplay_DeleteBookmark(chord); }); };
  DisplayAdapter = std::make_unique<ScoreViewDisplay>(*View);

  ToolBar = new TBToolBar(MySong, content);
  ToolBar->setObjectName(QStringLiteral("BottomToolBar"));
  ToolBar->setGeometry(0, 427, TBToolBar::BarWidth, TBToolBar::BarHeight);
  ToolBar->PlayClicked = [this] { Guarded([&] { BottomToolBar_PlayClicked(); }); };
  ToolBar->StopClicked = [this] { Guarded([&] { BottomToolBar_StopClicked(); }); };
  ToolBar->ChangeMeasureLength = [this] { Guarded([&] { BottomToolBar_ChangeMeasureLength(); }); };
  ToolBar->ChangeTempo = [this](std::int32_t tempo) { Guarded([&] { BottomToolBar_ChangeTempo(tempo); }); };
  ToolBar->GetTempo = [this] { return Guarded([&] { return BottomToolBar_GetTempo(); }); };
  ToolBar->AskTempo = [this](std::int32_t shown) { return Guarded([&] { return AskTempo(shown); }); };
  ToolBar->ShowMessage = [this](const QString& text) { Guarded([&] { WindowSheets().ShowMessage(text); }); };

  ScrollBar = new TBScrollBar(MySong, *View, content);
  ScrollBar->setObjectName(QStringLiteral("BottomScrollBar"));
  ScrollBar->setGeometry(0, 497, TBScrollBar::BarWidth, TBScrollBar::BarHeight);
  // Deleting a mark from the bar changes what the song file holds.
  ScrollBar->FileHasChanged = [this] { Guarded([&] { SetFileHasChanged(true); }); };
}

void Sequencer::AddMenuHandlers()
{
  const auto connectItem = [this](const char* name, void (Sequencer::*action)()) {
    connect(TheMenuBar->Item(QString::fromLatin1(name)), &QAction::triggered, this,
            [this, action] { Guarded([&] { (this->*action)(); }); });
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
  // Qt has already toggled the mark; "Custom..." is marked only when the editor is done.
  QAction* custom = TheMenuBar->Item(QStringLiteral("CustomChannels"));
  connect(custom, &QAction::triggered, this, [this, custom](bool checked) {
    custom->setChecked(!checked);
    Guarded([&] { CustomChannels_Action(); });
  });
  connect(TheMenuBar->Item(QStringLiteral("FileQuit")), &QAction::triggered, this, &QWidget::close);
  // Choosing a SoundFont changes what the song file names.
  connect(TheMenuBar->Menu(QStringLiteral("SoundFontMenu")), &QMenu::triggered, this, [this](QAction* action) {
    if (qobject_cast<SFMenuItem*>(action))
      Guarded([&] { SetFileHasChanged(true); });
  });
}

void Sequencer::Event_Open()
{
  FileIO = std::make_unique<FileInputOutput>(MySong, Synthesizer, MenuChecks);
  auto song = std::make_shared<TumboSong>();
  song->CreateNewSong();
  MySong.Replace(std::move(song));
  SetFileHasChanged(false);
  View->SetMeasureType();
}

void Sequencer::SetFileHasChanged(bool changed)
{
  mFileHasChanged = changed;
  setWindowModified(changed);
  setWindowTitle(QStringLiteral("Quavorn - ") + FileIO->GetFileName() + QStringLiteral("[*]"));
}

void Sequencer::Refresh()
{
  InstrumentBarCanvas->Refresh();
  View->Refresh();
  ToolBar->Refresh();
  ScrollBar->Refresh();
}

void Sequencer::SetSongIsPlaying(bool playing)
{
  SongIsPlayingPriv = playing;
  View->SongIsPlaying = playing;
  ToolBar->SongIsPlaying = playing;
  ToolBar->RefreshToolbar();
}

int Sequencer::EditMode() const
{
  return ToolBar->EditMode;
}

void Sequencer::StopPlayback()
{
  if (Playback)
    Playback->StopNow();
}

void Sequencer::BottomToolBar_PlayClicked()
{
  ToolBar->RefreshToolbar();
  const PlaybackTies ties{MySong,
                          *View,
                          Sprites,
                          *ToolBar,
                          [this](int instrument) { return HoldInstrument[static_cast<std::size_t>(instrument)]; },
                          [this](bool playing) { SetSongIsPlaying(playing); }};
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
  event->ignore();
  Guarded([&] {
    if (SavingRequest(QStringLiteral("Close")))
      return;
    StopPlayback();
    event->accept();
    if (QuitApplication)
      QuitApplication();
  });
}

void Sequencer::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    InstrumentBarCanvas->Refresh();
    View->Refresh();
  }
}

bool Sequencer::SavingRequest(const QString& title)
{
  if (!mFileHasChanged)
    return false;
  enum Answer { Save, DontSave, Cancel };
  const int answer = WindowSheets().AskQuestion(
      title, QStringLiteral("You have changed the current song. Do you want to save it before closing?"),
      QStringLiteral("If you don't save, your changes will be lost."),
      {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")});
  if (answer == Save) {
    FileIO->Save(*this);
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
  Song().BeatsPerMinute = tempo;
  SetFileHasChanged(true);
}

std::int32_t Sequencer::BottomToolBar_GetTempo()
{
  return Song().BeatsPerMinute;
}

void Sequencer::InstrumentBar_Paint(PlainCanvas& g)
{
  RefreshInstrumentBar(g);
}

void Sequencer::RefreshInstrumentBar(PlainCanvas& g)
{
  Picture buffer(g.width(), g.height());
  buffer.ForeColor = BarColour;
  buffer.FillRect(0, 0, buffer.Width(), buffer.Height());
  int x = 4;
  for (int i = 0; i < SpriteBank::InstrumentCount; ++i) {
    const Color outer = HoldInstrument[i] ? 0x009900 : 0x6666FF;
    const Color inner = HoldInstrument[i] ? 0x00BB00 : 0x9999FF;
    const SeqSprite& sprite = Sprites.SpriteBib[static_cast<std::size_t>(i)];
    const bool selected = i == CurrentInstrument;
    // The selected instrument's box is larger, with its sprite at double size.
    const int left = selected ? x + 2 : x;
    const int top = selected ? 9 : 13;
    const int size = selected ? 28 : 20;
    buffer.ForeColor = outer;
    buffer.DrawRect(left, top, size, size);
    buffer.ForeColor = inner;
    buffer.DrawRect(left + 1, top + 1, size - 2, size - 2);
    buffer.ForeColor = White;
    buffer.FillRect(left + 2, top + 2, size - 4, size - 4);
    if (selected) {
      sprite.PaintSprite(buffer, x + 15 - sprite.Width(), 23 - sprite.Height(), true);
      x += 34;
    } else {
      sprite.PaintSprite(buffer, static_cast<int>(x + 10 - sprite.Width() / 2.0),
                         static_cast<int>(23 - sprite.Height() / 2.0), false);
      x += 22;
    }
  }
  // Three shading lines, the darkest at the bottom.
  for (int k = 3; k <= 5; ++k) {
    buffer.ForeColor = RGB(30 * k, 35 * k, 34 * k);
    const int row = buffer.Height() - k + 2;
    buffer.DrawLine(0, row, buffer.Width() - 1, row);
  }
  g.DrawOnScreen(buffer, 0, 0);
}

bool Sequencer::InstrumentBar_MouseDown(int x, int y)
{
  const std::int32_t c = CurrentInstrument;
  if (x >= 430 || y <= 14 || y >= 35)
    return false;
  if ((x - 4) / 22.0 < c)
    CurrentInstrument = static_cast<std::int32_t>((x - 4) / 22.0);
  else if ((x - 16) / 22.0 > c)
    CurrentInstrument = static_cast<std::int32_t>((x - 16) / 22.0);
  else
    return true;
  Preview.Play(CurrentInstrument, 7, 0, 15);
  if (InstrumentBarCanvas->ShiftKey()) {
    HoldInstrument[static_cast<std::size_t>(CurrentInstrument)] =
        !HoldInstrument[static_cast<std::size_t>(CurrentInstrument)];
    CurrentInstrument = c;
  }
  RefreshInstrumentBar(*InstrumentBarCanvas);
  return false;
}

bool Sequencer::MainDisplay_MouseOverNoteChanged(std::int32_t x, std::int32_t y, Picture& buffer, std::int32_t column,
                                                 std::int32_t position)
{
  if (EditMode() == 1) {
    const Chord& chord = *Song().CurChords[static_cast<std::size_t>(column)];
    int shift = 0;
    const std::int32_t index = NoteToErase(chord, position, shift);
    if (index >= 0) {
      const std::int32_t value = chord.Instrument(index);
      const SeqSprite& sprite = Sprites.SpriteBib.at(static_cast<std::size_t>(value >= 0 ? value : -value - 1));
      sprite.PaintShadow(buffer, x - 2 * sprite.Width(), y + shift - sprite.Height(), true);
    }
    return false;
  }
  const SeqSprite& sprite = Sprites.SpriteBib.at(static_cast<std::size_t>(CurrentInstrument));
  sprite.PaintShadow(buffer, x - 2 * sprite.Width(), y - sprite.Height(), true);
  return true;
}

bool Sequencer::MainDisplay_SetCurInstrumentToCursorPosition(std::int32_t column, std::int32_t position,
                                                             std::int32_t accidental)
{
  Chord& chord = *Song().CurChords[static_cast<std::size_t>(column)];
  switch (EditMode()) {
  case 0: {
    const bool added = chord.AddNote(CurrentInstrument, position, accidental);
    if (added)
      SetFileHasChanged(true);
    // A refused note sounds too: clicking a note plays it again.
    Preview.Play(CurrentInstrument, position, accidental, chord.Volume);
    return added;
  }
  case 1: {
    int shift = 0;
    const std::int32_t index = NoteToErase(chord, position, shift);
    if (index >= 0) {
      chord.DeleteNote(index);
      SetFileHasChanged(true);
    }
    return true;
  }
  case 2: {
    const bool added = chord.AddNote(-CurrentInstrument - 1, position, accidental);
    if (added)
      SetFileHasChanged(true);
    return added;
  }
  default: return false;
  }
}

void Sequencer::MainDisplay_DeleteNote(bool anyInstrument, std::int32_t position, const ChordRef& chord)
{
  for (std::int32_t index = chord->NumberOfNotes() - 1; index >= 0; --index) {
    const std::int32_t value = chord->Instrument(index);
    if (chord->NotePosition(index) == position &&
        (anyInstrument || value == CurrentInstrument || value == -CurrentInstrument - 1)) {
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
  std::int32_t mark = -1;
  if (speedMark) {
    TempoInput sheet(this);
    mark = sheet.Ask();
    if (mark < 10)
      return;
  }
  if (Song().EditBookmark(*chord, mark))
    MarksChanged();
}

void Sequencer::MainDisplay_DeleteBookmark(const ChordRef& chord)
{
  // Clearing an unmarked column may succeed without changing anything.
  const bool hadMark = chord->Bookmark != 0;
  if (Song().EditBookmark(*chord, 0) && hadMark)
    MarksChanged();
}

void Sequencer::MarksChanged()
{
  SetFileHasChanged(true);
  ScrollBar->Refresh();
  View->RefreshAll();
}

void Sequencer::FileNew_Action()
{
  if (SavingRequest(QStringLiteral("Create new song")))
    return;
  StopPlayback();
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
  StopPlayback();
  const QString old = FileIO->SFile;
  FileIO = std::make_unique<FileInputOutput>(MySong, Synthesizer, MenuChecks);
  FileIO->SetFile(old);
  FileIO->Open(*this);
}

void Sequencer::FileImport_Action()
{
  if (SavingRequest(QStringLiteral("Import TBC file")))
    return;
  const QString file = WindowSheets().ChooseFileToOpen(FileType{QStringLiteral("All Files"), QString()});
  if (file.isEmpty())
    return;
  auto song = std::make_shared<TumboSong>();
  TbcImport importer;
  if (!importer.ReadTBCFile(file, *song)) {
    WindowSheets().ShowMessage(QStringLiteral("This doesn't seem to be a valid TBC file."));
    return;
  }
  StopPlayback();
  MySong.Replace(std::move(song));
  // The imported song is not the open file's song: Save asks for a name.
  FileIO->DiscardFile();
  SetFileHasChanged(true);
  View->SetMeasureType();
  View->RefreshAll();
  Refresh();
}

void Sequencer::FileSave_Action()
{
  FileIO->Save(*this);
}

void Sequencer::SaveAs_Action()
{
  FileIO->SaveAs(*this);
}

void Sequencer::AppleAbout_Action()
{
  AboutWindow::Open();
}

void Sequencer::AddBookmark_Action()
{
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
  const QString file =
      WindowSheets().ChooseFileToOpen(FileType{QStringLiteral("SoundFont v2"), QStringLiteral(".sf2")});
  if (file.isEmpty())
    return;
  if (!MidiOutput.IsSoundFont(file)) {
    WindowSheets().ShowError(QStringLiteral("Add SoundFont"),
                             QStringLiteral("The file you have selected isn't a valid SoundFont v2 file."),
                             QStringLiteral("A SoundFont file should have the .sf2 extention."));
    return;
  }
  const QString failure = SoundFonts.AddSoundFont(file);
  if (!failure.isEmpty())
    WindowSheets().ShowError(QStringLiteral("Add SoundFont"), QStringLiteral("The SoundFont could not be added."),
                             failure);
}
