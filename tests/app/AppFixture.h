#pragma once

#include "app/App.h"
#include "app/MainMenu.h"
#include "app/Sequencer.h"
#include "support/FakeSheets.h"
#include "synth/FluidSynthInterface.h"
#include "synth/SynthTestSupport.h"
#include "view/TBGraphics.h"
#include "view/TBInstrumentBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QString>

#include <functional>
#include <optional>
#include <ostream>

// A channel's program as the synthesizer reports it.
struct Program {
  unsigned id = 0;
  unsigned bank = 0;
  unsigned preset = 0;
  bool operator==(const Program&) const = default;
};

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << text.toStdString();
}

// The texts of a menu's checked items.
QStringList CheckedTexts(const QMenu& menu);

// The real program, shown under the offscreen platform: the real App with its sprites, its
// synthesizer rendered offline, its SoundFonts folder in a fresh data folder, and its window.
// Only the questions and file dialogs are answered by the test, through FakeSheets.
class AppFixture : public ::testing::Test {
protected:
  AppFixture();
  ~AppFixture() override;

  Sequencer& Window() { return *Program->FirstWin; }
  TBGraphics& View() { return Window().ScoreView(); }
  TumboSong& Song() { return *Program->MySong.Song(); }
  FluidSynthInterface& Synth() { return *Program->MidiOutput; }
  QAction& Item(const char* name) { return *Window().Menus().Item(QString::fromLatin1(name)); }

  // A press and release on the staff at that visible column and staff position.
  void ClickStaff(int column, int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton);
  // The pointer moves, no button held, over that visible column and staff position.
  void HoverStaff(int column, int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The pointer moves into the volume strip, where no note is previewed.
  void HoverVolumeStrip();
  // A press in the strip above the staff, over a visible column.
  void ClickMarkStrip(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton);
  void ClickInstrumentBar(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Answers the next modal sheet (the tempo sheet) by typing text and pressing key.
  static void AnswerTempoSheet(const QString& text, int key);
  // Loudness of the next tenth of a second the synthesizer renders.
  double Loudness();
  // Releases the preview notes and lets the synthesizer fall silent.
  void RenderSilence();
  // Whether the title shows the song's name with the modified mark.
  QString ShownTitle() const;

  TemporaryDataHome DataHome;
  TempFolder Files;
  std::optional<App> Program;
  FakeSheets Sheets;
  int Quits = 0;
};
