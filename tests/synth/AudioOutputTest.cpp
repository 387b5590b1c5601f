#include "SynthTestSupport.h"

#include "synth/FluidSynthInterface.h"
#include "synth/FluidSynthSettings.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

QStringList Messages;

void Collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
  Messages << message;
}

}

// Where no audio output opens (as on build machines) the program runs on silently and says
// so once, though start-up makes two synthesizers; where one opens it says nothing.
TEST(AudioOutput, WithoutAnyDriverTheProgramRunsSilentlyAndSaysSoOnce)
{
  TemporaryDataHome dataHome;
  Messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  FluidSynthInterface midiOutput(AudioOutput::Device);
  qInstallMessageHandler(previous);

  EXPECT_EQ(Messages.count(FluidSynthSettings::SilenceMessage()), midiOutput.AudioIsSilent() ? 1 : 0);
  EXPECT_EQ(midiOutput.PlayNote(0, 7, 0, 15), 57) << "notes are still taken";
  midiOutput.StopNote(0, 57);
}
