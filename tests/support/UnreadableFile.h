#pragma once

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

// A file that cannot be read, as for a user without the right to: it gets no permissions, and
// for as long as this object lives a test run as root runs as an unprivileged user (root reads
// any file). Its folder stays open to that user, so the file is still seen to exist.
class UnreadableFile {
public:
  explicit UnreadableFile(const QString& path)
  {
    QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                              QFile::ExeOther);
    QFile::setPermissions(path, {});
    if (geteuid() == 0 && seteuid(Nobody) == 0)
      droppedRoot = true;
  }
  ~UnreadableFile()
  {
    if (droppedRoot && seteuid(0) != 0)
      std::abort();
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
  static constexpr uid_t Nobody = 65534;
  bool droppedRoot = false;
};
