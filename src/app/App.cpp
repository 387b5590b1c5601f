/*
 * Wires the program's lasting objects together and runs start-up. The synthesizer facade is either
 * built at once or given a callback for when its build finishes. The start-up notices appear once
 * the window is visible and the synthesizer is built, whichever comes last. Documents handed to
 * the program are opened with every failure reported rather than thrown.
 */
#include "app/App.h"

#include "app/MainMenu.h"
#include "app/Sequencer.h"
#include "app/SoundFontMenu.h"
#include "synth/FluidSynthInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <exception>

App::App(AudioOutput output, SynthesizerBuild build)
    : Sprites(SpriteBank::FromPictureFiles())
    , MidiOutput(build == SynthesizerBuild::First
                     ? std::make_unique<FluidSynthInterface>(output)
                     : std::make_unique<FluidSynthInterface>(output, [this] { SynthesizerBuilt(); }))
{
  auto menuBar = std::make_unique<MainMenu>();
  SoundFonts = new SoundFontMenu(*menuBar->Menu(QStringLiteral("SoundFontMenu")),
                                 menuBar->Item(QStringLiteral("CustomChannels")), *MidiOutput);
  // When built beside, these items are added later by SynthesizerBuilt, through the callback given
  // to the facade.
  if (build == SynthesizerBuild::First)
    SoundFonts->AddStartUpItems();
  // release hands the menu bar on to the window, and App keeps no ownership of it.
  FirstWin = std::make_unique<Sequencer>(MySong, Sprites, *MidiOutput, *SoundFonts, menuBar.release());
  // A secondary window may still be open: the run ends with the main window.
  FirstWin->QuitApplication = [] { QCoreApplication::quit(); };
}

App::~App() = default;

void App::Show()
{
  FirstWin->show();
  // If the synthesizer is still being built beside, SynthesizerBuilt shows the notices instead.
  if (MidiOutput->IsBuilt())
    ShowStartUpNotices();
}

void App::WaitForLibrary()
{
  MidiOutput->WaitForLibrary();
}

void App::SynthesizerBuilt()
{
  SoundFonts->AddStartUpItems();
  // Before the window shows, Show tells.
  if (FirstWin && FirstWin->isVisible())
    ShowStartUpNotices();
}

void App::ShowStartUpNotices()
{
  if (MidiOutput->AudioIsSilent())
    ShowNotice(FluidSynthSettings::SilenceMessage());
  if (!MidiOutput->StartUpNotice().isEmpty())
    ShowNotice(MidiOutput->StartUpNotice());
  // From now on a sound server that goes away is told when it happens.
  MidiOutput->WhenSoundLost([this] { ShowNotice(FluidSynthSettings::ServerLostMessage()); });
}

void App::ShowNotice(const QString& message)
{
  auto* notice =
      new QMessageBox(QMessageBox::Information, QStringLiteral("Quavorn"), message, QMessageBox::Ok, FirstWin.get());
  // Each notice is non-modal and deleted on close, so several can stand at once and none blocks
  // its caller.
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->setWindowModality(Qt::NonModal);
  notice->show();
}

void App::Event_OpenDocument(const QString& file)
{
  // Checking first means a missing path or a directory gets a plain reason and never reaches
  // OpenFile.
  if (!QFileInfo(file).isFile()) {
    DocumentNotOpened(QStringLiteral("%1 is not a file; nothing was opened.").arg(QDir::toNativeSeparators(file)));
    return;
  }
  // Called from the event loop, which no exception may cross.
  try {
    FirstWin->FileIO->OpenFile(file);
  } catch (const std::exception& error) {
    DocumentNotOpened(QString::fromUtf8(error.what()));
  }
}

void App::DocumentNotOpened(const QString& reason)
{
  std::fprintf(stderr, "Quavorn: %s\n", qPrintable(reason));
  FirstWin->WindowSheets().ShowError(QStringLiteral("Open"), QStringLiteral("The song file could not be opened."),
                                     reason);
}
