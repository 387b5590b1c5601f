/*
 * Drives the main window's menu commands and keyboard shortcuts against a fake sheet recorder. The
 * recorder plays back a preset answer to each question, save or open dialog and records what was
 * asked. File commands are checked end to end: the title shown, whether a question comes before
 * the song is dropped, and whether the file on disk changed. The remaining tests cover marks,
 * SoundFont menu items and the Add SoundFont refusals. Each test starts from the fixture's fresh
 * window, and the loops clear the recorder's lists between cases.
 */
#include "AppFixture.h"

#include "app/SFMenuItem.h"
#include "support/UnreadableFile.h"

#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

const QString Message = QStringLiteral("You have changed the current song. Do you want to save it before closing?");
const QString Explanation = QStringLiteral("If you don't save, your changes will be lost.");
const QStringList Buttons = {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")};
// The values follow the order of Buttons, so Save is 0, Don't Save is 1 and Cancel is 2, and they
// are used as button indexes in questionAnswer.
enum Answer { Save, DontSave, Cancel };

bool WriteFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  // This returns true only if the file opens and every byte is written, so a short write counts as
  // a failure.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

class MenuCommandsTest : public AppFixture {
protected:
  // One note in column 0, saved as Saved.qvn, then another note in column 1, unsaved.
  void SaveOneNoteThenChange()
  {
    ClickStaff(0, 5);
    // Save As takes its file name from this preset answer instead of a real dialog.
    Sheets.saveAnswer = SavedFile;
    Item("SaveAs").trigger();
    ClickStaff(1, 6);
    // The Save As dialog is cleared from the record so that each test's dialog checks see only its
    // own dialogs.
    Sheets.dialogs.clear();
  }

  QByteArray SavedText() const
  {
    QFile saved(SavedFile);
    // A file that cannot be opened gives an empty array rather than an error.
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
  }

  // This initializer runs after the AppFixture base has been built, so Files is ready when it is
  // used.
  const QString SavedFile = Files.File("Saved.qvn");
};

TEST_F(MenuCommandsTest, SavesThroughTheDialogAndOpensTheSameSongAgain)
{
  ClickStaff(0, 5);
  // A shift-click writes a note whose SharpFlat is 1, and the reopened song is checked for that
  // value below.
  ClickStaff(3, 12, Qt::ShiftModifier);
  Sheets.saveAnswer = Files.File("Birds");
  Item("FileSave").trigger();
  // The recorded dialog text is the kind, then the filter, then the default name.
  EXPECT_EQ(Sheets.dialogs, QStringList{"save Quavorn Song (*.qvn) MySong.qvn"});
  EXPECT_EQ(ShownTitle(), "Quavorn - Birds");
  // The answer has no extension, and the saved file gets .qvn added, while the title shows the
  // bare name.
  ASSERT_TRUE(QFile::exists(Files.File("Birds.qvn")));

  Item("FileNew").trigger();
  EXPECT_EQ(Song().CurChords[0]->NumberOfNotes(), 0);
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled");

  Sheets.openAnswer = Files.File("Birds.qvn");
  Item("FileOpen").trigger();
  EXPECT_EQ(ShownTitle(), "Quavorn - Birds");
  ASSERT_EQ(Song().CurChords[0]->NumberOfNotes(), 1);
  EXPECT_EQ(Song().CurChords[0]->NotePosition(0), 5);
  ASSERT_EQ(Song().CurChords[3]->NumberOfNotes(), 1);
  EXPECT_EQ(Song().CurChords[3]->SharpFlat(0), 1);
  // A fresh untitled song and a song that was just saved both have no changes, so neither New nor
  // Open asks a question.
  EXPECT_TRUE(Sheets.questions.empty());
}

TEST_F(MenuCommandsTest, NewAsksOnceAndFollowsTheAnswer)
{
  struct Case {
    const char* name;
    int answer;
    QString saveAnswer;
    bool reset;
    QString title;
  };
  const Case cases[] = {
      {"Save writes, then a new song", Save, QString(), true, "Quavorn - Untitled"},
      {"Don't Save: a new song", DontSave, QString(), true, "Quavorn - Untitled"},
      {"Cancel keeps everything", Cancel, QString(), false, "Quavorn - Saved*"},
  };
  // Each case builds the saved-then-changed state again, because the first two cases replace the
  // song.
  for (const Case& c : cases) {
    SaveOneNoteThenChange();
    Sheets.questions.clear();
    Sheets.questionAnswer = c.answer;
    Item("FileNew").trigger();
    ASSERT_EQ(Sheets.questions.size(), 1u) << c.name;
    EXPECT_EQ(Sheets.questions[0].title, "Create new song");
    EXPECT_EQ(Sheets.questions[0].message, Message);
    EXPECT_EQ(Sheets.questions[0].explanation, Explanation);
    EXPECT_EQ(Sheets.questions[0].buttons, Buttons);
    EXPECT_EQ(Song().CurChords[1]->NumberOfNotes() == 0, c.reset) << c.name;
    EXPECT_EQ(ShownTitle(), c.title) << c.name;
    if (c.answer == Save) {
      // The saved file contains one <tumbo> element per column with a note, so a count of 2 shows
      // that the unsaved second note was written before New went ahead.
      EXPECT_EQ(SavedText().count("<tumbo>"), 2) << "the changed song was written first";
    }
    Sheets.dialogs.clear();
  }
}

TEST_F(MenuCommandsTest, ASaveThatWritesNothingAbandonsNew)
{
  ClickStaff(0, 5);
  Sheets.questionAnswer = Save;
  // An empty answer cancels the save dialog. New then stops, and the note and the changed flag
  // both stay.
  Sheets.saveAnswer.clear();
  Item("FileNew").trigger();
  EXPECT_EQ(Sheets.dialogs, QStringList{"save Quavorn Song (*.qvn) MySong.qvn"});
  EXPECT_EQ(Song().CurChords[0]->NumberOfNotes(), 1);
  EXPECT_TRUE(Window().FileHasChanged());
}

TEST_F(MenuCommandsTest, NewAsksNothingWithoutChangesAndKeepsTheInstrument)
{
  Window().InstrumentBar().SetCurrentInstrument(7);
  Window().InstrumentBar().SetHoldInstrument(3, true);
  Song().MeasureLength = 3;
  Item("FileNew").trigger();
  EXPECT_TRUE(Sheets.questions.empty());
  // New resets the measure to 4, and the background is 60 px per beat, so 4 × 60 gives 240. The
  // instrument bar's selection and hold flags survive New.
  EXPECT_EQ(Song().MeasureLength, 4);
  EXPECT_EQ(View().GetMeasureBackground()->Width(), 240);
  EXPECT_EQ(Window().CurrentInstrument(), 7);
  EXPECT_TRUE(Window().InstrumentBar().HoldInstrument(3));
}

TEST_F(MenuCommandsTest, OpenAsksAndACancelledDialogKeepsTheSong)
{
  SaveOneNoteThenChange();
  Sheets.questionAnswer = DontSave;
  // Don't Save is answered, but the open dialog is then cancelled, so the changed song, its title
  // and its file path all stay.
  Sheets.openAnswer.clear();
  Item("FileOpen").trigger();
  ASSERT_EQ(Sheets.questions.size(), 1u);
  EXPECT_EQ(Sheets.questions[0].title, "Open another song");
  EXPECT_EQ(Song().CurChords[1]->NumberOfNotes(), 1);
  EXPECT_EQ(ShownTitle(), "Quavorn - Saved*");
  EXPECT_EQ(Window().FileIO->SFile, SavedFile);
}

TEST_F(MenuCommandsTest, AFailingSaveKeepsTheWindowAndTheFlag)
{
  ClickStaff(0, 5);
  // The folder does not exist, so the write fails. Close then returns false, shows one error and
  // does not quit.
  Sheets.saveAnswer = Files.File("no such folder/Song.qvn");
  Sheets.questionAnswer = Save;
  EXPECT_FALSE(Window().close());
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Sheets.errors.size(), 1u);
  EXPECT_TRUE(Window().FileHasChanged());
  EXPECT_EQ(Quits, 0);
}

