/*
 * Tests the song file commands of FileInputOutput on the real window, synthesizer and SoundFonts
 * menu: naming the song after its file, opening, saving, the replace question, failure reports,
 * and the SoundFont choice and channel programs read from a file. Sheets answers dialogs from
 * preset fields such as openAnswer, saveAnswer and questionAnswer. It records what was shown in
 * dialogs, questions, errors and messages. WriteText puts song text in the Files folder, and
 * ReadText reads a file back. The failure tests snapshot the song pointer, file path, channel
 * programs and checked menu items, and require them unchanged afterwards.
 */
#include "AppFixture.h"
#include "support/UnreadableFile.h"

#include "app/FileInputOutput.h"
#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The single dialog entry that Save records when the song has no file: a save dialog with the song
// filter and MySong.qvn suggested.
const QString SaveDialog = QStringLiteral("save Quavorn Song (*.qvn) MySong.qvn");

// Wraps the body in an XML declaration and a QuavornSong root. The default attributes give tempo
// 120 and measure 3, and a caller's root replaces both.
QByteArray Doc(const QByteArray& body, const QByteArray& root = "tempo=\"120\" measure=\"3\"")
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuavornSong " + root + ">\n" + body + "\n</QuavornSong>\n";
}

Program ProgramOf(const FluidSynthInterface& synth, int channel)
{
  Program program;
  synth.GetProgram(channel, program.id, program.bank, program.preset);
  return program;
}

}

// The window's song file commands on the real window, synthesizer and SoundFonts menu; the
// dialogs are answered by the test.
class FileCommands : public AppFixture {
protected:
  FileInputOutput& IO() { return *Window().FileIO; }
  // Comparing this pointer before and after a command shows whether a new song replaced the old
  // one.
  const std::shared_ptr<TumboSong>& CurrentSong() { return Program->MySong.Song(); }

  QString WriteText(const QString& name, const QByteArray& bytes) const { return Files.Write(name, bytes); }
  static QByteArray ReadText(const QString& path) { return TempFolder::Read(path); }

  // Opens the text as a song file; true when no error sheet was shown.
  bool Open(const QByteArray& text)
  {
    // Always writes song.qvn, replacing the previous text. Sheets.errors is not cleared here, so
    // callers clear it first when they open more than once.
    IO().OpenFile(WriteText(QStringLiteral("song.qvn"), text));
    return Sheets.errors.empty();
  }

  // Loads a second SoundFont, "Tiny" (one preset, 0), after the default one.
  void AddTinySoundFont()
  {
    // The SoundFont must load and be named Tiny at index 1, which is the index GetSoundFontID
    // reads later.
    ASSERT_TRUE(Program->SoundFonts->AddSoundFont(TestSoundFont("Tiny.sf2")).Succeeded());
    ASSERT_EQ(Synth().GetSoundFontName(1, false), QStringLiteral("Tiny"));
  }

  // Channel programs 0 to 18 in order, so they can be compared as one vector.
  std::vector<::Program> Programs()
  {
    std::vector<::Program> programs;
    for (int channel = 0; channel < 19; ++channel)
      programs.push_back(ProgramOf(Synth(), channel));
    return programs;
  }

  // The texts of the checked SoundFonts-menu items, "Custom..." included.
  QStringList CheckedItems() { return CheckedTexts(*Window().Menus().Menu(QStringLiteral("SoundFontMenu"))); }
};

TEST_F(FileCommands, NamesTheSongAfterItsFile)
{
  // A .qvn extension is dropped in any letter case and any other ending is kept. A name that is
  // only .qvn leaves an empty name, and no file gives Untitled.
  const std::pair<QString, QString> cases[] = {
      {QString(), QStringLiteral("Untitled")},
      {QStringLiteral("/songs/Tune.qvn"), QStringLiteral("Tune")},
      {QStringLiteral("/songs/Tune.QvN"), QStringLiteral("Tune")},
      {QStringLiteral("/songs/.qvn"), QString()},
      {QStringLiteral("/songs/Tune.txt"), QStringLiteral("Tune.txt")},
      {QStringLiteral("/songs/Tune.qvn.bak"), QStringLiteral("Tune.qvn.bak")},
      {QStringLiteral("/songs/vn"), QStringLiteral("vn")},
  };
  for (const auto& [file, name] : cases) {
    IO().SetFile(file);
    EXPECT_EQ(IO().GetFileName(), name) << file.toStdString();
  }
  IO().DiscardFile();
  EXPECT_EQ(IO().GetFileName(), QStringLiteral("Untitled"));
}

