/*
 * Checks that TextOutputStream writes UTF-8 lines but keeps the target's old contents until Commit
 * succeeds. The old file must also survive a stream that is dropped without a commit, one that
 * cannot open, and one that hits a write error, which Commit reports with the system's reason.
 */
#include "platform/TextOutputStream.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

QByteArray Contents(const QString& path)
{
  QFile file(path);
  // A file that cannot be opened reads as "(missing)", so it fails any comparison with real
  // contents.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// An earlier version of the file, which a failed write must leave in place.
bool WriteOld(const QString& path)
{
  QFile old(path);
  return old.open(QIODevice::WriteOnly) && old.write("old") == 3;
}

}

TEST(TextOutputStream, WritesUtf8LinesAndReplacesTheFileOnlyOnCommit)
{
  TempFolder folder;
  const QString path = folder.File(QStringLiteral("out.txt"));
  ASSERT_TRUE(WriteOld(path));
  QByteArray expected;
  {
    TextOutputStream stream(path);
    ASSERT_TRUE(stream.Open());
    // Enough text to pass through several flushes.
    for (int i = 0; i < 20000; ++i) {
      stream.Write(u"line ");
      stream.WriteLine(QString::number(i));
      expected += "line " + QByteArray::number(i) + "\n";
    }
    stream.WriteLine();
    stream.WriteLine(u"é♪𝄞");
    expected += "\n\xC3\xA9\xE2\x99\xAA\xF0\x9D\x84\x9E\n";
    // Before Commit the target still holds the old contents, although all of the text has been
    // written.
    EXPECT_EQ(Contents(path), QByteArray("old"));
    ASSERT_TRUE(stream.Commit());
  }
  EXPECT_EQ(Contents(path), expected);

  // A stream dropped without a commit leaves the file as it was.
  {
    TextOutputStream stream(path);
    ASSERT_TRUE(stream.Open());
    stream.WriteLine(u"lost");
  }
  EXPECT_EQ(Contents(path), expected);
}

TEST(TextOutputStream, CannotOpenAFileInAFolderThatIsAFile)
{
  TempFolder folder;
  const QString plain = folder.File(QStringLiteral("plain"));
  QFile file(plain);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The parent of the target is a plain file, so no file can be created there.
  TextOutputStream stream(plain + QStringLiteral("/out.txt"));
  EXPECT_FALSE(stream.Open());
  // Commit after a failed Open also fails and leaves a reason.
  EXPECT_FALSE(stream.Commit());
  EXPECT_FALSE(stream.ErrorString().isEmpty());
}

TEST(TextOutputStream, AWriteBeyondTheFileSizeLimitFailsWithTheSystemsReason)
{
  TempFolder folder;
  const QString path = folder.File(QStringLiteral("limited.txt"));
  ASSERT_TRUE(WriteOld(path));
  TextOutputStream stream(path);
  ASSERT_TRUE(stream.Open());
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // 20000 lines of 27 bytes come to 540000 bytes, well past this 100000-byte limit.
  limited.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Without the stream's own handling the limit's signal ends the test program here.
  for (int i = 0; i < 20000; ++i)
    stream.WriteLine(u"more than the limit allows");
  const bool committed = stream.Commit();
  // The limit is put back before the file is read and before later tests run.
  setrlimit(RLIMIT_FSIZE, &previous);

  EXPECT_FALSE(committed);
  // The reason must be the system's text for EFBIG, the error a write past the file size limit
  // gets.
  EXPECT_EQ(stream.ErrorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(Contents(path), QByteArray("old"));
}
