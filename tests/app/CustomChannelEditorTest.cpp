/*
 * Tests the custom channel editor against an offline synthesizer loaded with the default SoundFont
 * and a two-bank test SoundFont copied into a temporary data folder. Each test opens the editor
 * through its single-instance Open, finds the channel list, preset list and SoundFont pop-up by
 * object name, and drives them by choosing in the pop-up or by sending drag events carrying preset
 * text to channel rows. Results are read back from the synthesizer's programs and from Changes,
 * which the editor's callback counts. The fixture deletes any editor still open and flushes
 * deferred deletions, so no instance outlives a test.
 */
#include "ChannelDrop.h"
#include "synth/SynthTestSupport.h"

#include "app/ChannelList.h"
#include "app/CustomChannelEditor.h"
#include "app/PresetList.h"
#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"
#include "synth/FluidSynthInterface.h"
#include "view/SpriteBank.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Program {
  unsigned id = 0, bank = 0, preset = 0;
  bool operator==(const Program&) const = default;
};

// Reads the channel's SoundFont id, bank and preset through GetProgram's out-parameters; the
// defaulted == lets EXPECT_EQ compare whole programs.
Program ProgramOf(const FluidSynthInterface& synth, int channel)
{
  Program program;
  synth.GetProgram(channel, program.id, program.bank, program.preset);
  return program;
}

// The default SoundFont and TwoBanks (bank 0 a sine, bank 1 a square), loaded in that order;
// the menu's default SoundFont item checked and selected as at start-up.
class CustomChannelEditorTest : public ::testing::Test {
protected:
  CustomChannelEditorTest()
  {
    // The Custom item goes into the menu and becomes checkable before AddStartUpItems fills the
    // menu, so the tests can read its checked state.
    Menu.addAction(CustomChannels);
    CustomChannels->setCheckable(true);
    SoundFonts.AddStartUpItems();
  }

  ~CustomChannelEditorTest() override
  {
    // Editor is a QPointer, so it is null once the editor has been deleted, and deleting null does
    // nothing.
    delete Editor;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  CustomChannelEditor& OpenEditor()
  {
    Editor = &CustomChannelEditor::Open(MainWindow, MidiOutput, SoundFonts, Sprites.SpriteBib, [this] { ++Changes; });
    return *Editor;
  }

  ChannelList& Channels() { return *Editor->findChild<ChannelList*>(QStringLiteral("lbChannels")); }
  PresetList& Presets() { return *Editor->findChild<PresetList*>(QStringLiteral("lbPresets")); }
  QComboBox& SoundFontList() { return *Editor->findChild<QComboBox*>(QStringLiteral("pmSoundFontList")); }
  QString Cell(QTableWidget& list, int row, int column) { return list.item(row, column)->text(); }

  // The drag of a preset row as the preset list makes it.
  std::unique_ptr<QMimeData> DragOfPresetRow(int row)
  {
    // The model allocates the QMimeData and leaves it to the caller; the unique_ptr frees it when
    // the test ends.
    return std::unique_ptr<QMimeData>(Presets().model()->mimeData({Presets().model()->index(row, 0)}));
  }

  std::pair<bool, bool> DragAndDrop(const QMimeData& data, QPoint at, Qt::DropActions actions = Qt::CopyAction)
  {
    return DropOnChannels(Channels(), data, at, actions);
  }

  QPoint RowCentre(int row) { return ChannelRowCentre(Channels(), row); }

  // Searches by the bank and preset shown in columns 0 and 1, so a test does not depend on the
  // list's row order; −1 when no row matches.
  int RowOfPreset(int bank, int preset)
  {
    for (int row = 0; row < Presets().rowCount(); ++row) {
      if (Cell(Presets(), row, 0) == QString::number(bank) && Cell(Presets(), row, 1) == QString::number(preset))
        return row;
    }
    return -1;
  }

  TemporaryDataHome DataHome;
  // As a member initializer this runs before MidiOutput below is built, so the synthesizer finds
  // TwoBanks in the SoundFonts folder; a test asserts the flag before relying on it.
  bool TwoBanksCopied = QDir().mkpath(DataHome.SoundFontsFolder()) &&
                        QFile::copy(TestSoundFont("TwoBanks.sf2"), DataHome.SoundFontsFolder() + "/TwoBanks.sf2");
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
  QMenu Menu;
  QAction* CustomChannels = new QAction(QStringLiteral("Custom..."), &Menu);
  SoundFontMenu SoundFonts{Menu, CustomChannels, MidiOutput};
  SpriteBank Sprites = SpriteBank::FromPictureFiles();
  QWidget MainWindow;
  QPointer<CustomChannelEditor> Editor;
  int Changes = 0;
};

}