TEST_F(FileCommands, OpeningNothingChangesNothing)
{
  // A folder named like a song. Opening it, a missing file or an empty answer must change neither
  // the song, the file nor the view, and must show no error.
  QDir(Files.Path()).mkdir(QStringLiteral("folder.qvn"));
  const QString cases[] = {QString(), Files.File(QStringLiteral("missing.qvn")),
                           Files.File(QStringLiteral("folder.qvn"))};
  const auto oldSong = CurrentSong();
  IO().SetFile(QStringLiteral("/songs/Old.qvn"));
  for (const QString& file : cases) {
    Sheets.openAnswer = file;
    IO().Open();
    EXPECT_EQ(CurrentSong(), oldSong);
    EXPECT_EQ(IO().SFile, QStringLiteral("/songs/Old.qvn"));
    EXPECT_TRUE(View().isEnabled());
    EXPECT_TRUE(Sheets.errors.empty());
  }
  // Each attempt shows exactly one open dialog with the song filter.
  EXPECT_EQ(Sheets.dialogs, QStringList(3, QStringLiteral("open Quavorn Song (*.qvn)")));
}

TEST_F(FileCommands, OpensTheChosenFile)
{
  // A document without an XML declaration still loads; its tempo of 99 shows it was read.
  Sheets.openAnswer = WriteText(QStringLiteral("Chosen.qvn"), "<QuavornSong tempo=\"99\"><chord/></QuavornSong>");
  IO().Open();
  EXPECT_EQ(Song().BeatsPerMinute, 99);
  EXPECT_EQ(IO().SFile, Sheets.openAnswer);
  EXPECT_EQ(ShownTitle(), QStringLiteral("Quavorn - Chosen"));
}

TEST_F(FileCommands, ShowsTheSongReadTitledWithItsFile)
{
  const QString path = WriteText(QStringLiteral("Three.qvn"), Doc("<chord><star>A</star></chord>\n<chord/>"));
  const auto oldSong = CurrentSong();
  Window().SetFileHasChanged(true);

  // OpenFile loads the path directly, with no dialog, replacing a song that was marked changed.
  IO().OpenFile(path);

  ASSERT_NE(CurrentSong(), oldSong);
  EXPECT_EQ(Song().NumberOfChords(), 14);
  EXPECT_EQ(Song().MeasureLength, 3);
  EXPECT_EQ(IO().SFile, path);
  EXPECT_FALSE(Window().FileHasChanged());
  EXPECT_EQ(ShownTitle(), QStringLiteral("Quavorn - Three"));
  EXPECT_TRUE(View().isEnabled());
  EXPECT_TRUE(Sheets.errors.empty());
}

TEST_F(FileCommands, SaveWithoutAFileAsksForOneAndACancelKeepsEverything)
{
  Window().SetFileHasChanged(true);
  // With no file, Save asks for one. The unanswered dialog cancels, leaving no file and the song
  // still changed.
  IO().Save();
  EXPECT_EQ(Sheets.dialogs, QStringList{SaveDialog});
  EXPECT_TRUE(IO().SFile.isEmpty());
  EXPECT_TRUE(Window().FileHasChanged());

  const QString old = WriteText(QStringLiteral("Old.qvn"), "old");
  IO().SetFile(old);
  // Save As with an empty answer keeps the old path and content and writes no other file.
  IO().SaveAs();
  EXPECT_EQ(IO().SFile, old);
  EXPECT_TRUE(Window().FileHasChanged());
  EXPECT_EQ(ReadText(old), QByteArray("old"));
  EXPECT_EQ(QDir(Files.Path()).entryList(QDir::Files), QStringList{QStringLiteral("Old.qvn")});
}

TEST_F(FileCommands, SaveAsGivesTheNameTheSongExtension)
{
  // A name without an extension gets .qvn, and .qvn in any case is kept. Any other extension gets
  // .qvn appended.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Plain"), QStringLiteral("Plain.qvn")},
      {QStringLiteral("Upper.QVN"), QStringLiteral("Upper.QVN")},
      {QStringLiteral("Other.txt"), QStringLiteral("Other.txt.qvn")},
  };
  for (const auto& [chosen, written] : cases) {
    Window().SetFileHasChanged(true);
    Sheets.saveAnswer = Files.File(chosen);
    IO().Save();
    EXPECT_EQ(IO().SFile, Files.File(written));
    EXPECT_TRUE(ReadText(Files.File(written)).startsWith("<?xml")) << written.toStdString();
    EXPECT_FALSE(Window().FileHasChanged());
    // Clears the path so the next Save asks again.
    IO().DiscardFile();
  }
  // None of these names existed, so no replace question was asked.
  EXPECT_TRUE(Sheets.questions.empty());
}

