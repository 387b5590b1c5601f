/*
 * Carries out the song file commands for the window. Save and Save As both end in WriteFile, which
 * passes the song and the current SoundFont choice to SongFileWriter and reports any failure on
 * the window's sheets. OpenFile reads with SongFileReader, and only on success does it apply the
 * SoundFonts, replace the song and remember the file. SFile is the state every command shares:
 * Save turns into Save As while it is empty, and GetFileName and SongFolder work out the title and
 * the dialog folder from it. After each command the window callbacks set the changed flag and
 * refresh the title.
 */
#include "app/FileInputOutput.h"

#include "app/SongSoundFontSetting.h"
#include "model/QuavornFileTypes.h"
#include "model/SongFileReader.h"
#include "model/SongFileWriter.h"
#include "model/SongSlot.h"
#include "platform/Sheets.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Compares the last four characters without regard to case, so "Tune.QVN" and "tune.qvn" both
// match. A name shorter than four characters, such as "ab", never matches.
bool EndsInSongExtension(const QString& name)
{
  return name.right(4).toUpper() == u".QVN";
}

}

FileInputOutput::FileInputOutput(SongSlot& mySong, SongSoundFontSetting& soundFonts, Window window)
    : MySong(mySong)
    , SoundFonts(soundFonts)
    , TheWindow(std::move(window))
{
}

bool FileInputOutput::WriteFile(const QString& file)
{
  // Checked before writing. After a failed write, the file being present no longer tells whether
  // it was there before, and the report's wording depends on that.
  const bool existed = QFileInfo::exists(file);
  QString reason;
  if (SongFileWriter::Save(file, *MySong.Song(), SoundFonts.Current(), reason))
    return true;
  // Only a file that was there can have been kept.
  const QString kept = existed ? QStringLiteral(" The file on disk was left as it was.") : QString();
  TheWindow.WindowSheets().ShowError(
      QStringLiteral("Save"), QStringLiteral("The song could not be saved."),
      QStringLiteral("Quavorn could not write \"%1\": %2.%3").arg(QDir::toNativeSeparators(file), reason, kept));
  return false;
}

bool FileInputOutput::AskToReplace(const QString& file)
{
  const QFileInfo info(file);
  const int answer = TheWindow.WindowSheets().AskQuestion(
      QStringLiteral("Save As"),
      QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(info.fileName()),
      QStringLiteral("A file with this name already exists in \"%1\". Replacing it overwrites what it holds.")
          .arg(QDir::toNativeSeparators(info.absolutePath())),
      {QStringLiteral("Replace"), QStringLiteral("Cancel")});
  // Button 0 is "Replace"; any other answer counts as no.
  return answer == 0;
}

void FileInputOutput::Save()
{
  // An untitled song has no file to write to, so Save behaves like Save As.
  if (SFile.isEmpty()) {
    SaveAs();
    return;
  }
  // On failure the changed flag stays set. The window's SavingRequest reads that flag to tell that
  // the save did not happen.
  if (WriteFile(SFile))
    TheWindow.SetFileHasChanged(false);
}

void FileInputOutput::SaveAs()
{
  QString file = TheWindow.WindowSheets().ChooseFileToSave(QStringLiteral("Save As"), QuavornFileTypes::TextXML(),
                                                           SongFolder(), QStringLiteral("MySong.qvn"));
  // A cancelled dialog keeps the song's file.
  if (file.isEmpty())
    return;
  // Example: "Song.txt" becomes "Song.txt.qvn", and because the name is new, the replace question
  // is asked again for it.
  if (!EndsInSongExtension(QFileInfo(file).fileName())) {
    file += QStringLiteral(".qvn");
    // The dialog asked only about the name that was chosen.
    if (QFileInfo::exists(file) && !AskToReplace(file))
      return;
  }
  if (!WriteFile(file))
    return;
  // SFile changes only after a successful write, so a failed Save As leaves the song tied to its
  // earlier file.
  SFile = file;
  TheWindow.SetFileHasChanged(false);
}

QString FileInputOutput::GetFileName() const
{
  if (SFile.isEmpty())
    return QStringLiteral("Untitled");
  const QString name = QFileInfo(SFile).fileName();
  // Example: "Tune.qvn" is shown as "Tune", while "Tune.mid" keeps its extension.
  return EndsInSongExtension(name) ? name.chopped(4) : name;
}

void FileInputOutput::DiscardFile()
{
  SFile.clear();
}

void FileInputOutput::SetFile(const QString& file)
{
  SFile = file;
}

QString FileInputOutput::SongFolder() const
{
  return SFile.isEmpty() ? QString() : QFileInfo(SFile).absolutePath();
}

void FileInputOutput::Open()
{
  OpenFile(
      TheWindow.WindowSheets().ChooseFileToOpen(QStringLiteral("Open"), QuavornFileTypes::TextXML(), SongFolder()));
}

void FileInputOutput::OpenFile(const QString& file)
{
  const QFileInfo info(file);
  if (file.isEmpty() || !info.exists() || info.isDir())
    return;
  // The view takes no input until the song it shows is settled.
  TheWindow.EnableScoreView(false);
  SongFileReader reader;
  SongFileReader::Result read = reader.Read(file);
  switch (read.Failed) {
  case SongFileReader::Failure::None: {
    // Any text that Apply returns is shown as a message, but the song still loads.
    const QString missing = SoundFonts.Apply(read.SoundFonts);
    if (!missing.isEmpty())
      TheWindow.WindowSheets().ShowMessage(missing);
    MySong.Replace(std::move(read.Song));
    SFile = file;
    break;
  }
  case SongFileReader::Failure::NotValid:
    TheWindow.WindowSheets().ShowError(
        QStringLiteral("Open"), QStringLiteral("This is not a valid Quavorn Song file."),
        QStringLiteral("An error occured at line %1, column %2").arg(read.Line).arg(read.Column));
    break;
  case SongFileReader::Failure::Unreadable:
    TheWindow.WindowSheets().ShowError(
        QStringLiteral("Open"), QStringLiteral("The song file could not be read."),
        QStringLiteral("Quavorn could not read \"%1\": %2.").arg(QDir::toNativeSeparators(file), read.Reason));
    break;
  }
  // A refused file keeps the changed flag; the title is brought up to date either way.
  TheWindow.SetFileHasChanged(read.Failed != SongFileReader::Failure::None && TheWindow.FileHasChanged());
  // Runs after a failure too, redrawing the song that stayed. The view only takes input again
  // after it is shown.
  TheWindow.ShowSong();
  TheWindow.EnableScoreView(true);
}
