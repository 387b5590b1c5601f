/*
 * Checks how the facade prepares and reads the SoundFonts folder at start-up and how it adds a
 * chosen file. The cases are a damaged default, a default in another letter case, names whose
 * bytes are not valid UTF-8, refused additions that leave the folder untouched, and a folder that
 * cannot serve. Each test has its own data folder through the fixture's TemporaryDataHome. Place
 * writes files there before StartUp constructs a FluidSynthInterface; Names and FolderFiles read
 * back what the facade loaded and what lies on disk. Default holds the bytes of the default
 * SoundFont among the resources, for comparing a repaired copy.
 */
#include "support/UnreadableFile.h"
#include "synth/FluidSynthInterface.h"
#include "synth/SynthTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

QByteArray ReadFile(const QString& path)
{
  QFile file(path);
  // An unreadable file gives empty bytes, so a comparison fails instead of the test stopping.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SoundFonts folder of a temporary data folder, and the facade made over it.
class SoundFontFolderTest : public ::testing::Test {
protected:
  // Puts a file into the SoundFonts folder before start-up; the name goes to the system as
  // the bytes given.
  void Place(const QByteArray& name, const QByteArray& bytes)
  {
    QDir().mkpath(Folder);
    QFile file;
    // POSIX open takes the name as raw bytes, so names that are not valid UTF-8 reach the file
    // system unchanged.
    const int fd = ::open((QFile::encodeName(Folder) + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // AutoCloseHandle makes the QFile close the descriptor when it goes out of scope.
    ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.write(bytes);
  }

  std::unique_ptr<FluidSynthInterface> StartUp() const
  {
    return std::make_unique<FluidSynthInterface>(AudioOutput::Offline);
  }

  QStringList Names(const FluidSynthInterface& midiOutput) const
  {
    QStringList names;
    // GetSoundFontUBound is the highest index, so the loop includes it.
    for (int index = 0; index <= midiOutput.GetSoundFontUBound(); ++index)
      names << midiOutput.GetSoundFontName(index, false);
    return names;
  }

  QStringList FolderFiles() const
  {
    // Hidden brings in dot files, and the case-insensitive order keeps expected lists stable.
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  }

  TemporaryDataHome DataHome;
  // Members are set up in declaration order, so DataHome already exists when its folder path is
  // read.
  QString Folder = DataHome.SoundFontsFolder();
  const QByteArray Default = ReadFile(QStringLiteral(QUAVORN_RESOURCES "/TumboOriginal.sf2"));
};

}

TEST_F(SoundFontFolderTest, ADamagedDefaultIsPutBackKeptBesideAndToldOnce)
{
  const QByteArray truncated = ReadFile(TestSoundFont("Truncated.sf2"));
  // The damaged default is tried under its exact name and in another letter case.
  for (const char* damaged : {"TumboOriginal.sf2", "tumbooriginal.SF2"}) {
    SCOPED_TRACE(damaged);
    // Clears the previous round's files.
    QDir(Folder).removeRecursively();
    Place(damaged, truncated);

    const auto repaired = StartUp();
    EXPECT_EQ(Names(*repaired), QStringList{"TumboOriginal"});
    EXPECT_EQ(ReadFile(Folder + "/TumboOriginal.sf2"), Default);
    // The damaged file is kept under its own name with .damaged added.
    const QString kept = QString::fromLatin1(damaged) + ".damaged";
    EXPECT_EQ(ReadFile(Folder + '/' + kept), truncated);
    EXPECT_EQ(FolderFiles(), QStringList({"TumboOriginal.sf2", kept}));
    EXPECT_TRUE(repaired->StartUpNotice().contains(kept)) << repaired->StartUpNotice().toStdString();

    // A second start-up finds a good default, so the notice must be empty: the damage is told only
    // once.
    const auto next = StartUp();
    EXPECT_EQ(Names(*next), QStringList{"TumboOriginal"});
    EXPECT_EQ(next->StartUpNotice(), "");
  }
}

TEST_F(SoundFontFolderTest, TheDefaultIsFoundIgnoringLetterCase)
{
  Place("tumbooriginal.SF2", Default);
  const auto midiOutput = StartUp();
  // The default in another case counts as present, so no second copy is written.
  EXPECT_EQ(FolderFiles(), QStringList{"tumbooriginal.SF2"}) << "no second default beside it";
  EXPECT_EQ(Names(*midiOutput), QStringList{"tumbooriginal"});
  EXPECT_EQ(midiOutput->StartUpNotice(), "");
}

TEST_F(SoundFontFolderTest, EveryFileLoadsWhateverBytesItsNameHas)
{
  const QByteArray notUtf8 = "Bad\xff\xfe.sf2";
  Place(notUtf8, ReadFile(TestSoundFont("Tiny.sf2")));
  Place("Caf\xc3\xa9.sf2", ReadFile(TestSoundFont("Tiny.sf2")));
  const auto midiOutput = StartUp();
  // The names lose the .sf2 extension; the first name is shown as the expected list gives it, with
  // replacement characters for its bytes.
  EXPECT_EQ(Names(*midiOutput), QStringList({"Bad\uFFFD\uFFFD", "Café", "TumboOriginal"}));
  // The index matches the position in Names.
  EXPECT_EQ(midiOutput->GetSoundFontByName("Café"), 1);
  // Qt cannot name this file to remove it with its folder.
  EXPECT_EQ(::unlink((QFile::encodeName(Folder) + '/' + notUtf8).constData()), 0);
}

TEST_F(SoundFontFolderTest, AddingCopiesOnlyAReadableSoundFont)
{
  const auto midiOutput = StartUp();
  TempFolder chosen;
  const QString huge = chosen.File("Huge.sf2");
  {
    // A gigabyte that is no SoundFont, made without writing it.
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64{1} << 30));
  }
  const QString pipe = chosen.File("Pipe.sf2");
  // A FIFO with the SoundFont extension: neither a regular file nor a SoundFont.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString locked = chosen.File("Locked.sf2");
  // A valid SoundFont that the loop makes unreadable only for its own case.
  QFile::copy(TestSoundFont("Tiny.sf2"), locked);

  const char* const noSoundFont = "The file you have selected isn't a valid SoundFont v2 file.";
  const struct {
    QString file;
    bool unreadable;
    const char* message;
    const char* explanation;
  } cases[] = {
      {huge, false, noSoundFont, "A SoundFont file should have the .sf2 extention."},
      {pipe, false, noSoundFont, "A SoundFont file should have the .sf2 extention."},
      {locked, true, "“Locked.sf2” cannot be read.", "Permission denied"},
      {chosen.File("Missing.sf2"), false, "“Missing.sf2” cannot be read.", "No such file or directory"},
  };
  // Every refusal must leave the folder exactly as it was.
  const QStringList before = FolderFiles();
  // A copy of more than this fails, so no refusal below can come after a copy.
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // 1 << 20 bytes is 1 MiB, far below the 1 GiB file.
  limited.rlim_cur = 1 << 20;
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
  // process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The file stays unreadable only for the AddSoundFont call.
    std::unique_ptr<UnreadableFile> lock = c.unreadable ? std::make_unique<UnreadableFile>(c.file) : nullptr;
    const AddedSoundFont added = midiOutput->AddSoundFont(c.file);
    lock.reset();
    EXPECT_EQ(added.Error, QString::fromUtf8(c.message));
    EXPECT_EQ(added.Explanation, QString::fromUtf8(c.explanation));
    // 0 means only the default is loaded.
    EXPECT_EQ(midiOutput->GetSoundFontUBound(), 0);
    EXPECT_EQ(FolderFiles(), before);
  }
  // Limit and handler go back to what they were for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
}