TEST_F(FileCommands, AsksBeforeReplacingAFileItsOwnExtensionNamed)
{
  const QString existing = WriteText(QStringLiteral("Song.qvn"), "old");
  Sheets.saveAnswer = Files.File(QStringLiteral("Song"));
  Window().SetFileHasChanged(true);

  // Button 1 of Replace/Cancel is Cancel, which leaves the old file, no path and the song still
  // changed.
  Sheets.questionAnswer = 1;
  IO().SaveAs();
  ASSERT_EQ(Sheets.questions.size(), 1u);
  const RecordedSheet& question = Sheets.questions.front();
  EXPECT_EQ(question.message, QStringLiteral("\"Song.qvn\" already exists. Do you want to replace it?"));
  EXPECT_EQ(question.buttons, (QStringList{"Replace", "Cancel"}));
  EXPECT_EQ(ReadText(existing), QByteArray("old"));
  EXPECT_TRUE(IO().SFile.isEmpty());
  EXPECT_TRUE(Window().FileHasChanged());

  // Button 0 is Replace, which writes the song over Song.qvn and adopts its path.
  Sheets.questionAnswer = 0;
  IO().SaveAs();
  EXPECT_TRUE(ReadText(existing).startsWith("<?xml"));
  EXPECT_EQ(IO().SFile, existing);
  EXPECT_FALSE(Window().FileHasChanged());

  // A name chosen with the extension was already confirmed in the dialog.
  Sheets.saveAnswer = existing;
  IO().SaveAs();
  EXPECT_EQ(Sheets.questions.size(), 2u);
}

TEST_F(FileCommands, AFailedSaveReportsItKeepsTheOldFileAndTheSongChanged)
{
  const QString old = WriteText(QStringLiteral("Old.qvn"), "old");
  // The parent of this path is a regular file, so no file can be created under it.
  const QString underAFile = WriteText(QStringLiteral("plain"), "a file") + QStringLiteral("/Song.qvn");
  // Two hundred extra chords make the written document exceed the 1024-byte limit of the last
  // case.
  for (int i = 0; i < 200; ++i)
    Song().AppendChord();

  struct Case {
    const char* what;
    QString target;
    bool viaSaveAs;
    rlim_t sizeLimit;
    // The system's reason the explanation gives; empty when it is not looked at.
    QString reason;
    // Whether the target was there, so that the explanation may say it was kept.
    bool existed;
  };
  const Case cases[] = {
      {"folder is a file", underAFile, false, RLIM_INFINITY, {}, false},
      {"folder is a file, Save As", underAFile, true, RLIM_INFINITY, {}, false},
      // The write itself fails part-way, as on a full disk; the limit's signal does not end the
      // program.
      {"write fails", old, false, 1024, QString::fromLocal8Bit(std::strerror(EFBIG)), true},
  };
  for (const Case& c : cases) {
    // Save As cases start from the old file and pick the target in the dialog; Save cases write
    // straight to the target.
    IO().SetFile(c.viaSaveAs ? old : c.target);
    Sheets.saveAnswer = c.target;
    Sheets.errors.clear();
    Window().SetFileHasChanged(true);
    rlimit saved{};
    // RLIMIT_FSIZE caps the size this process may write. Past it, writes fail with EFBIG, whose
    // system text the explanation must contain.
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = c.sizeLimit;
    setrlimit(RLIMIT_FSIZE, &limited);

    if (c.viaSaveAs)
      IO().SaveAs();
    else
      IO().Save();

    // Restored before any assertion, so a failing ASSERT cannot leave the limit set for later
    // tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(Sheets.errors.size(), 1u) << c.what;
    EXPECT_EQ(Sheets.errors.front().title, QStringLiteral("Save"));
    EXPECT_EQ(Sheets.errors.front().message, QStringLiteral("The song could not be saved."));
    // An empty reason is contained in any text, so only the write case checks the system's reason.
    EXPECT_TRUE(Sheets.errors.front().explanation.contains(c.target)) << c.what;
    EXPECT_TRUE(Sheets.errors.front().explanation.contains(c.reason))
        << c.what << ": " << Sheets.errors.front().explanation.toStdString();
    EXPECT_EQ(Sheets.errors.front().explanation.endsWith(QStringLiteral(". The file on disk was left as it was.")),
              c.existed)
        << c.what << ": " << Sheets.errors.front().explanation.toStdString();
    EXPECT_TRUE(Window().FileHasChanged()) << c.what;
    EXPECT_EQ(IO().SFile, c.viaSaveAs ? old : c.target) << c.what;
    EXPECT_EQ(ReadText(old), QByteArray("old")) << c.what;
  }
  // No case leaves a new or partial file in the folder.
  EXPECT_EQ(QDir(Files.Path()).entryList(QDir::Files), (QStringList{"Old.qvn", "plain"}));
}