TEST_F(MenuCommandsTest, ClosingAsksOnlyAboutChanges)
{
  struct Case {
    const char* name;
    bool change;
    int answer;
    std::size_t questions;
    bool closes;
  };
  const Case cases[] = {{"no changes", false, Cancel, 0, true},
                        {"Cancel keeps the window", true, Cancel, 1, false},
                        {"Don't Save quits", true, DontSave, 1, true}};
  for (const Case& c : cases) {
    if (c.change)
      ClickStaff(0, 5);
    else
      Window().SetFileHasChanged(false);
    Sheets.questions.clear();
    Sheets.questionAnswer = c.answer;
    // Quits keeps counting across cases, so each case compares against the value it had before.
    const int quitsBefore = Quits;
    EXPECT_EQ(Window().close(), c.closes) << c.name;
    ASSERT_EQ(Sheets.questions.size(), c.questions) << c.name;
    if (c.questions > 0) {
      EXPECT_EQ(Sheets.questions[0].title, "Close");
    }
    EXPECT_EQ(Quits - quitsBefore, c.closes ? 1 : 0) << c.name;
    // The window is shown again so the next case has an open window to close.
    Window().show();
  }
}

TEST_F(MenuCommandsTest, QuitAsksTheCloseQuestion)
{
  ClickStaff(0, 5);
  Sheets.questionAnswer = DontSave;
  Item("FileQuit").trigger();
  ASSERT_EQ(Sheets.questions.size(), 1u);
  EXPECT_EQ(Sheets.questions[0].title, "Close");
  EXPECT_EQ(Quits, 1);
}

