#pragma once

#include "model/TumboSong.h"

#include <QByteArrayView>
#include <QString>

// Imports the song text files of another composer program (TBC files); it never writes them.
// A TBC text is a header ("4/4*" or "3/4*"), up to 384 beats of six note slots and a volume
// letter each, and a tempo.
class TbcImport {
public:
  virtual ~TbcImport() = default;

  // Reads the file into a new song. Only on True does `song` change: it then holds the new
  // song. False for a file that cannot be read, that is no regular file or is far larger than
  // any TBC song, and for a text that breaks any rule.
  virtual bool ReadTBCFile(const QString& file, TumboSong& song);
  // The same on text already read; each byte is one character.
  bool ReadTBCText(QByteArrayView text, TumboSong& song);
};