TEST_F(FileCommands, AppliesTheSongsSoundFontChoice)
{
  AddTinySoundFont();
  const unsigned tiny = static_cast<unsigned>(Synth().GetSoundFontID(1));
  const std::vector<::Program> startUp = Programs();
  struct Case {
    QByteArray soundFont;
    QStringList checked;
    bool customized;
    unsigned channelSoundFont;
  };
  // An exactly matching name selects a loaded SoundFont, and |custom| selects Custom... and custom
  // mode. A missing name, or one differing only in case, selects nothing and leaves channel 0 on
  // the start-up SoundFont.
  const Case cases[] = {
      {"Tiny", {"Tiny"}, false, tiny},
      {"|custom|", {"Custom..."}, true, startUp[0].id},
      // A SoundFont that is not loaded: nothing selected, no item checked.
      {"Missing", {}, false, startUp[0].id},
      {"tiny", {}, false, startUp[0].id},
  };
  for (const Case& c : cases) {
    // Returns to the first SoundFont before each case, so every open starts from the start-up
    // programs.
    Program->SoundFonts->SFMenuItems()[0]->trigger();
    ASSERT_EQ(Programs(), startUp);
    ASSERT_TRUE(Open(Doc("<chord/>", "soundfont=\"" + c.soundFont + "\""))) << c.soundFont.constData();
    EXPECT_EQ(CheckedItems(), c.checked) << c.soundFont.constData();
    EXPECT_EQ(Synth().IsCustomizedSoundFont(), c.customized) << c.soundFont.constData();
    EXPECT_EQ(ProgramOf(Synth(), 0).id, c.channelSoundFont) << c.soundFont.constData();
  }
}

TEST_F(FileCommands, SetsChannelProgramsAndReportsEachMissingSoundFontOnce)
{
  const std::vector<::Program> startUp = Programs();
  // Channel 3 takes bank 0, preset 5 and keeps its SoundFont id. Channels 4 to 7, which name Gone
  // or Lost, keep their start-up programs. Gone, used three times, is named once.
  ASSERT_TRUE(Open(Doc("<channelconfig>\n"
                       "<channel number=\"3\" sfont=\"TumboOriginal\" bank=\"0\" preset=\"5\" />\n"
                       "<channel number=\"4\" sfont=\"Gone\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"5\" sfont=\"Gone\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"6\" sfont=\"Lost\" bank=\"1\" preset=\"1\" />\n"
                       "<channel number=\"7\" sfont=\"Gone\" bank=\"-4\" preset=\"x\" />\n"
                       "</channelconfig>\n<chord/>",
                       "soundfont=\"|custom|\"")));
  EXPECT_EQ(Sheets.messages, QStringList{"Soundfonts Gone and Lost could not be found."});
  EXPECT_EQ(ProgramOf(Synth(), 3), (::Program{startUp[3].id, 0, 5}));
  for (int channel : {4, 5, 6, 7})
    EXPECT_EQ(ProgramOf(Synth(), channel), startUp[static_cast<std::size_t>(channel)]) << channel;
  EXPECT_TRUE(Synth().IsCustomizedSoundFont());
}

