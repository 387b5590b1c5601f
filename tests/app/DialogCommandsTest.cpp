/*
 * Drives the About and custom-channel menu commands through the real window, then checks the
 * windows they open, the song's title and modified mark, and the synthesizer's channel programs.
 * Item triggers menu actions, and Editor finds the channel editor among the main window's
 * children. Closed windows stay alive until DeleteClosedWindows flushes the posted DeferredDelete
 * events, so every check that a window has vanished comes after that call.
 */
#include "AppFixture.h"
#include "ChannelDrop.h"

#include "app/AboutWindow.h"
#include "app/ChannelList.h"
#include "app/CustomChannelEditor.h"
#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

::Program ProgramOf(const FluidSynthInterface& synth, int channel)
{
  ::Program program;
  // GetProgram fills id, bank and preset through out-parameters, so the whole Program can be
  // compared in EXPECT_EQ.
  synth.GetProgram(channel, program.id, program.bank, program.preset);
  return program;
}

void DeleteClosedWindows()
{
  // With a null receiver, every pending DeferredDelete event for every object is dispatched now.
  // Without this, closed windows would still show up in findChild and topLevelWidgets.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class DialogCommandsTest : public AppFixture {
protected:
  // Returns null when the window has no editor child, which is how the tests see that Done closed
  // and deleted it.
  CustomChannelEditor* Editor() { return Window().findChild<CustomChannelEditor*>(); }
};

TEST_F(DialogCommandsTest, AboutShowsOneAboutWindowBesideTheSong)
{
  Item("AppleAbout").trigger();
  // Counts every AboutWindow among the top-level widgets, without going through AboutWindow::Open,
  // so a second instance would be noticed.
  const QList<AboutWindow*> opened = [] {
    QList<AboutWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* about = qobject_cast<AboutWindow*>(widget))
        windows.append(about);
    return windows;
  }();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0]->isVisible());
  // A second trigger must reuse the window already open, which Open then returns.
  Item("AppleAbout").trigger();
  EXPECT_EQ(&AboutWindow::Open(), opened[0]);
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled");

  opened[0]->close();
  DeleteClosedWindows();
  // Closing the About window, itself a top-level window, must not quit the application or hide the
  // song window.
  EXPECT_EQ(Quits, 0);
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(DialogCommandsTest, CustomChannelsChangeTheSongAndComeBackWithItsFile)
{
  std::vector<::Program> startUp;
  // Records the programs of channels 0 to 18 before any edit, to compare against the channels the
  // drop must not touch.
  for (int channel = 0; channel < 19; ++channel)
    startUp.push_back(ProgramOf(Synth(), channel));

  Item("CustomChannels").trigger();
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(Editor()->isVisible());
  // The editor is window-modal, and the menu item stays unchecked until Done is pressed.
  EXPECT_EQ(Editor()->windowModality(), Qt::WindowModal);
  EXPECT_FALSE(Item("CustomChannels").isChecked());
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled");

  ChannelList& channels = *Editor()->findChild<ChannelList*>();
  QMimeData cat;
  // The later checks expect channel 2 to read bank 0 and preset 7, keeping its SoundFont id, after
  // this text is dropped on its row.
  cat.setText(QStringLiteral("0;7"));
  EXPECT_EQ(DropOnChannels(channels, cat, ChannelRowCentre(channels, 2)), std::make_pair(true, true));
  EXPECT_EQ(ShownTitle(), "Quavorn - Untitled*");
  // The editor's first QPushButton is pressed as Done. Once deletion is flushed, the editor is
  // gone and the menu item is checked.
  QTest::mouseClick(Editor()->findChild<QPushButton*>(), Qt::LeftButton);
  DeleteClosedWindows();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_TRUE(Item("CustomChannels").isChecked());

  // The chosen name has no extension. The later open names Custom.qvn, which shows that the save
  // adds it.
  Sheets.saveAnswer = Files.File("Custom");
  Item("SaveAs").trigger();
  EXPECT_EQ(ShownTitle(), "Quavorn - Custom");
  // Choosing the first SoundFont replaces the custom programs: channel 2 returns to its start-up
  // program and custom mode ends.
  Program->SoundFonts->SFMenuItems()[0]->trigger();
  EXPECT_EQ(ProgramOf(Synth(), 2), startUp[2]);
  EXPECT_FALSE(Synth().IsCustomizedSoundFont());

  Sheets.questionAnswer = 1;  // "Don't Save"
  Sheets.openAnswer = Files.File("Custom.qvn");
  // Reopening the saved file restores custom mode and channel 2's dropped program, and unchecks
  // the SoundFont item.
  Item("FileOpen").trigger();
  EXPECT_TRUE(Synth().IsCustomizedSoundFont());
  EXPECT_TRUE(Item("CustomChannels").isChecked());
  EXPECT_FALSE(Program->SoundFonts->SFMenuItems()[0]->isChecked());
  for (int channel = 0; channel < 19; ++channel) {
    SCOPED_TRACE(channel);
    const ::Program expected = channel == 2 ? ::Program{startUp[2].id, 0, 7} : startUp[channel];
    EXPECT_EQ(ProgramOf(Synth(), channel), expected);
  }
  EXPECT_EQ(ShownTitle(), "Quavorn - Custom");
}

// After Done the song is saved with its channel programs instead of one SoundFont's name.
TEST_F(DialogCommandsTest, DoneWithoutADropChangesOnlyASongThatNamedOneSoundFont)
{
  const struct {
    const char* song;
    bool customized;
    bool changed;
  } cases[] = {
      {"naming a SoundFont", false, true},
      {"with its own channel programs", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    // Each case starts either in single-SoundFont mode or in custom mode, with the song clean.
    // This way the modified flag reflects only Done.
    Synth().SetCustomizedSoundFont(c.customized);
    Window().SetFileHasChanged(false);
    Item("CustomChannels").trigger();
    ASSERT_NE(Editor(), nullptr);
    QTest::mouseClick(Editor()->findChild<QPushButton*>(), Qt::LeftButton);
    DeleteClosedWindows();
    EXPECT_TRUE(Item("CustomChannels").isChecked());
    EXPECT_EQ(Window().FileHasChanged(), c.changed);
    EXPECT_EQ(ShownTitle(), c.changed ? "Quavorn - Untitled*" : "Quavorn - Untitled");
  }
}