TEST_F(MenuCommandsTest, ImportAsksThenGivesAnUntitledChangedSong)
{
  SaveOneNoteThenChange();
  const QString tbc = Files.File("tune.tbc");
  // The test expects this text to import as a 3-beat measure at 120 beats per minute. At 60 px per
  // beat, that gives a 180 px background.
  ASSERT_TRUE(WriteFile(tbc, "3/4*ak++++++i%120"));
  Sheets.questionAnswer = DontSave;
  Sheets.openAnswer = tbc;
  Item("FileImport").trigger();
  ASSERT_EQ(Sheets.questions.size(), 1u);
  EXPECT_EQ(Sheets.questions[0].title, "Import TBC file");
  // Import uses an open dialog with no default name.
  EXPECT_EQ(Sheets.dialogs, QStringList{"open All Files (*)"});
  EXPECT_EQ(Song().MeasureLength, 3);
  EXPECT_EQ(Song().BeatsPerMinute, 120);
  EXPECT_EQ(View().GetMeasureBackground()->Width(), 180);
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled*");

  // Save asks for a name and leaves the file that was open before alone.
  const QByteArray before = SavedText();
  Sheets.dialogs.clear();
  Sheets.saveAnswer = Files.File("Imported.qvn");
  Item("FileSave").trigger();
  EXPECT_EQ(Sheets.dialogs, QStringList{"save Quavorn Song (*.qvn) MySong.qvn"});
  EXPECT_EQ(ShownTitle(), "Quavorn - Imported");
  // An imported song is untitled, so Save asks for a name and does not overwrite Saved.qvn.
  EXPECT_EQ(SavedText(), before);
}

TEST_F(MenuCommandsTest, ImportRefusesATextThatIsNotATbcSong)
{
  ClickStaff(0, 5);
  const QString tbc = Files.File("notes.txt");
  ASSERT_TRUE(WriteFile(tbc, "shopping list"));
  Sheets.questionAnswer = DontSave;
  Sheets.openAnswer = tbc;
  Item("FileImport").trigger();
  EXPECT_EQ(Sheets.messages, QStringList{"This doesn't seem to be a valid TBC file."});
  EXPECT_EQ(Song().CurChords[0]->NumberOfNotes(), 1);
  // A refused import keeps the old song, and with it the unsaved mark.
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled*");
}

TEST_F(MenuCommandsTest, MarksGoOnTheLeftmostVisibleColumn)
{
  // The mark goes on the first visible column, not on the column that was clicked.
  Song().SetCurrentFirstChord(5);
  Item("AddBookmark").trigger();
  EXPECT_EQ(Song().Bookmarks, std::vector<std::int32_t>{5});
  EXPECT_TRUE(Window().FileHasChanged());
  Song().SetCurrentFirstChord(8);
  AnswerTempoSheet(QStringLiteral("150"), Qt::Key_Return);
  Item("AddSpeedmark").trigger();
  // CurChords[0] is the leftmost visible column, now 8, and its Bookmark field holds the tempo
  // typed into the sheet.
  EXPECT_EQ(Song().CurChords[0]->Bookmark, 150);
  EXPECT_EQ(Song().Bookmarks, (std::vector<std::int32_t>{5, 8}));
}