// Opening makes the synthesizer customised while the default SoundFont item stays checked and
// Custom unchecked. All 19 rows show the channel number, the default SoundFont and its bank 0
// preset numbered like the channel; the pop-up lists both SoundFonts in load order with the first
// chosen, and the preset list shows the first SoundFont's 19 presets in its own iteration order.
TEST_F(CustomChannelEditorTest, ShowsEveryChannelAsTheSynthesizerHasItAndTheFirstSoundFontsPresets)
{
  ASSERT_TRUE(TwoBanksCopied);
  ASSERT_EQ(MidiOutput.GetSoundFontName(1, false), "TwoBanks");
  OpenEditor();
  EXPECT_EQ(Editor->windowTitle(), "Custom channel editor");
  EXPECT_EQ(Editor->size(), QSize(716, 421));
  EXPECT_EQ(Editor->windowModality(), Qt::WindowModal);
  EXPECT_EQ(Editor->parentWidget(), &MainWindow);
  EXPECT_TRUE(MidiOutput.IsCustomizedSoundFont());
  EXPECT_TRUE(SoundFonts.SFMenuItems()[0]->isChecked());
  EXPECT_FALSE(CustomChannels->isChecked());

  const auto tumbo = MidiOutput.GetSFont(0);
  ASSERT_EQ(Channels().rowCount(), 19);
  for (int channel = 0; channel < 19; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(Cell(Channels(), channel, 0), QString::number(channel));
    EXPECT_EQ(Cell(Channels(), channel, 2), "TumboOriginal");
    EXPECT_EQ(Cell(Channels(), channel, 3), tumbo->GetPreset(0, channel)->GetName());
    EXPECT_FALSE(Cell(Channels(), channel, 3).isEmpty());
  }

  ASSERT_EQ(SoundFontList().count(), 2);
  EXPECT_EQ(SoundFontList().itemText(0), "TumboOriginal");
  EXPECT_EQ(SoundFontList().itemText(1), "TwoBanks");
  EXPECT_EQ(SoundFontList().currentIndex(), 0);
  ASSERT_EQ(Presets().rowCount(), 19);
  tumbo->ResetPresetIterator();
  for (int row = 0; row < 19; ++row) {
    const auto preset = tumbo->NextPreset();
    EXPECT_EQ(Cell(Presets(), row, 0), QString::number(preset->GetBankNum()));
    EXPECT_EQ(Cell(Presets(), row, 1), QString::number(preset->GetPresetNum()));
    EXPECT_EQ(Cell(Presets(), row, 2), preset->GetName());
  }
}

TEST_F(CustomChannelEditorTest, EachChannelRowShowsItsInstrumentsSprite)
{
  OpenEditor();
  Editor->show();
  // Grabbing the viewport renders the rows; each sprite must appear one pixel in from the top left
  // of column 1, that is column 0's left edge plus its width, clipped to 19 rows.
  const QImage shown = Channels().viewport()->grab().toImage();
  for (int channel = 0; channel < 19; ++channel) {
    SCOPED_TRACE(channel);
    const Picture& sprite = Sprites.SpriteBib[channel].GetPicture();
    const QPoint cell =
        Channels().visualItemRect(Channels().item(channel, 0)).topLeft() + QPoint(Channels().columnWidth(0), 0);
    int checked = 0;
    for (int x = 0; x < sprite.Width(); ++x) {
      for (int y = 0; y < sprite.Height() && y < 19; ++y) {
        if (!sprite.MaskOpaque(x, y))
          continue;
        // The mask strips the alpha byte of the grabbed ARGB pixel so it compares with the
        // sprite's RGB colour; only opaque sprite pixels are checked, and more than 20 per sprite
        // are required.
        ASSERT_EQ(shown.pixel(cell + QPoint(1 + x, 1 + y)) & 0xFFFFFF, sprite.Pixel(x, y)) << x << ", " << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, 20);
  }
}

// Choosing TwoBanks shows its two presets and choosing the default again shows 19. After a click
// on the name column's header the rows must still read presets 0 to 18 in order, every column of
// even rows pale blue and of odd rows white.
TEST_F(CustomChannelEditorTest, ThePresetListFollowsThePopUpInTheSoundFontsOrderShadingEvenRows)
{
  OpenEditor();
  SoundFontList().setCurrentIndex(1);
  ASSERT_EQ(Presets().rowCount(), 2);
  EXPECT_EQ(Cell(Presets(), 0, 2) + "," + Cell(Presets(), 1, 2), "Bank Zero Sine,Bank One Square");

  SoundFontList().setCurrentIndex(0);
  ASSERT_EQ(Presets().rowCount(), 19);
  Editor->show();
  QHeaderView* heading = Presets().horizontalHeader();
  // sectionViewportPosition(2) is where the third column's header starts; 10 pixels in and halfway
  // down falls inside it.
  QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                    QPoint(heading->sectionViewportPosition(2) + 10, heading->height() / 2));
  for (int row = 0; row < 19; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell(Presets(), row, 1), QString::number(row));
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(Presets().item(row, column)->background().color(),
                row % 2 == 0 ? QColor(0xEE, 0xEE, 0xFF) : QColor(Qt::white));
  }
}

