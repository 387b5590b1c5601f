/*
 * Tests program start-up end to end. It covers the window, its controls and menus as AppFixture's
 * started program shows them, and the SoundFonts menu built from a folder that already holds
 * files. It also covers documents handed over by path, the mode that builds the synthesizer beside
 * the window after showing it, and start-ups that fail for lack of the synthesis library or a
 * picture. Several tests build their own App inside a TemporaryDataHome, so each start reads a
 * fresh SoundFonts folder.
 */
#include "AppFixture.h"

#include "app/StartUp.h"
#include "synth/FluidLibraryAccess.h"
#include "view/PictureAccessor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>

using StartUpTest = AppFixture;

namespace {

// Separators read as "-" so each menu compares as a single list.
QStringList MenuTexts(const QMenu& menu)
{
  QStringList texts;
  for (const QAction* action : menu.actions())
    texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

}

TEST_F(StartUpTest, OpensAnUntitledUnchangedSongInAFixedWindow)
{
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled");
  EXPECT_FALSE(Window().FileHasChanged());
  // An untitled start shows this song: 29 chords at 300 beats per minute with measure length 4.
  EXPECT_EQ(Song().NumberOfChords(), 29);
  EXPECT_EQ(Song().BeatsPerMinute, 300);
  EXPECT_EQ(Song().MeasureLength, 4);
  const int menuHeight = Window().Menus().height();
  // The window is 960 by 540 of content plus the menu bar's height on this platform. Equal minimum
  // and maximum sizes and no maximize hint keep it at that size.
  EXPECT_EQ(Window().size(), QSize(960, 540 + menuHeight));
  EXPECT_EQ(Window().minimumSize(), Window().maximumSize());
  EXPECT_FALSE(Window().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // Without an application display name Qt would add it to every title.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST_F(StartUpTest, PlacesTheFourControlsUnderTheMenuBar)
{
  struct Control {
    const char* name;
    QRect geometry;
  };
  // Each geometry is relative to the controls' parent, and the controls stack without gaps:
  // 0+50=50, 50+377=427, 427+70=497, and 497+43 ends at 540, the content height.
  const Control controls[] = {{"InstrumentBar", {0, 0, 960, 50}},
                              {"MainDisplay", {0, 50, 960, 377}},
                              {"BottomToolBar", {0, 427, 960, 70}},
                              {"BottomScrollBar", {0, 497, 960, 43}}};
  const int menuHeight = Window().Menus().height();
  for (const Control& control : controls) {
    auto* widget = Window().findChild<QWidget*>(QString::fromLatin1(control.name));
    ASSERT_NE(widget, nullptr) << control.name;
    EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
    // Mapping each control's origin to window coordinates adds the menu bar's height, so their
    // parent begins just below the menu bar.
    EXPECT_EQ(widget->mapTo(&Window(), QPoint(0, 0)), control.geometry.topLeft() + QPoint(0, menuHeight))
        << control.name;
  }
  EXPECT_EQ(Window().Menus().geometry().topLeft(), QPoint(0, 0));
}

TEST_F(StartUpTest, MenusReadAsDesigned)
{
  struct MenuCase {
    const char* name;
    const char* title;
    QStringList texts;
  };
  // Titles and some items keep their & mnemonic marks, so they are compared with the marks
  // included.
  const MenuCase menus[] = {
      {"FileMenu",
       "&File",
       {"New", "Open...", "Import TBC file...", "-", "Save", "Save As...", "-", "About Quavorn", "-", "&Quit"}},
      {"EditMenu", "&Edit", {"&Undo", "-", "Add Bookmark", "Add Speedmark"}},
      {"SoundFontMenu", "SoundFonts", {"TumboOriginal", "Custom...", "-", "Add SoundFont"}}};
  for (const MenuCase& menu : menus) {
    const QMenu* found = Window().Menus().Menu(QString::fromLatin1(menu.name));
    ASSERT_NE(found, nullptr) << menu.name;
    EXPECT_EQ(found->title(), menu.title);
    EXPECT_EQ(MenuTexts(*found), menu.texts) << menu.name;
  }
  // Undo starts disabled because nothing has been done yet.
  EXPECT_FALSE(Item("EditUndo").isEnabled());
  EXPECT_EQ(CheckedTexts(*Window().Menus().Menu("SoundFontMenu")), QStringList{"TumboOriginal"});

  struct Shortcut {
    const char* item;
    QKeySequence keys;
  };
  // Items are found by object name; an empty QKeySequence means the item has no shortcut.
  const Shortcut shortcuts[] = {{"FileNew", QKeySequence("Ctrl+N")},
                                {"FileOpen", QKeySequence("Ctrl+O")},
                                {"FileImport", QKeySequence("Ctrl+I")},
                                {"FileSave", QKeySequence("Ctrl+S")},
                                {"SaveAs", QKeySequence("Ctrl+Shift+S")},
                                {"FileQuit", QKeySequence("Ctrl+Q")},
                                {"EditUndo", QKeySequence("Ctrl+Z")},
                                {"AddBookmark", QKeySequence("Ctrl+B")},
                                {"AddSpeedmark", QKeySequence("Ctrl+Shift+B")},
                                {"AppleAbout", QKeySequence()},
                                {"CustomChannels", QKeySequence()},
                                {"AddSoundFont", QKeySequence()}};
  for (const Shortcut& shortcut : shortcuts)
    EXPECT_EQ(Item(shortcut.item).shortcut(), shortcut.keys) << shortcut.item;
}

// SoundFonts already in the folder when the program starts, in the order the menu lists them.
class SoundFontFolderStartUp : public ::testing::Test {
protected:
  // Copies one small SoundFont under each given file name, starts a whole App with offline audio
  // and returns the SoundFonts menu's texts, passing its checked texts out through checked.
  // dataHome and program end with the call, so each call sees a fresh folder.
  QStringList MenuAfterStartUp(const QStringList& soundFonts, QStringList& checked)
  {
    TemporaryDataHome dataHome;
    QDir().mkpath(dataHome.SoundFontsFolder());
    for (const QString& name : soundFonts)
      EXPECT_TRUE(QFile::copy(TestSoundFont("Tiny.sf2"), QDir(dataHome.SoundFontsFolder()).filePath(name)));
    App program(AudioOutput::Offline);
    const QMenu& menu = *program.FirstWin->Menus().Menu(QStringLiteral("SoundFontMenu"));
    checked = CheckedTexts(menu);
    return MenuTexts(menu);
  }
};

TEST_F(SoundFontFolderStartUp, ListsEverySoundFontInOrderAndChecksTheDefault)
{
  QStringList checked;
  // alpha.SF2 sorts before the default and Zither after it, case ignored, and each item drops its
  // extension.
  EXPECT_EQ(MenuAfterStartUp({"Zither.sf2", "alpha.SF2"}, checked),
            (QStringList{"alpha", "TumboOriginal", "Zither", "Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(checked, QStringList{"TumboOriginal"});
}

TEST_F(SoundFontFolderStartUp, ChecksTheDefaultWhateverItsLetterCase)
{
  QStringList checked;
  const QStringList texts = MenuAfterStartUp({"tumbooriginal.SF2"}, checked);
  EXPECT_EQ(checked, QStringList{"tumbooriginal"});
  // The lowercase file is taken as the default, so it is checked and no copy with the bundled
  // spelling is added beside it.
  EXPECT_FALSE(texts.contains("TumboOriginal")) << "no second default is copied beside it";
}

TEST_F(SoundFontFolderStartUp, SaysOnceThatADamagedDefaultWasPutBack)
{
  TemporaryDataHome dataHome;
  QDir().mkpath(dataHome.SoundFontsFolder());
  QFile::copy(TestSoundFont("Truncated.sf2"), QDir(dataHome.SoundFontsFolder()).filePath("TumboOriginal.sf2"));
  // The same data home is started twice. The first start finds the truncated default and must show
  // one message box naming TumboOriginal.sf2.damaged. The second start, with the default put back,
  // must show none, and both check the default.
  for (const int notices : {1, 0}) {
    App program(AudioOutput::Offline);
    program.Show();
    const QList<QMessageBox*> boxes = program.FirstWin->findChildren<QMessageBox*>();
    const QStringList texts = CheckedTexts(*program.FirstWin->Menus().Menu(QStringLiteral("SoundFontMenu")));
    EXPECT_EQ(texts, QStringList{"TumboOriginal"});
    ASSERT_EQ(boxes.size(), notices);
    if (notices == 1) {
      EXPECT_TRUE(boxes.front()->text().contains("TumboOriginal.sf2.damaged")) << boxes.front()->text().toStdString();
    }
  }
}

TEST_F(SoundFontFolderStartUp, AnAmpersandInANameShowsAsItself)
{
  QStringList checked;
  const QStringList texts = MenuAfterStartUp({"Rock & Roll.sf2"}, checked);
  // The menu text doubles the ampersand so Qt does not take it as a shortcut mark.
  ASSERT_TRUE(texts.contains("Rock && Roll"));
}

TEST_F(StartUpTest, OpensAHandedOverDocumentWithoutAsking)
{
  // Clicking the staff changes the song, so the test shows that a handed-over document opens
  // without an unsaved-changes question.
  ClickStaff(0, 5);
  const QString file = Files.File("Handed.qvn");
  {
    QFile song(QStringLiteral(QUAVORN_TEST_DATA "/songs/WorkedExample.qvn"));
    ASSERT_TRUE(song.copy(file));
  }
  Program->Event_OpenDocument(file);
  EXPECT_TRUE(Sheets.questions.empty());
  EXPECT_EQ(ShownTitle(), "Quavorn - Handed");
  EXPECT_EQ(Window().FileIO->SFile, file);
}

TEST_F(StartUpTest, AHandedOverDocumentThatDoesNotExistLeavesTheSongAndSaysSo)
{
  ClickStaff(0, 5);
  Program->Event_OpenDocument(Files.File("Missing.qvn"));
  // The title keeps its * because the clicked change is kept, and one error sheet reports the
  // missing file.
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled*");
  EXPECT_EQ(Sheets.errors.size(), 1u);
}

// What keeps the document named on the command line from opening is said in the window, as
// File > Open says it, and on stderr: the user may have started the program from a file manager.
TEST(HandedOverDocument, WhatKeepsItFromOpeningIsSaidInTheWindowAndOnStderr)
{
  TempFolder files;
  const QString missing = files.File("Missing.qvn");
  // Documents are passed as raw bytes, as a command line hands them over. The third name holds
  // bytes that are not valid UTF-8, and its expected path is whatever QFile::decodeName makes of
  // those same bytes.
  const struct {
    const char* what;
    QByteArray document;
    QString explanation;
  } cases[] = {
      {"no such file", QFile::encodeName(missing), missing + " is not a file; nothing was opened."},
      {"a folder", QFile::encodeName(files.Path()), files.Path() + " is not a file; nothing was opened."},
      {"a name that is not UTF-8", QFile::encodeName(files.Path()) + "/caf\xe9.qvn",
       QFile::decodeName(QFile::encodeName(files.Path()) + "/caf\xe9.qvn") +
           " cannot be opened: its name is not valid UTF-8; nothing was opened."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDataHome dataHome;
    FakeSheets sheets;
    // Beside is the program's own start-up mode, so the error arrives through the event loop; the
    // loop below pumps events for up to ten seconds until a sheet appears.
    App program(AudioOutput::Offline, App::SynthesizerBuild::Beside);
    program.FirstWin->UseSheets(sheets);
    program.Show();
    // Stderr is captured only around the open and the wait, so the check below sees just what this
    // case printed.
    testing::internal::CaptureStderr();
    OpenDocumentWhenShown(program, c.document);
    QElapsedTimer waited;
    waited.start();
    while (sheets.errors.empty() && waited.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const std::string said = testing::internal::GetCapturedStderr();

    ASSERT_EQ(sheets.errors.size(), 1u);
    EXPECT_EQ(sheets.errors.front().title, "Open");
    EXPECT_EQ(sheets.errors.front().message, "The song file could not be opened.");
    EXPECT_EQ(sheets.errors.front().explanation, c.explanation);
    // Stderr gets the same explanation, prefixed by the program's name and a colon and ended by a
    // newline.
    EXPECT_NE(said.find("Quavorn: " + c.explanation.toStdString() + "\n"), std::string::npos) << said;
  }
}

TEST(DocumentPath, NamesAFileByItsBytesOrSaysWhyItCannot)
{
  // Valid UTF-8 bytes become the path unchanged. Bytes that are not valid UTF-8 give an empty path
  // and a reason that contains the refusal sentence.
  const struct {
    QByteArray bytes;
    QString path;
    bool refused;
  } cases[] = {
      {"/songs/Tune.qvn", QStringLiteral("/songs/Tune.qvn"), false},
      {"/songs/caf\xc3\xa9.qvn", QStringLiteral("/songs/café.qvn"), false},
      {"/songs/caf\xe9.qvn", QString(), true},
      {"/songs/\xff\xfe", QString(), true},
  };
  for (const auto& c : cases) {
    QString reason;
    EXPECT_EQ(DocumentPath(c.bytes, reason), c.path) << c.bytes.constData();
    EXPECT_EQ(reason.contains(QStringLiteral("its name is not valid UTF-8; nothing was opened.")), c.refused)
        << reason.toStdString();
  }
}

// The program's own start-up builds the synthesizer beside the window: the window comes first,
// and whatever needs the synthesizer before it is ready waits for it and finds start-up done.
class StartUpBeside : public ::testing::Test {
protected:
  TemporaryDataHome DataHome;
  FakeSheets Sheets;
  // Program is declared after DataHome and Sheets so it starts inside the temporary data home;
  // Beside defers building the synthesizer.
  App Program{AudioOutput::Offline, App::SynthesizerBuild::Beside};

  QStringList SoundFontMenuTexts() { return MenuTexts(*Program.FirstWin->Menus().Menu("SoundFontMenu")); }
  QStringList SoundFontMenuChecks() { return CheckedTexts(*Program.FirstWin->Menus().Menu("SoundFontMenu")); }
};

TEST_F(StartUpBeside, ShowsTheWindowBeforeTheSynthesizerIsThereThenFillsTheMenu)
{
  // Nothing has waited for the synthesizer yet: the window was made without it.
  EXPECT_FALSE(Program.MidiOutput->IsBuilt());
  Program.Show();
  EXPECT_TRUE(Program.FirstWin->isVisible());
  QElapsedTimer waited;
  waited.start();
  // Waits up to 30 seconds, pumping events in 10 ms slices, because the build finishes from the
  // event loop.
  while (!Program.MidiOutput->IsBuilt() && waited.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(Program.MidiOutput->IsBuilt()) << "the event loop finishes start-up";
  EXPECT_EQ(SoundFontMenuTexts(), (QStringList{"TumboOriginal", "Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(SoundFontMenuChecks(), QStringList{"TumboOriginal"});
}

TEST_F(StartUpBeside, ANotePlacedAtOnceSoundsWithTheDefaultSoundFontsInstrument)
{
  Program.Show();
  // A note played right after Show has to wait for the synthesizer, and the default SoundFont must
  // already be selected when it sounds.
  const int key = Program.MidiOutput->PlayNote(5, 7, 0, 15);
  EXPECT_EQ(SoundFontMenuChecks(), QStringList{"TumboOriginal"});
  unsigned id = 0, bank = 0, preset = 0;
  // GetProgram fills in channel 5's SoundFont ID, bank and preset; the ID is then named with true,
  // as an ID rather than an index.
  Program.MidiOutput->GetProgram(5, id, bank, preset);
  EXPECT_EQ(Program.MidiOutput->GetSoundFontName(static_cast<int>(id), true), "TumboOriginal");
  EXPECT_EQ(preset, 5u) << "the channel plays its own instrument, not the library's first preset";
  // Rendering 4410 frames must give an RMS above 0.001, that is, audible output.
  EXPECT_GT(Rms(Program.MidiOutput->Render(4410)), 0.001);
  Program.MidiOutput->StopNote(5, key);
}

TEST_F(StartUpBeside, ADocumentHandedOverAtOnceFindsItsSoundFont)
{
  Program.FirstWin->UseSheets(Sheets);
  Program.Show();
  TempFolder files;
  const QString file = files.File("Handed.qvn");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUAVORN_TEST_DATA "/songs/WorkedExample.qvn"), file));
  Program.Event_OpenDocument(file);
  // Opening right after Show must wait for start-up, so the song finds its SoundFont and no error
  // sheet appears.
  EXPECT_TRUE(Sheets.errors.empty()) << Sheets.errors.front().message.toStdString();
  EXPECT_EQ(Program.FirstWin->FileIO->SFile, file);
  EXPECT_EQ(SoundFontMenuChecks(), QStringList{"TumboOriginal"});
  EXPECT_EQ(Program.MidiOutput->GetLoadedSoundFont(), "TumboOriginal");
}

// What start-up reports, and its status, when it cannot build what the program needs.
int FailedStartUp(QStringList& reports)
{
  // Every message RunQuavorn reports goes into reports, and afterwards no top-level widget may be
  // visible.
  const int status = RunQuavorn(*qApp, {}, [&](const QString& message) { reports.append(message); });
  for (const QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
  return status;
}

TEST(FailedStartUp, AMissingLibraryIsReportedExactlyWithStatusOne)
{
  TemporaryDataHome dataHome;
  TempFolder empty;
  // Pointing the library search at a file that does not exist forces the missing-library path. The
  // default candidates are restored right after the run, before any check, so later tests find the
  // library.
  FluidLibraryAccess::SetLibraryCandidates({empty.File("libfluidsynth.so.3")});
  QStringList reports;
  const int status = FailedStartUp(reports);
  FluidLibraryAccess::SetLibraryCandidates(FluidLibraryAccess::DefaultLibraryCandidates());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(reports, QStringList{"The fluidsynth library cannot be found!"});
}

TEST(FailedStartUp, AMissingPictureIsReportedByNameWithStatusOne)
{
  TemporaryDataHome dataHome;
  TempFolder empty;
  // An empty folder makes every picture missing; the override is cleared right after the run.
  PictureAccessor::UseFolderForTesting(empty.Path());
  QStringList reports;
  const int status = FailedStartUp(reports);
  PictureAccessor::UseFolderForTesting(QString());
  EXPECT_EQ(status, 1);
  ASSERT_EQ(reports.size(), 1);
  // The single report names the missing picture in double quotes.
  EXPECT_TRUE(reports[0].contains("\"Tumbo.png\"")) << reports[0].toStdString();
}
