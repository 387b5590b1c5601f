/*
 * Drives io's Open, Save, SaveAs, SetFile and DiscardFile against a recording window. The window's
 * sheets return answers the test set beforehand. Each test then checks the song, the current file
 * SFile, the window's changed flag and title, and the recorded dialogs, questions and errors. It
 * also checks the bytes of the files in the temp folder. An empty path from a file dialog stands
 * for a cancelled dialog.
 */
#include "model/SongFileFixture.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

using FileCommands = SongFileFixture;

namespace {

// This is how FakeSheets records the save dialog: its filter, then the default name offered.
const QString SaveDialog = QStringLiteral("save Quavorn Song (*.qvn) MySong.qvn");

}

TEST_F(FileCommands, NamesTheSongAfterItsFile)
{
  // From these cases: with no file the name is "Untitled". Only a trailing ".qvn", in any letter
  // case, is stripped, so ".qvn" alone leaves an empty name and "Tune.qvn.bak" keeps its whole
  // name.
  const std::pair<QString, QString> cases[] = {
      {QString(), QStringLiteral("Untitled")},
      {QStringLiteral("/songs/Tune.qvn"), QStringLiteral("Tune")},
      {QStringLiteral("/songs/Tune.QvN"), QStringLiteral("Tune")},
      {QStringLiteral("/songs/.qvn"), QString()},
      {QStringLiteral("/songs/Tune.txt"), QStringLiteral("Tune.txt")},
      {QStringLiteral("/songs/Tune.qvn.bak"), QStringLiteral("Tune.qvn.bak")},
      {QStringLiteral("/songs/vn"), QStringLiteral("vn")},
  };
  for (const auto& [file, name] : cases) {
    io.SetFile(file);
    EXPECT_EQ(io.GetFileName(), name) << file.toStdString();
  }
  io.DiscardFile();
  EXPECT_EQ(io.GetFileName(), QStringLiteral("Untitled"));
}

TEST_F(FileCommands, OpeningNothingChangesNothing)
{
  // A folder named like a song file, a missing file and an empty answer (a cancelled dialog) must
  // each leave the song, SFile and the display untouched, with no error sheet.
  QDir(folder.Path()).mkdir(QStringLiteral("folder.qvn"));
  const QString cases[] = {QString(), folder.File(QStringLiteral("missing.qvn")), folder.File(QStringLiteral("folder.qvn"))};
  const auto oldSong = song;
  io.SetFile(QStringLiteral("/songs/Old.qvn"));
  for (const QString& file : cases) {
    window.sheets.openAnswer = file;
    io.Open(window);
    EXPECT_EQ(song, oldSong);
    EXPECT_EQ(io.SFile, QStringLiteral("/songs/Old.qvn"));
    EXPECT_EQ(window.display.enableChanges, 0);
    EXPECT_TRUE(window.sheets.errors.empty());
  }
  // Each of the three attempts still shows the open dialog once.
  EXPECT_EQ(window.sheets.dialogs, QStringList(3, QStringLiteral("open Quavorn Song (*.qvn)")));
}

TEST_F(FileCommands, OpensTheChosenFile)
{
  window.sheets.openAnswer = WriteText(QStringLiteral("Chosen.qvn"), "<QuavornSong tempo=\"99\"><chord/></QuavornSong>");
  io.Open(window);
  EXPECT_EQ(song->BeatsPerMinute, 99);
  EXPECT_EQ(io.SFile, window.sheets.openAnswer);
  // The title comes from FakeWindow::SetFileHasChanged, so Open must call it; the name is shown
  // without its extension.
  EXPECT_EQ(window.title, QStringLiteral("Quavorn - Chosen"));
}

TEST_F(FileCommands, SaveWithoutAFileAsksForOneAndACancelKeepsEverything)
{
  window.changed = true;
  // With no file set, Save falls back to the save dialog; saveAnswer is still empty, which
  // cancels.
  io.Save(window);
  EXPECT_EQ(window.sheets.dialogs, QStringList{SaveDialog});
  EXPECT_TRUE(io.SFile.isEmpty());
  EXPECT_TRUE(window.changed);

  const QString old = WriteText(QStringLiteral("Old.qvn"), "old");
  io.SetFile(old);
  // SaveAs asks for a name even when a file is set. Cancelling keeps the old path and the old
  // bytes, and creates no other file.
  io.SaveAs(window);
  EXPECT_EQ(io.SFile, old);
  EXPECT_TRUE(window.changed);
  EXPECT_EQ(ReadText(old), QByteArray("old"));
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{QStringLiteral("Old.qvn")});
}

