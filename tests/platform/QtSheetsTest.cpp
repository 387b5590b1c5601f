/*
 * Drives the Qt sheets through their real modal dialogs. Each test first queues an action with
 * WhenShown and then makes the blocking call. That call's modal event loop runs the queued action
 * against the active dialog, which checks the dialog and answers it by clicking, accepting or
 * rejecting. The fixture shows a plain window so that each dialog can be parented to it as
 * window-modal. The file dialog tests create real files in temporary folders to select.
 */
#include "platform/QtSheets.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the modal dialog once it is up, as the user would.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act)
{
  // A zero-delay timer fires only once the event loop runs, which here is the modal loop of the
  // call made after WhenShown returns; looking for the dialog at once would find none yet.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

QPushButton* ButtonOf(QMessageBox& box, const QString& text)
{
  // Matches on the visible text exactly, and gives nullptr when no button carries it.
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text)
      return qobject_cast<QPushButton*>(button);
  }
  return nullptr;
}

class QtSheetsTest : public ::testing::Test {
protected:
  // Showing the window lets it serve as the visible parent of each window-modal dialog.
  QtSheetsTest() { window.show(); }

  QWidget window;
  // Declared after window so that window already exists when sheets is built with its address.
  QtSheets sheets{&window};
  const FileType songs{QStringLiteral("Quavorn Song"), QStringLiteral(".qvn")};
};

}

TEST_F(QtSheetsTest, AsksAQuestionOnTheWindowAndGivesThePressedButton)
{
  // Each round clicks a different button by index (0 Save, 1 Don't Save, 2 Cancel) and expects
  // that index back from AskQuestion.
  for (int pressed = 0; pressed < 3; ++pressed) {
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      EXPECT_EQ(box.parentWidget(), &window);
      EXPECT_EQ(box.windowModality(), Qt::WindowModal);
      EXPECT_EQ(box.text(), QStringLiteral("Save changes?"));
      EXPECT_EQ(box.informativeText(), QStringLiteral("They are lost otherwise."));
      // Save, the first button, must be the default, so Return chooses it.
      EXPECT_EQ(box.defaultButton(), ButtonOf(box, QStringLiteral("Save")));
      ButtonOf(box, QStringList{"Save", "Don't Save", "Cancel"}[pressed])->click();
    });
    EXPECT_EQ(sheets.AskQuestion(QStringLiteral("Quit"), QStringLiteral("Save changes?"),
                                 QStringLiteral("They are lost otherwise."), {"Save", "Don't Save", "Cancel"}),
              pressed);
  }
  // Escape answers with the last button.
  WhenShown<QMessageBox>([](QMessageBox& box) { box.reject(); });
  // With two buttons the last one is Cancel, at index 1.
  EXPECT_EQ(sheets.AskQuestion(QStringLiteral("Quit"), QStringLiteral("Save changes?"), QString(), {"Save", "Cancel"}),
            1);
}

TEST_F(QtSheetsTest, ShowsAnErrorWithACautionIconAndOneButton)
{
  WhenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Open"));
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
    EXPECT_EQ(box.text(), QStringLiteral("This is not a valid Quavorn Song file."));
    EXPECT_EQ(box.informativeText(), QStringLiteral("An error occured at line 1, column 2"));
    ASSERT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("OK"));
    box.buttons().front()->click();
  });
  sheets.ShowError(QStringLiteral("Open"), QStringLiteral("This is not a valid Quavorn Song file."),
                   QStringLiteral("An error occured at line 1, column 2"));
}

TEST_F(QtSheetsTest, ChoosesFilesOfTheSongTypeAndGivesNothingWhenCancelled)
{
  TempFolder folder;
  const QString existing = folder.File(QStringLiteral("Tune.qvn"));
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  // The open dialog must filter by the FileType built from its name and extension, here "Quavorn
  // Song (*.qvn)".
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Quavorn Song (*.qvn)")});
    dialog.selectFile(existing);
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_EQ(sheets.ChooseFileToOpen(QStringLiteral("Open"), songs, folder.Path()), existing);

  WhenShown<QFileDialog>([](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    // The default name must be preselected in the save dialog; only the end of the path is
    // checked, since the folder part is temporary.
    EXPECT_TRUE(dialog.selectedFiles().front().endsWith(QStringLiteral("/MySong.qvn")));
    dialog.reject();
  });
  EXPECT_EQ(sheets.ChooseFileToSave(QStringLiteral("Save As"), songs, folder.Path(), QStringLiteral("MySong.qvn")),
            QString());
}

TEST_F(QtSheetsTest, DialogsThatOnlyReadOfferNoFileOperations)
{
  for (const bool toSave : {false, true}) {
    WhenShown<QFileDialog>([toSave](QFileDialog& dialog) {
      // Open dialogs must set ReadOnly and save dialogs must not; the streamed text names the
      // round that failed.
      EXPECT_EQ(dialog.testOption(QFileDialog::ReadOnly), !toSave) << (toSave ? "save" : "open");
      dialog.reject();
    });
    if (toSave)
      sheets.ChooseFileToSave(QStringLiteral("Save As"), songs, QString(), QStringLiteral("MySong.qvn"));
    else
      sheets.ChooseFileToOpen(QStringLiteral("Open"), songs, QString());
  }
}

TEST_F(QtSheetsTest, DialogsCarryTheirTitleAndOpenInTheGivenElseTheLastElseTheHomeFolder)
{
  TempFolder given;
  TempFolder chosenFrom;
  const QString chosen = chosenFrom.File(QStringLiteral("Tune.qvn"));
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    const char* what;
    QString folder;
    QString shown;
    // The file the dialog is answered with; empty to cancel it.
    QString answer;
  };
  // The cases run in order and build on each other. The first answers with a file in chosenFrom,
  // which makes that folder the last one for the later cases. The rest cancel, which leaves it
  // unchanged, so case three still falls back to chosenFrom right after case two opened in given.
  const Case cases[] = {
      {"none yet: home", QString(), QDir::homePath(), chosen},
      {"given", given.Path(), given.Path(), QString()},
      {"none: the last chosen from", QString(), chosenFrom.Path(), QString()},
      {"given, but not a folder: the last", chosen, chosenFrom.Path(), QString()},
  };
  for (const Case& c : cases) {
    WhenShown<QFileDialog>([&c](QFileDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import TBC file")) << c.what;
      // Both sides are compared as QDir absolute paths, so each is put in the same form.
      EXPECT_EQ(dialog.directory().absolutePath(), QDir(c.shown).absolutePath()) << c.what;
      if (c.answer.isEmpty()) {
        dialog.reject();
      } else {
        dialog.selectFile(c.answer);
        static_cast<QDialog&>(dialog).accept();
      }
    });
    EXPECT_EQ(sheets.ChooseFileToOpen(QStringLiteral("Import TBC file"), songs, c.folder), c.answer) << c.what;
  }
}
