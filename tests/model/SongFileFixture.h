#pragma once

#include "model/SongFileReader.h"
#include "model/SongFileWriter.h"
#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// The song file format on plain values, over a temp folder: no window and no synthesizer.
class SongFileFixture : public ::testing::Test {
protected:
  QString WriteText(const QString& name, const QByteArray& bytes) const { return folder.Write(name, bytes); }
  static QByteArray ReadText(const QString& path) { return TempFolder::Read(path); }

  // Reads the text as a song file.
  SongFileReader::Result Read(const QByteArray& text) const
  {
    return SongFileReader().Read(WriteText(QStringLiteral("song.qvn"), text));
  }

  // The bytes the song and its SoundFont choice are saved as.
  QByteArray Written(const TumboSong& song, const SongSoundFonts& soundFonts = {QStringLiteral("TumboOriginal"), {}})
  {
    const QString path = folder.File(QStringLiteral("written.qvn"));
    QString reason;
    EXPECT_TRUE(SongFileWriter::Save(path, song, soundFonts, reason)) << reason.toStdString();
    return ReadText(path);
  }

  TempFolder folder;
};