TEST_F(MenuCommandsTest, ControlShortcutsReachTheirCommands)
{
  // The dialogs are cancelled; Quit is cancelled at its question.
  struct Case {
    QKeySequence keys;
    QStringList dialogs;
    QStringList questionTitles;
    int answer;
  };
  // Ctrl+S shows a save dialog because the song is untitled. The save answer is empty, so that
  // dialog is cancelled.
  const Case cases[] = {
      {QKeySequence("Ctrl+N"), {}, {"Create new song"}, DontSave},
      {QKeySequence("Ctrl+O"), {"open Quavorn Song (*.qvn)"}, {"Open another song"}, DontSave},
      {QKeySequence("Ctrl+I"), {"open All Files (*)"}, {"Import TBC file"}, DontSave},
      {QKeySequence("Ctrl+S"), {"save Quavorn Song (*.qvn) MySong.qvn"}, {}, DontSave},
      {QKeySequence("Ctrl+Shift+S"), {"save Quavorn Song (*.qvn) MySong.qvn"}, {}, DontSave},
      {QKeySequence("Ctrl+Q"), {}, {"Close"}, Cancel},
  };
  for (const Case& c : cases) {
    ClickStaff(0, 5);
    Sheets.questions.clear();
    Sheets.dialogs.clear();
    Sheets.questionAnswer = c.answer;
    QTest::keySequence(&Window(), c.keys);
    QStringList titles;
    for (const RecordedSheet& question : Sheets.questions)
      titles.append(question.title);
    EXPECT_EQ(titles, c.questionTitles) << c.keys.toString().toStdString();
    EXPECT_EQ(Sheets.dialogs, c.dialogs) << c.keys.toString().toStdString();
  }
  QTest::keySequence(&Window(), QKeySequence("Ctrl+B"));
  // Ctrl+B puts a plain mark on the column, which stores -1. Ctrl+Shift+B stores the tempo typed
  // into the sheet.
  EXPECT_EQ(Song().CurChords[0]->Bookmark, -1);
  AnswerTempoSheet(QStringLiteral("99"), Qt::Key_Return);
  Song().SetCurrentFirstChord(1);
  QTest::keySequence(&Window(), QKeySequence("Ctrl+Shift+B"));
  EXPECT_EQ(Song().CurChords[0]->Bookmark, 99);
}

TEST_F(MenuCommandsTest, ChoosingASoundFontMarksTheSong)
{
  QMenu& menu = *Window().Menus().Menu(QStringLiteral("SoundFontMenu"));
  // The first action is the installed default SoundFont, which is already checked before it is
  // triggered.
  auto* item = qobject_cast<SFMenuItem*>(menu.actions().front());
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_TRUE(item->isChecked()) << "choosing the checked item keeps it checked";
  EXPECT_TRUE(Window().FileHasChanged());
}

TEST_F(MenuCommandsTest, CustomChannelsChangesNoMarkByItself)
{
  QAction& custom = Item("CustomChannels");
  custom.trigger();
  EXPECT_FALSE(custom.isChecked());
}

// A refusal comes with the note icon; a file that cannot be read says so and why.
TEST_F(MenuCommandsTest, AddSoundFontRefusesWhatItCannotUseAndSaysWhy)
{
  const QString text = Files.File("readme.sf2");
  ASSERT_TRUE(WriteFile(text, "not a SoundFont"));
  const QString locked = Files.File("Locked.sf2");
  ASSERT_TRUE(QFile::copy(TestSoundFont("Tiny.sf2"), locked));
  const struct {
    const char* name;
    QString file;
    bool unreadable;
    QString message;
    QString explanation;
  } cases[] = {
      {"no SoundFont", text, false, "The file you have selected isn't a valid SoundFont v2 file.",
       "A SoundFont file should have the .sf2 extention."},
      {"unreadable SoundFont", locked, true, "“Locked.sf2” cannot be read.", "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheets.notes.clear();
    Sheets.dialogs.clear();
    Sheets.openAnswer = c.file;
    {
      // The optional is scoped to this block, so the file becomes readable again when the block
      // ends.
      std::optional<UnreadableFile> unreadable;
      if (c.unreadable)
        unreadable.emplace(c.file);
      Item("AddSoundFont").trigger();
    }
    EXPECT_EQ(Sheets.dialogs, QStringList{"open SoundFont v2 (*.sf2)"});
    EXPECT_TRUE(Sheets.errors.empty());
    ASSERT_EQ(Sheets.notes.size(), 1u);
    EXPECT_EQ(Sheets.notes[0].title, "Add SoundFont");
    EXPECT_EQ(Sheets.notes[0].message, c.message);
    EXPECT_EQ(Sheets.notes[0].explanation, c.explanation);
    // The menu still has its four actions (default SoundFont, Custom..., separator and Add
    // SoundFont), so nothing was added.
    EXPECT_EQ(Window().Menus().Menu(QStringLiteral("SoundFontMenu"))->actions().size(), 4);
  }
}

TEST_F(MenuCommandsTest, AddSoundFontAddsAnUncheckedItemBeforeCustom)
{
  Sheets.openAnswer = TestSoundFont("Tiny.sf2");
  Item("AddSoundFont").trigger();
  QStringList texts;
  QStringList checked;
  for (const QAction* action : Window().Menus().Menu(QStringLiteral("SoundFontMenu"))->actions()) {
    texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    if (action->isChecked())
      checked.append(action->text());
  }
  // The new SoundFont is inserted after the existing SoundFont item and before Custom..., and the
  // old check mark stays where it was.
  EXPECT_EQ(texts, (QStringList{"TumboOriginal", "Tiny", "Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(checked, QStringList{"TumboOriginal"});
  EXPECT_TRUE(Sheets.errors.empty());
}
