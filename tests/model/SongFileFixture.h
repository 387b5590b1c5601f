#pragma once

#include "model/SongFileFakes.h"
#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// The application's song slot, the window, the synthesizer with two loaded SoundFonts (the
// first selected, as at start-up) and the window's song file object, over a temp folder.
class SongFileFixture : public ::testing::Test {
protected:
  SongFileFixture()
  {
    synth.soundFonts = {{1, QStringLiteral("TumboOriginal")}, {2, QStringLiteral("Strings")}};
    synth.SelectSoundFont(1);
    marks.checkedSoundFont = 0;
    window.fileIO = &io;
  }

  QString WriteText(const QString& name, const QByteArray& bytes) const
  {
    const QString path = folder.File(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  static QByteArray ReadText(const QString& path)
  {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  TempFolder folder;
  SongSlot slot;
  const std::shared_ptr<TumboSong>& song = slot.Song();
  FakeSynthesizer synth;
  FakeMenuMarks marks;
  FakeWindow window;
  FileInputOutput io{slot, synth, marks};
};
