#pragma once

#include "transport/PlaybackRig.h"

#include <QApplication>

#include <memory>

// The playback strip draws what a song file brings: an accepted song plays a few frames on the
// real score view, never shown, each frame half a second after the one before so the strip
// moves on to new columns.
inline void PlayFewFrames(const std::shared_ptr<TumboSong>& song)
{
  PlaybackRig rig;
  rig.Slot.Replace(song);
  rig.Play();
  for (int frame = 0; frame < 16 && rig.Playback->IsRunning(); ++frame)
    rig.NextFrame(500);
}

// The score view is a widget, so the fuzzer runs in an application on Qt's offscreen platform.
inline void StartOffscreenApplication(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
}
