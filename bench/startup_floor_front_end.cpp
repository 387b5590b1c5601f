// Floor of the start-up benchmark: a plain Qt front end for FluidSynth. It makes the
// synthesizer and its audio driver, loads the SoundFont named on the command line, then shows
// an empty window of Quavorn's size.
#include "StartUpFloorSynth.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  const StartUpFloorSynth synth(argc > 1 ? argv[1] : nullptr);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Front end"));
  window.resize(960, 560);
  window.show();
  return application.exec();
}