// Silence from a folder that cannot serve would look like success: start-up says once which
// folder it is and why.
TEST_F(SoundFontFolderTest, AFolderThatCannotServeIsNamedWithTheSystemsReason)
{
  const struct {
    const char* name;
    // spoil returns the lock when there is one, so the permission change lasts while the facade is
    // built.
    std::function<std::unique_ptr<UnreadableFile>(const QString&)> spoil;
    QString says;
  } cases[] = {
      {"a file in its place",
       [](const QString& folder) {
         QDir().mkpath(QFileInfo(folder).absolutePath());
         // Opening for writing creates an empty file where the folder should be; there is nothing
         // to undo, hence nullptr.
         QFile file(folder);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         return nullptr;
       },
       "cannot be used: Not a directory"},
      {"unreadable",
       [](const QString& folder) {
         QDir().mkpath(folder);
         return std::make_unique<UnreadableFile>(folder);
       },
       "cannot be read: Permission denied"},
      {"read-only",
       [](const QString& folder) {
         QDir().mkpath(folder);
         QFile(folder + "/other").open(QIODevice::WriteOnly);
         return std::make_unique<UnreadableFile>(folder + "/other");
       },
       "cannot be written to: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own data folder.
    TemporaryDataHome home;
    const QString folder = home.SoundFontsFolder();
    // The user the test becomes can reach the folder's parents.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::chmod(QFile::encodeName(QFileInfo(QFileInfo(folder).absolutePath()).absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), 0755);
    // spoilt lives to the end of the round and is released there.
    const auto spoilt = c.spoil(folder);
    const FluidSynthInterface midiOutput(AudioOutput::Offline);
    // The notice quotes the folder's full path in curly quotes.
    EXPECT_TRUE(midiOutput.StartUpNotice().contains(QStringLiteral("“%1”").arg(folder)))
        << midiOutput.StartUpNotice().toStdString();
    EXPECT_TRUE(midiOutput.StartUpNotice().contains(c.says)) << midiOutput.StartUpNotice().toStdString();
  }
}

TEST_F(SoundFontFolderTest, AUsableFolderIsNotMentioned)
{
  const FluidSynthInterface midiOutput(AudioOutput::Offline);
  // With a folder that serves, the notice is empty.
  EXPECT_EQ(midiOutput.StartUpNotice(), QString());
}