TEST_F(FileCommands, SaveAsGivesTheNameTheSongExtension)
{
  // ".qvn" is appended unless the name already ends with it in any letter case, so "Other.txt"
  // becomes "Other.txt.qvn".
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Plain"), QStringLiteral("Plain.qvn")},
      {QStringLiteral("Upper.QVN"), QStringLiteral("Upper.QVN")},
      {QStringLiteral("Other.txt"), QStringLiteral("Other.txt.qvn")},
  };
  for (const auto& [chosen, written] : cases) {
    window.changed = true;
    window.sheets.saveAnswer = folder.File(chosen);
    io.Save(window);
    EXPECT_EQ(io.SFile, folder.File(written));
    EXPECT_TRUE(ReadText(folder.File(written)).startsWith("<?xml")) << written.toStdString();
    EXPECT_FALSE(window.changed);
    io.DiscardFile();
  }
  // None of these targets existed before, so no replace question may be asked.
  EXPECT_TRUE(window.sheets.questions.empty());
}

TEST_F(FileCommands, AsksBeforeReplacingAFileItsOwnExtensionNamed)
{
  const QString existing = WriteText(QStringLiteral("Song.qvn"), "old");
  window.sheets.saveAnswer = folder.File(QStringLiteral("Song"));
  window.changed = true;

  // The dialog's answer "Song" becomes "Song.qvn", which exists, so io asks on its own. Answer 1
  // presses the second button, "Cancel"; answer 0 later presses "Replace".
  window.sheets.questionAnswer = 1;
  io.SaveAs(window);
  ASSERT_EQ(window.sheets.questions.size(), 1u);
  const RecordedSheet& question = window.sheets.questions.front();
  EXPECT_EQ(question.message, QStringLiteral("\"Song.qvn\" already exists. Do you want to replace it?"));
  EXPECT_EQ(question.buttons, (QStringList{"Replace", "Cancel"}));
  EXPECT_EQ(ReadText(existing), QByteArray("old"));
  EXPECT_TRUE(io.SFile.isEmpty());
  EXPECT_TRUE(window.changed);

  window.sheets.questionAnswer = 0;
  io.SaveAs(window);
  EXPECT_TRUE(ReadText(existing).startsWith("<?xml"));
  EXPECT_EQ(io.SFile, existing);
  EXPECT_FALSE(window.changed);

  // A name chosen with the extension was already confirmed in the dialog.
  window.sheets.saveAnswer = existing;
  io.SaveAs(window);
  // Both questions came from the two earlier SaveAs calls; this call adds none.
  EXPECT_EQ(window.sheets.questions.size(), 2u);
}

TEST_F(FileCommands, AFailedSaveReportsItKeepsTheOldFileAndTheSongChanged)
{
  const QString old = WriteText(QStringLiteral("Old.qvn"), "old");
  // The parent of this path is a regular file, so no file can be created under it.
  const QString underAFile = WriteText(QStringLiteral("plain"), "a file") + QStringLiteral("/Song.qvn");
  // The extra columns make the saved text far larger than the 1024-byte size limit of the last
  // case, so the write fails partway through.
  for (int i = 0; i < 200; ++i)
    song->AppendChord();

  struct Case {
    const char* what;
    QString target;
    bool viaSaveAs;
    rlim_t sizeLimit;
    // The system's reason the explanation gives; empty when it is not looked at.
    QString reason;
  };
  const Case cases[] = {
      {"folder is a file", underAFile, false, RLIM_INFINITY, {}},
      {"folder is a file, Save As", underAFile, true, RLIM_INFINITY, {}},
      // The write itself fails part-way, as on a full disk; the limit's signal does not end the
      // program.
      {"write fails", old, false, 1024, QString::fromLocal8Bit(std::strerror(EFBIG))},
  };
  for (const Case& c : cases) {
    io.SetFile(c.viaSaveAs ? old : c.target);
    window.sheets.saveAnswer = c.target;
    window.sheets.errors.clear();
    window.changed = true;
    // The file size limit is lowered only around the save call and restored before any check, so
    // ReadText and the later cases are not limited.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = c.sizeLimit;
    setrlimit(RLIMIT_FSIZE, &limited);

    if (c.viaSaveAs)
      io.SaveAs(window);
    else
      io.Save(window);

    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(window.sheets.errors.size(), 1u) << c.what;
    EXPECT_EQ(window.sheets.errors.front().title, QStringLiteral("Save"));
    EXPECT_EQ(window.sheets.errors.front().message, QStringLiteral("The song could not be saved."));
    EXPECT_TRUE(window.sheets.errors.front().explanation.contains(c.target)) << c.what;
    EXPECT_TRUE(window.sheets.errors.front().explanation.contains(c.reason))
        << c.what << ": " << window.sheets.errors.front().explanation.toStdString();
    EXPECT_TRUE(window.changed) << c.what;
    // Save was pointed at the target beforehand, so SFile equals it; a failed SaveAs keeps the old
    // file rather than adopting the new name.
    EXPECT_EQ(io.SFile, c.viaSaveAs ? old : c.target) << c.what;
    // Even when the old file was itself the target of the failed write, it must keep its bytes.
    EXPECT_EQ(ReadText(old), QByteArray("old")) << c.what;
  }
  // A failed save must leave no new or partial file in the folder.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), (QStringList{"Old.qvn", "plain"}));
}