TEST_F(CustomChannelEditorTest, ADroppedPresetChangesThatChannelAloneAndIsHeard)
{
  OpenEditor();
  SoundFontList().setCurrentIndex(1);
  // Dropping TwoBanks' bank 1 preset 0, whose drag text is "1;0", on row 3 reports one change and
  // makes row 3 current; only channel 3's program and cells change, and every other channel keeps
  // its program and preset name.
  const unsigned twoBanks = MidiOutput.GetSFont(1)->GetID();
  std::vector<Program> before;
  for (int channel = 0; channel < 19; ++channel)
    before.push_back(ProgramOf(MidiOutput, channel));

  const int squareRow = RowOfPreset(1, 0);
  ASSERT_GE(squareRow, 0);
  const auto drag = DragOfPresetRow(squareRow);
  EXPECT_EQ(drag->text(), "1;0");
  EXPECT_EQ(DragAndDrop(*drag, RowCentre(3)), std::make_pair(true, true));

  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Channels().currentRow(), 3);
  for (int channel = 0; channel < 19; ++channel) {
    SCOPED_TRACE(channel);
    const Program expected = channel == 3 ? Program{twoBanks, 1, 0} : before[channel];
    EXPECT_EQ(ProgramOf(MidiOutput, channel), expected);
    EXPECT_EQ(Cell(Channels(), channel, 2), channel == 3 ? "TwoBanks" : "TumboOriginal");
    EXPECT_EQ(Cell(Channels(), channel, 3),
              channel == 3 ? "Bank One Square" : MidiOutput.GetChannelPresetName(channel));
  }

  // What channel 3 sounds now, against a synthesizer given the square directly and one left
  // as it was.
  const auto noteOnChannel3 = [](FluidSynthInterface& synth) {
    // The same note on channel 3, then a tenth of a second (4410 frames) rendered.
    synth.PlayNote(3, 7, 0, 16);
    return synth.Render(4410);
  };
  // A reference synthesizer given the square directly on channel 3, and one with its programs left
  // as they were; both first select the SoundFont whose id GetSoundFontID(0) returns.
  FluidSynthInterface square(AudioOutput::Offline);
  square.SelectSoundFont(square.GetSoundFontID(0));
  square.SetProgram(3, twoBanks, 1, 0);
  FluidSynthInterface unchanged(AudioOutput::Offline);
  unchanged.SelectSoundFont(unchanged.GetSoundFontID(0));
  const std::vector<float> heard = noteOnChannel3(MidiOutput);
  const std::vector<float> expected = noteOnChannel3(square);
  const std::vector<float> old = noteOnChannel3(unchanged);
  ASSERT_GT(Rms(heard), 0.01);
  std::vector<float> fromSquare(heard.size()), fromOld(heard.size());
  std::transform(heard.begin(), heard.end(), expected.begin(), fromSquare.begin(), std::minus<>());
  std::transform(heard.begin(), heard.end(), old.begin(), fromOld.begin(), std::minus<>());
  // The heard output must differ from the reference by under a thousandth of its loudness and from
  // the unchanged one by at least half; for a heard RMS of 0.2 that is below 0.0002 and at least
  // 0.1.
  EXPECT_LT(Rms(fromSquare), Rms(heard) / 1000);
  EXPECT_GT(Rms(fromOld), Rms(heard) / 2);
}

