#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The per-user folder the program keeps its SoundFonts in, with the default SoundFont that
// must always be there. Only files: the synthesizer loads what it is given.
class SoundFontFolder {
public:
  // What copying a file in gave: the file in the folder to load, and whether the copy was made
  // now (a file already there holding the same bytes is used as it is); on failure only why.
  struct Copy {
    QString File;
    bool Made = false;
    QString Error;
    QString Explanation;
  };

  // Finds the folder in the user's data folder, creating it when missing, and copies the
  // default SoundFont into it when no file of that name, in any letter case, is there.
  SoundFontFolder();

  const QString& Path() const { return Folder; }
  // The names of its files as the system spells them, by name ignoring letter case.
  std::vector<QByteArray> FilesInOrder() const;
  static bool IsDefaultFileName(const QString& name);
  // Puts the default SoundFont back in place of a file of its name that does not load, which is
  // kept beside it under another name. Returns the restored file, or empty when none could be
  // made; notice tells the user what happened.
  QString RepairDefault(const QString& damaged, QString& notice) const;
  // Why the folder cannot serve, in the system's words, for the user; empty when it can.
  QString Problem() const;
  // Copies a file in under its own name. Overwrites nothing: a different file of that name is
  // refused. Reads the whole file, so a large one takes a while.
  Copy CopyIn(const QString& file) const;

private:
  static QString DefaultFileName();
  static bool CopyDefault(const QString& target);

  QString Folder;
};
