#include "synth/SoundFontFolder.h"

#include "common/SongConstants.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether two files hold the same bytes; a file that cannot be read matches nothing.
bool SameContent(const QString& first, const QString& second)
{
  QFile a(first), b(second);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
    return false;
  while (!a.atEnd()) {
    if (a.read(1 << 16) != b.read(1 << 16))
      return false;
  }
  return true;
}

// A name beside the file that no file has yet.
QString FreeNameBeside(const QString& file, const QString& suffix)
{
  QString name = file + suffix;
  for (int number = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++number)
    name = file + suffix + QStringLiteral("-%1").arg(number);
  return name;
}

}

SoundFontFolder::SoundFontFolder()
    : Folder(QDir(Folders::ApplicationDataFolder()).filePath(QStringLiteral("SoundFonts")))
{
  QDir().mkpath(Folder);
  // The default in any letter case is the default: no second copy beside it.
  const std::vector<QByteArray> names = Folders::FileNames(Folder);
  const bool present = std::any_of(names.begin(), names.end(),
                                   [](const QByteArray& name) { return IsDefaultFileName(QFile::decodeName(name)); });
  if (!present)
    CopyDefault(QDir(Folder).filePath(DefaultFileName()));
}

// By name ignoring letter case, so the menu's order does not depend on the file system.
// Names starting with a dot are listed too: such a SoundFont can be added, and must load again.
std::vector<QByteArray> SoundFontFolder::FilesInOrder() const
{
  std::vector<QByteArray> names = Folders::FileNames(Folder);
  std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
    const int byName = QFile::decodeName(a).compare(QFile::decodeName(b), Qt::CaseInsensitive);
    return byName != 0 ? byName < 0 : a < b;
  });
  return names;
}

QString SoundFontFolder::DefaultFileName()
{
  return QString::fromLatin1(SongConstants::DefaultSoundFont) + QLatin1String(".sf2");
}

bool SoundFontFolder::IsDefaultFileName(const QString& name)
{
  return name.compare(DefaultFileName(), Qt::CaseInsensitive) == 0;
}

bool SoundFontFolder::CopyDefault(const QString& target)
{
  const QString resources = Folders::ResourcesFolder();
  return !resources.isEmpty() && QFile::copy(QDir(resources).filePath(DefaultFileName()), target);
}

QString SoundFontFolder::RepairDefault(const QString& damaged, QString& notice) const
{
  const QString name = QFileInfo(damaged).fileName();
  const QString kept = FreeNameBeside(damaged, QStringLiteral(".damaged"));
  if (!QFile::rename(damaged, kept)) {
    notice = QStringLiteral("The default SoundFont “%1” is damaged and could not be replaced.").arg(name);
    return {};
  }
  const QString restored = QDir(Folder).filePath(DefaultFileName());
  // Another spelling of the default may be there already, and loaded.
  const bool copied = !QFileInfo::exists(restored) && CopyDefault(restored);
  notice = QFileInfo::exists(restored)
               ? QStringLiteral("The default SoundFont “%1” was damaged and has been put back as it came with Quavorn. "
                                "The damaged file was kept as “%2”.")
                     .arg(name, QFileInfo(kept).fileName())
               : QStringLiteral("The default SoundFont “%1” was damaged and could not be put back. "
                                "The damaged file was kept as “%2”.")
                     .arg(name, QFileInfo(kept).fileName());
  return copied ? restored : QString();
}

QString SoundFontFolder::Problem() const
{
  const std::filesystem::path path(QFile::encodeName(Folder).toStdString());
  const QString shown = QDir::toNativeSeparators(Folder);
  const auto reason = [](const std::error_code& error) { return QString::fromLocal8Bit(error.message()); };
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    std::filesystem::create_directories(path, error);
    if (!error)
      error = std::make_error_code(std::errc::not_a_directory);
    return QStringLiteral("The SoundFonts folder “%1” cannot be used: %2. Without a SoundFont, songs play silently.")
        .arg(shown, reason(error));
  }
  std::filesystem::directory_iterator listing(path, error);
  if (error)
    return QStringLiteral("The SoundFonts folder “%1” cannot be read: %2. Without a SoundFont, songs play silently.")
        .arg(shown, reason(error));
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return QStringLiteral("The SoundFonts folder “%1” cannot be written to: %2. No SoundFont can be added.")
        .arg(shown, reason(std::error_code(errno, std::generic_category())));
  return {};
}

SoundFontFolder::Copy SoundFontFolder::CopyIn(const QString& file) const
{
  const QString name = QFileInfo(file).fileName();
  Copy copy;
  copy.File = QDir(Folder).filePath(name);
  // A file of that name already there is used only when it is the same SoundFont: nothing
  // is overwritten, and a different one is not loaded in its place.
  if (QFileInfo::exists(copy.File)) {
    if (!SameContent(file, copy.File)) {
      copy.Error = QStringLiteral("A different SoundFont named “%1” is already in the SoundFonts folder.").arg(name);
      copy.Explanation = QStringLiteral("Give the file another name to add it beside the one there.");
    }
    return copy;
  }
  QFile source(file);
  copy.Made = source.copy(copy.File);
  if (!copy.Made) {
    copy.Error = QStringLiteral("“%1” could not be copied into the SoundFonts folder.").arg(name);
    copy.Explanation = source.errorString();
  }
  return copy;
}
