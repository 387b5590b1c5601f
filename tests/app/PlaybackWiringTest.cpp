/*
 * Checks how playback is wired to the window, the edit view, the bottom toolbar and the song
 * holder. Play clicks the toolbar and requires a running playback object. Playing is true if any
 * of the four playing states is still set, so a stop has to clear all of them. The tests check
 * that every command that drops or replaces the song stops playback first. They also check toolbar
 * clicks for tool, measure and tempo, and that a bookmark deleted from the scroll bar marks the
 * song changed.
 */
#include "AppFixture.h"

#include "transport/TBPlayback.h"
#include "transport/TBScrollBar.h"
#include "transport/TBToolBar.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

class PlaybackWiringTest : public AppFixture {
protected:
  TBToolBar& Bar() { return Window().BottomToolBar(); }
  void ClickBar(int x, int y) { QTest::mouseClick(&Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
  void Play()
  {
    // The point (80, 40) on the bar starts playback. The ASSERTs make a failed start end the
    // caller through ASSERT_NO_FATAL_FAILURE.
    ClickBar(80, 40);
    ASSERT_NE(Window().SongPlayback(), nullptr);
    ASSERT_TRUE(Window().SongPlayback()->IsRunning());
  }
  bool Playing()
  {
    return Window().SongIsPlaying() || View().SongIsPlaying() || Bar().SongIsPlaying() ||
           (Window().SongPlayback() && Window().SongPlayback()->IsRunning());
  }
};

TEST_F(PlaybackWiringTest, PlayPutsTheWindowInItsPlayingStateAndStopEndsIt)
{
  ASSERT_NO_FATAL_FAILURE(Play());
  EXPECT_TRUE(Window().SongIsPlaying());
  EXPECT_TRUE(View().SongIsPlaying());
  EXPECT_TRUE(Bar().SongIsPlaying());
  // While playing, only Stop acts.
  ClickBar(200, 40);
  ClickBar(350, 40);
  ClickBar(120, 40);
  EXPECT_EQ(Song().MeasureLength, 4);
  EXPECT_EQ(Window().EditMode(), 0);
  EXPECT_FALSE(Bar().LoopEnabled());
  EXPECT_FALSE(Window().FileHasChanged());

  ClickBar(30, 40);
  // The stop only takes effect some time later, so the check polls for up to 5000 ms.
  QTRY_VERIFY_WITH_TIMEOUT(!Playing(), 5000);
  // The first visible column is where the run left it, and the view is the editor's again.
  EXPECT_FALSE(View().SongIsPlaying());
}

TEST_F(PlaybackWiringTest, EveryCommandThatDropsTheSongStopsThePlaybackFirst)
{
  ASSERT_TRUE(WriteFile(Files.File("Song.tbc"), "3/4*ak++++++i%120"));
  ClickStaff(0, 5);
  Sheets.saveAnswer = Files.File("Saved.qvn");
  Item("SaveAs").trigger();
  const struct {
    const char* item;
    QString file;
  } commands[] = {{"FileNew", {}}, {"FileOpen", Files.File("Saved.qvn")}, {"FileImport", Files.File("Song.tbc")}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.item);
    // Every command below asks first, and an answer of 1 lets it drop the song.
    Sheets.questionAnswer = 1;  // "Don't Save"
    Sheets.openAnswer = command.file;
    ASSERT_NO_FATAL_FAILURE(Play());
    const std::shared_ptr<TumboSong> played = Program->MySong.Song();
    Item(command.item).trigger();
    EXPECT_FALSE(Playing());
    // The song holder now holds a different song object than the one that was playing.
    EXPECT_NE(Program->MySong.Song(), played);
  }
  // Whatever else replaces the song stops the run before the old song goes.
  ASSERT_NO_FATAL_FAILURE(Play());
  Program->MySong.Replace(std::make_shared<TumboSong>(*Program->MySong.Song()));
  EXPECT_FALSE(Playing());
}

TEST_F(PlaybackWiringTest, ClosingTheWindowStopsThePlayback)
{
  ASSERT_NO_FATAL_FAILURE(Play());
  Window().close();
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Quits, 1);
}

TEST_F(PlaybackWiringTest, TheToolBarSetsTheToolTheMeasureAndTheTempo)
{
  ClickBar(350, 40);
  EXPECT_EQ(Window().EditMode(), 1);
  ClickStaff(0, 5);
  EXPECT_EQ(Song().CurChords[0]->NumberOfNotes(), 0);
  // Each click at 350 toggles the tool, so this second click sets edit mode back to 0.
  ClickBar(350, 40);

  ClickBar(275, 40);
  EXPECT_EQ(Song().MeasureLength, 5);
  // A measure of 5 at 60 px per beat gives 300 px.
  EXPECT_EQ(View().GetMeasureBackground()->Width(), 300);
  EXPECT_TRUE(Window().FileHasChanged());

  QString seeded;
  bool selected = false;
  // The zero-delay timer fires inside the modal tempo sheet's event loop, because the click below
  // blocks until the sheet closes.
  QTimer::singleShot(0, [&] {
    auto* field = QApplication::activeModalWidget()->findChild<QLineEdit*>();
    seeded = field->text();
    selected = field->selectedText() == seeded;
    field->setText(QStringLiteral("120"));
    QTest::keyClick(field, Qt::Key_Return);
  });
  ClickBar(475, 45);
  // The field starts with the current tempo of 300, and all of it is selected.
  EXPECT_EQ(seeded, "300");
  EXPECT_TRUE(selected);
  EXPECT_EQ(Song().BeatsPerMinute, 120);

  AnswerTempoSheet(QStringLiteral("0"), Qt::Key_Return);
  ClickBar(475, 45);
  EXPECT_EQ(Sheets.messages, QStringList{"Please enter a number greater than 0."});
  // The tempo 0 is refused with a message, and the tempo stays at 120.
  EXPECT_EQ(Song().BeatsPerMinute, 120);
}

TEST_F(PlaybackWiringTest, DeletingAMarkFromTheScrollBarMarksTheSongChanged)
{
  Item("AddBookmark").trigger();
  Window().SetFileHasChanged(false);
  TBScrollBar& bar = Window().BottomScrollBar();
  // The markers are laid out first, so that MarkerX(0) gives the position where the right-click
  // has to land.
  bar.RefreshScrollbar();
  QTest::mouseClick(&bar, Qt::RightButton, Qt::NoModifier, QPoint(bar.MarkerX(0) + 4, 5));
  EXPECT_TRUE(Song().Bookmarks.empty());
  EXPECT_TRUE(Window().FileHasChanged());
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled*");
}