TEST_F(CustomChannelEditorTest, WhatTheEditorCannotUseIsRefusedAndChangesNothing)
{
  OpenEditor();
  Editor->show();
  std::vector<Program> before;
  for (int channel = 0; channel < 19; ++channel)
    before.push_back(ProgramOf(MidiOutput, channel));
  // Two pixels above the viewport's bottom; rowAt returning a negative row confirms the point lies
  // below the last row.
  const QPoint belowTheRows(RowCentre(18).x(), Channels().viewport()->height() - 2);
  ASSERT_LT(Channels().rowAt(belowTheRows.y()), 0);

  // A drop below the rows, text that is not numbers, preset 200 missing from the SoundFont, three
  // fields, and a move without copy must each be refused at both the move and the drop.
  const struct {
    const char* text;
    QPoint at;
    Qt::DropActions actions;
  } cases[] = {
      {"0;5", belowTheRows, Qt::CopyAction},   {"hello", RowCentre(2), Qt::CopyAction},
      {"0;200", RowCentre(2), Qt::CopyAction}, {"0;5;7", RowCentre(2), Qt::CopyAction},
      {"0;5", RowCentre(2), Qt::MoveAction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QMimeData data;
    data.setText(QString::fromLatin1(c.text));
    EXPECT_EQ(DragAndDrop(data, c.at, c.actions), std::make_pair(false, false));
  }
  EXPECT_EQ(Changes, 0);
  for (int channel = 0; channel < 19; ++channel)
    EXPECT_EQ(ProgramOf(MidiOutput, channel), before[channel]);

  // Text from elsewhere, well formed, is a preset of the SoundFont in the pop-up; a move is
  // taken as a copy, so the other program keeps its text.
  QMimeData data;
  data.setText(QStringLiteral("0;5"));
  // Copy or move is offered and accepted; channel 2 gets bank 0 preset 5 of the SoundFont at index
  // 0, the one chosen in the pop-up.
  EXPECT_EQ(DragAndDrop(data, RowCentre(2), Qt::CopyAction | Qt::MoveAction), std::make_pair(true, true));
  EXPECT_EQ(ProgramOf(MidiOutput, 2), (Program{MidiOutput.GetSFont(0)->GetID(), 0, 5}));
  EXPECT_EQ(Changes, 1);
}

// A SoundFont menu over an empty menu with no Custom item leaves the pop-up and preset list empty,
// and even well-formed text is refused, with no change reported.
TEST_F(CustomChannelEditorTest, WithoutSoundFontItemsThereIsNothingToChooseOrDrop)
{
  QMenu emptyMenu;
  SoundFontMenu noSoundFonts(emptyMenu, nullptr, MidiOutput);
  Editor = &CustomChannelEditor::Open(MainWindow, MidiOutput, noSoundFonts, Sprites.SpriteBib, [this] { ++Changes; });
  EXPECT_EQ(SoundFontList().count(), 0);
  EXPECT_EQ(Presets().rowCount(), 0);
  QMimeData data;
  data.setText(QStringLiteral("0;5"));
  EXPECT_EQ(DragAndDrop(data, RowCentre(2)), std::make_pair(false, false));
  EXPECT_EQ(Changes, 0);
  // Deleted before noSoundFonts and emptyMenu, which it was opened with, go out of scope at the
  // end of this body.
  delete Editor;
}

// A second Open while the editor is open returns it without rereading, so a program set on channel
// 4 meanwhile does not show. Once closed and deleted, a new Open reads channel 4 as TwoBanks' bank
// 0 and makes the synthesizer customised again.
TEST_F(CustomChannelEditorTest, OneEditorAtATimeEachReadingTheChannelsAfresh)
{
  CustomChannelEditor& first = OpenEditor();
  EXPECT_EQ(&OpenEditor(), &first);
  MidiOutput.SetProgram(4, MidiOutput.GetSFont(1)->GetID(), 0, 0);
  EXPECT_EQ(Cell(Channels(), 4, 3), MidiOutput.GetSFont(0)->GetPreset(0, 4)->GetName());

  first.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Editor.isNull());
  MidiOutput.SetCustomizedSoundFont(false);
  OpenEditor();
  EXPECT_EQ(Cell(Channels(), 4, 2), "TwoBanks");
  EXPECT_EQ(Cell(Channels(), 4, 3), "Bank Zero Sine");
  EXPECT_TRUE(MidiOutput.IsCustomizedSoundFont());
}

TEST_F(CustomChannelEditorTest, EveryWayOfClosingChecksCustomAndKeepsTheChannelsCustomised)
{
  // The Done button, Return, Escape and the close box must each delete the editor, check Custom,
  // uncheck every SoundFont item and leave the synthesizer customised.
  const struct {
    const char* way;
    std::function<void(CustomChannelEditor&)> close;
  } cases[] = {
      {"Done",
       [](CustomChannelEditor& editor) {
         QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("pbDone")), Qt::LeftButton);
       }},
      {"Return", [](CustomChannelEditor& editor) { QTest::keyClick(&editor, Qt::Key_Return); }},
      {"Escape", [](CustomChannelEditor& editor) { QTest::keyClick(&editor, Qt::Key_Escape); }},
      {"close box", [](CustomChannelEditor& editor) { editor.close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    // Each case starts with the second SoundFont item checked, so an editor that leaves it checked
    // fails.
    SoundFonts.DisableAllMenuItems();
    SoundFonts.SFMenuItems()[1]->setChecked(true);
    OpenEditor();
    Editor->show();
    c.close(*Editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Editor.isNull());
    EXPECT_TRUE(CustomChannels->isChecked());
    for (const SFMenuItem* item : SoundFonts.SFMenuItems())
      EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(MidiOutput.IsCustomizedSoundFont());
  }
}