TEST_F(FileCommands, NamesTheMissingSoundFontsInOneShortMessage)
{
  // Fifty n's plus "end" is too long, so the message keeps 39 n's followed by an ellipsis.
  const QString longName = QString(50, u'n') + QStringLiteral("end");
  const struct {
    int count;
    QString name;
    QString message;
  } cases[] = {
      {1, QStringLiteral("Gone"), QStringLiteral("Soundfont Gone1 could not be found.")},
      {3, QStringLiteral("Gone"), QStringLiteral("Soundfonts Gone1, Gone2 and Gone3 could not be found.")},
      {1000, QStringLiteral("Gone"), QStringLiteral("Soundfonts Gone1, Gone2, Gone3 and 997 more could not be found.")},
      {1, longName, QStringLiteral("Soundfont ") + QString(39, u'n') + QStringLiteral("… could not be found.")},
  };
  // At most three names are listed, and the rest are counted: 1000 - 3 = 997 more.
  for (const auto& c : cases) {
    QByteArray channels;
    // Each name is distinct (Gone1, Gone2, and so on), and all of them target channel 1.
    for (int i = 1; i <= c.count; ++i)
      channels += "<channel number=\"1\" sfont=\"" + c.name.toUtf8() + QByteArray::number(i) + "\"/>\n";
    Sheets.messages.clear();
    ASSERT_TRUE(Open(Doc("<channelconfig>" + channels + "</channelconfig><chord/>", "soundfont=\"|custom|\"")));
    EXPECT_EQ(Sheets.messages, QStringList{c.message});
  }
}

TEST_F(FileCommands, RefusesABadFileWithOneErrorAndChangesNothing)
{
  struct Case {
    const char* what;
    QByteArray text;
    QString message;
    QString explanation;
  };
  const QString notValid = QStringLiteral("This is not a valid Quavorn Song file.");
  const Case cases[] = {
      {"an unknown element", Doc("<chord/>\n<chord><zebra/></chord>", "soundfont=\"TumboOriginal\" tempo=\"60\""),
       notValid, QStringLiteral("An error occured at line 4, column ")},
      // The SoundFont choice and channel programs of a file that fails later are not applied,
      // nor are their missing SoundFonts reported.
      {"a failure after the SoundFont choice",
       Doc("<channelconfig><channel number=\"0\" sfont=\"TumboOriginal\" bank=\"0\" preset=\"2\"/>"
           "<channel number=\"1\" sfont=\"Gone\"/></channelconfig>\n<chord/>\n<chord><zebra/></chord>",
           "soundfont=\"|custom|\""),
       notValid, QStringLiteral("An error occured at line 5, column ")},
      {"no column", Doc(""), notValid, QStringLiteral("An error occured at line ")},
  };
  const QString previousFile = Files.File(QStringLiteral("Previous.qvn"));
  for (const Case& c : cases) {
    // Each case starts from a known file marked as changed, so the title Previous* shows that the
    // failed open changed nothing.
    IO().SetFile(previousFile);
    Window().SetFileHasChanged(true);
    Sheets.errors.clear();
    const auto oldSong = CurrentSong();
    const std::vector<::Program> oldPrograms = Programs();
    const QStringList oldChecks = CheckedItems();

    EXPECT_FALSE(Open(c.text)) << c.what;

    ASSERT_EQ(Sheets.errors.size(), 1u) << c.what;
    EXPECT_EQ(Sheets.errors.front().title, QStringLiteral("Open"));
    EXPECT_EQ(Sheets.errors.front().message, c.message);
    EXPECT_TRUE(Sheets.errors.front().explanation.startsWith(c.explanation))
        << Sheets.errors.front().explanation.toStdString();
    EXPECT_EQ(CurrentSong(), oldSong) << c.what;
    EXPECT_EQ(Programs(), oldPrograms) << c.what;
    // Custom mode stays off, even though the second file asked for it.
    EXPECT_FALSE(Synth().IsCustomizedSoundFont()) << c.what;
    EXPECT_EQ(CheckedItems(), oldChecks) << c.what;
    EXPECT_TRUE(Sheets.messages.isEmpty()) << c.what;
    EXPECT_EQ(IO().SFile, previousFile) << c.what;
    EXPECT_TRUE(Window().FileHasChanged()) << c.what;
    EXPECT_EQ(ShownTitle(), QStringLiteral("Quavorn - Previous*")) << c.what;
    EXPECT_TRUE(View().isEnabled()) << c.what;
  }
}

TEST_F(FileCommands, AFileThatCannotBeReadIsReportedWithTheSystemsReason)
{
  const QString path = WriteText(QStringLiteral("Locked.qvn"), Doc("<chord/>"));
  const QString previousFile = Files.File(QStringLiteral("Previous.qvn"));
  IO().SetFile(previousFile);
  const auto oldSong = CurrentSong();
  {
    const UnreadableFile locked(path);
    // The open runs while locked exists; the block ends its lifetime before the checks.
    IO().OpenFile(path);
  }
  ASSERT_EQ(Sheets.errors.size(), 1u);
  EXPECT_EQ(Sheets.errors.front().title, QStringLiteral("Open"));
  EXPECT_EQ(Sheets.errors.front().message, QStringLiteral("The song file could not be read."));
  EXPECT_EQ(Sheets.errors.front().explanation,
            QStringLiteral("Quavorn could not read \"%1\": Permission denied.").arg(path));
  EXPECT_EQ(CurrentSong(), oldSong);
  EXPECT_EQ(IO().SFile, previousFile);
  EXPECT_TRUE(View().isEnabled());
}

TEST_F(FileCommands, APipeOrADeviceIsRefusedWithOneMessageAndTheSongStays)
{
  const QString pipe = Files.File(QStringLiteral("pipe.qvn"));
  // A FIFO, a link to /dev/zero and /dev/null are each refused as not regular files. The open must
  // return instead of waiting on the pipe or reading /dev/zero.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString link = Files.File(QStringLiteral("zero.qvn"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
  const QString previousFile = Files.File(QStringLiteral("Previous.qvn"));
  for (const QString& file : {pipe, link, QStringLiteral("/dev/null")}) {
    IO().SetFile(previousFile);
    Sheets.errors.clear();
    const auto oldSong = CurrentSong();
    Sheets.openAnswer = file;

    IO().Open();

    ASSERT_EQ(Sheets.errors.size(), 1u) << file.toStdString();
    EXPECT_EQ(Sheets.errors.front().title, QStringLiteral("Open"));
    EXPECT_EQ(Sheets.errors.front().message, QStringLiteral("The song file could not be read."));
    EXPECT_EQ(Sheets.errors.front().explanation,
              QStringLiteral("Quavorn could not read \"%1\": Not a regular file.").arg(file));
    EXPECT_EQ(CurrentSong(), oldSong);
    EXPECT_EQ(IO().SFile, previousFile);
    EXPECT_TRUE(View().isEnabled());
  }
}

TEST_F(FileCommands, TheTitleShowsTheFileNameAsItIs)
{
  // Qt's [*] placeholder must appear literally in the title, and the modified mark is appended
  // after the name.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("a[*]b.qvn"), QStringLiteral("Quavorn - a[*]b")},
      {QStringLiteral("[*].qvn"), QStringLiteral("Quavorn - [*]")},
      {QStringLiteral("x[*][*]y[*].qvn"), QStringLiteral("Quavorn - x[*][*]y[*]")},
      {QStringLiteral("[[*]].qvn"), QStringLiteral("Quavorn - [[*]]")},
  };
  // Each case clicks a fresh column so that the click adds a note and marks the song.
  int column = 0;
  for (const auto& [name, title] : cases) {
    Sheets.saveAnswer = Files.File(name);
    Item("SaveAs").trigger();
    EXPECT_EQ(ShownTitle(), title) << name.toStdString();
    // The modified mark still shows, after the name.
    ClickStaff(column++, 5);
    EXPECT_EQ(ShownTitle(), title + u'*') << name.toStdString();
  }
}

TEST_F(FileCommands, DialogsAreTitledByTheirCommandAndOpenInTheSongsFolder)
{
  // Each command records one title and one folder, in this order.
  const char* commands[] = {"FileOpen", "SaveAs", "FileImport", "AddSoundFont"};
  const QStringList titles = {"Open", "Save As", "Import TBC file", "Add SoundFont"};
  // Untitled, the sheets choose the folder; with a file, its folder.
  for (const QString& file : {QString(), Files.File(QStringLiteral("Song.qvn"))}) {
    IO().SetFile(file);
    Sheets.dialogTitles.clear();
    Sheets.dialogFolders.clear();
    for (const char* command : commands)
      Item(command).trigger();
    EXPECT_EQ(Sheets.dialogTitles, titles);
    // Untitled, the four folders are empty; with a file, each is the song's folder.
    EXPECT_EQ(Sheets.dialogFolders, QStringList(4, file.isEmpty() ? QString() : Files.Path()));
  }
}
