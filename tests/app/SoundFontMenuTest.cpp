/*
 * Tests the SoundFonts menu builder against an offline synthesizer facade, with the SoundFonts
 * folder inside a temporary data folder. Each test first seeds that folder with Place. It then
 * calls StartUp, which builds the facade over the folder's current contents and lets SoundFontMenu
 * insert one item per SoundFont ahead of the Custom item the fixture made. Checks read both sides:
 * texts and check marks from the QMenu, and list size, names, IDs and lookups from the facade, so
 * menu order and the facade's index order must agree. Adding, rejecting and choosing SoundFonts
 * are exercised after start-up.
 */
#include "app/SoundFontMenu.h"
#include "app/SFMenuItem.h"
#include "synth/FluidSynthInterface.h"
#include "synth/SynthTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper, not from the test, so a failed
// open records the failure with the path and skips the write while the caller carries on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
  QFile file(path);
  // A file that cannot be opened gives an empty QByteArray rather than a failure, so two missing
  // files compare equal.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SoundFonts menu as the menu bar will build it, with the program's SoundFonts folder in
// a temporary data folder.
class SoundFontMenuTest : public ::testing::Test {
protected:
  // Menu and Custom are already built by their member initializers; Menu is declared first, so
  // Custom has a menu to join. The body appends the separator and Add SoundFont after Custom, so
  // the menu starts as Custom, separator, Add SoundFont, and SoundFont items have to be inserted
  // before Custom.
  SoundFontMenuTest()
  {
    Custom->setCheckable(true);
    Menu.addSeparator();
    Menu.addAction(QStringLiteral("Add SoundFont"));
  }

  // Puts a file into the SoundFonts folder before start-up.
  void Place(const QString& name, const QByteArray& bytes)
  {
    // mkpath also succeeds when the folder exists, so repeated Place calls work. It has to run
    // before the write because the temporary data home starts without the folder, as the first
    // test asserts.
    QDir().mkpath(Folder);
    WriteFile(QDir(Folder).filePath(name), bytes);
  }

  // Makes the facade over the folder as it now is, and its menu items as start-up does.
  void StartUp()
  {
    // The facade is built before SoundFontMenu because the menu builder is given a reference to
    // it.
    MidiOutput = std::make_unique<FluidSynthInterface>(AudioOutput::Offline);
    Items = std::make_unique<SoundFontMenu>(Menu, Custom, *MidiOutput);
    Items->AddStartUpItems();
  }

  // Separators read as "-" so a whole menu compares as one list, e.g. {"TumboOriginal",
  // "Custom...", "-", "Add SoundFont"} after a plain start-up.
  QStringList MenuTexts() const
  {
    QStringList texts;
    for (const QAction* action : Menu.actions())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }

  QStringList CheckedTexts() const
  {
    QStringList texts;
    for (const QAction* action : Menu.actions()) {
      if (action->isChecked())
        texts << action->text();
    }
    return texts;
  }

  // GetSoundFontUBound gives the highest index and -1 for an empty list, so adding one gives the
  // count: 0 with nothing loaded, 4 after four entries.
  int ListSize() const { return MidiOutput->GetSoundFontUBound() + 1; }

  // Member order matters: DataHome comes first so Folder can ask it for the path, and Menu comes
  // before Custom. Destruction runs in reverse, so Items is destroyed before MidiOutput, which it
  // refers to.
  TemporaryDataHome DataHome;
  QString Folder = DataHome.SoundFontsFolder();
  QMenu Menu{QStringLiteral("SoundFonts")};
  QAction* Custom = Menu.addAction(QStringLiteral("Custom..."));
  std::unique_ptr<FluidSynthInterface> MidiOutput;
  std::unique_ptr<SoundFontMenu> Items;
};

}

TEST_F(SoundFontMenuTest, StartUpCreatesTheFolderAndSelectsTheDefaultSoundFont)
{
  // The temporary data home starts without a SoundFonts folder, so this test shows that start-up
  // creates it and copies the bundled default there byte for byte.
  ASSERT_FALSE(QFileInfo::exists(Folder));
  StartUp();
  ASSERT_TRUE(QFileInfo(Folder).isDir());
  EXPECT_EQ(ReadFile(Folder + "/TumboOriginal.sf2"), ReadFile(QStringLiteral(QUAVORN_RESOURCES "/TumboOriginal.sf2")));
  EXPECT_EQ(MenuTexts(), QStringList({"TumboOriginal", "Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(CheckedTexts(), QStringList({"TumboOriginal"}));
  EXPECT_EQ(MidiOutput->GetLoadedSoundFont(), "TumboOriginal");
  // A preset name on channel 6 shows the default was loaded into the synthesizer, not merely
  // listed.
  EXPECT_EQ(MidiOutput->GetChannelPresetName(6), "Dog");
}

TEST_F(SoundFontMenuTest, EverySoundFontOfTheFolderIsListedByNameIgnoringCase)
{
  const QByteArray tiny = ReadFile(TestSoundFont("Tiny.sf2"));
  Place("b.sf2", tiny);
  Place("A.SF2", tiny);
  // This file has no extension, yet it is listed below as c; the text file, the truncated
  // SoundFont and the directory named like a SoundFont are all left out.
  Place("c", ReadFile(TestSoundFont("TwoBanks.sf2")));
  Place("notes.txt", "not a SoundFont");
  Place("Broken.sf2", ReadFile(TestSoundFont("Truncated.sf2")));
  QDir().mkpath(Folder + "/Aardvark.sf2");
  StartUp();

  // The order ignores case, so A precedes b, and the default sorts after c.
  const QStringList names = {"A", "b", "c", "TumboOriginal"};
  ASSERT_EQ(ListSize(), 4);
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(MidiOutput->GetSoundFontName(index, false), names[index]);
    // With false the first argument is a list index; with true it is the ID that GetSoundFontID
    // gives for that index, and both must name the same entry.
    EXPECT_EQ(MidiOutput->GetSoundFontName(MidiOutput->GetSoundFontID(index), true), names[index]);
    EXPECT_EQ(MidiOutput->GetSFont(index)->GetID(), static_cast<unsigned>(MidiOutput->GetSoundFontID(index)));
    EXPECT_EQ(Items->SFMenuItems()[index]->text(), names[index]);
  }
  EXPECT_EQ(MenuTexts(), QStringList({"A", "b", "c", "TumboOriginal", "Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(CheckedTexts(), QStringList({"TumboOriginal"}));

  // Lookup ignores case and an .sf2 extension in any case, so "A.sf2" finds 0 and "B.SF2" finds 1.
  // Yet c is not found by name although it is listed, a skipped file such as Broken gives -1, and
  // so does the empty name.
  const struct {
    const char* name;
    int index;
  } lookups[] = {{"a", 0}, {"A.sf2", 0}, {"B.SF2", 1}, {"tumbooriginal", 3}, {"c", -1}, {"Broken", -1}, {"", -1}};
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    EXPECT_EQ(MidiOutput->GetSoundFontByName(QString::fromUtf8(lookup.name)), lookup.index);
  }
}

TEST_F(SoundFontMenuTest, WithoutAnySoundFontEveryQueryAnswersNeutrally)
{
  // A folder in the default SoundFont's place keeps it from being copied.
  QDir().mkpath(Folder + "/TumboOriginal.sf2");
  StartUp();
  // With nothing loaded, every query at index 0 falls back: "Error" or "" for names, -1 for IDs
  // and lookups, nullptr for GetSFont.
  EXPECT_EQ(MidiOutput->GetSoundFontUBound(), -1);
  EXPECT_EQ(MenuTexts(), QStringList({"Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(MidiOutput->GetSoundFontName(0, true), "Error");
  EXPECT_EQ(MidiOutput->GetSoundFontName(0, false), "");
  EXPECT_EQ(MidiOutput->GetSoundFontID(0), -1);
  EXPECT_EQ(MidiOutput->GetSFont(0), nullptr);
  EXPECT_EQ(MidiOutput->GetChannelSFont(0), "");
  EXPECT_EQ(MidiOutput->GetChannelPresetName(0), "");
  EXPECT_EQ(MidiOutput->GetSoundFontByName("TumboOriginal"), -1);
  EXPECT_EQ(MidiOutput->GetLoadedSoundFont(), "Error");
}

TEST_F(SoundFontMenuTest, AnAddedSoundFontGetsAnUncheckedItemBeforeCustom)
{
  StartUp();
  TempFolder chosen;
  const QString piano = chosen.File("Piano.sf2");
  QFile::copy(TestSoundFont("TwoBanks.sf2"), piano);
  // The default's file is removed before adding, to show that AddSoundFont puts a missing default
  // back (checked below).
  QFile::remove(Folder + "/TumboOriginal.sf2");

  // Adding copies the chosen file into the folder, appends an item just before Custom and leaves
  // the check on the current SoundFont.
  EXPECT_TRUE(Items->AddSoundFont(piano).Succeeded());
  EXPECT_EQ(MenuTexts(), QStringList({"TumboOriginal", "Piano", "Custom...", "-", "Add SoundFont"}));
  EXPECT_EQ(CheckedTexts(), QStringList({"TumboOriginal"})) << "the check does not move";
  ASSERT_EQ(ListSize(), 2);
  EXPECT_EQ(Items->SFMenuItems().size(), 2u);
  EXPECT_EQ(Items->SFMenuItems()[1]->text(), "Piano");
  EXPECT_EQ(ReadFile(Folder + "/Piano.sf2"), ReadFile(piano));
  EXPECT_TRUE(QFileInfo::exists(Folder + "/TumboOriginal.sf2")) << "a deleted default comes back";

  // The same SoundFont again, or the folder's own copy: a further entry under the same name.
  EXPECT_TRUE(Items->AddSoundFont(Folder + "/Piano.sf2").Succeeded());
  EXPECT_EQ(MenuTexts().mid(0, 4), QStringList({"TumboOriginal", "Piano", "Piano", "Custom..."}));
  // The folder's own copy becomes a second Piano entry with its own ID, while a lookup by name
  // returns the first match, index 1.
  EXPECT_EQ(MidiOutput->GetSoundFontByName("Piano"), 1);
  EXPECT_NE(MidiOutput->GetSoundFontID(1), MidiOutput->GetSoundFontID(2));
}

TEST_F(SoundFontMenuTest, AnAmpersandInANameShowsAsItselfInTheMenu)
{
  StartUp();
  TempFolder chosen;
  const QString rock = chosen.File("Rock & Roll.sf2");
  QFile::copy(TestSoundFont("Tiny.sf2"), rock);
  EXPECT_TRUE(Items->AddSoundFont(rock).Succeeded());
  const SFMenuItem& item = *Items->SFMenuItems()[1];
  EXPECT_EQ(item.DisplayName(), "Rock & Roll");
  // The item text holds the ampersand doubled, as the start-up test's "Rock && Roll" shows, so a
  // QAction given that text reads back one literal ampersand as its icon text.
  EXPECT_EQ(QAction(item.text()).iconText(), "Rock & Roll") << "no shortcut mark eats the ampersand";
}

TEST_F(SoundFontMenuTest, AnAddedSoundFontIsLoadedAgainAtTheNextStart)
{
  StartUp();
  TempFolder chosen;
  for (const char* name : {".Dot.sf2", ".sf2"}) {
    SCOPED_TRACE(name);
    QFile::copy(TestSoundFont("Tiny.sf2"), chosen.File(QString::fromUtf8(name)));
    EXPECT_TRUE(Items->AddSoundFont(chosen.File(QString::fromUtf8(name))).Succeeded());
  }
  ASSERT_EQ(ListSize(), 3);

  // The first facade is destroyed before a second one is built, so the new instance reads the
  // folder afresh, as after a restart.
  MidiOutput.reset();
  const FluidSynthInterface nextStart(AudioOutput::Offline);
  QStringList names;
  for (int index = 0; index <= nextStart.GetSoundFontUBound(); ++index)
    names << nextStart.GetSoundFontName(index, false);
  // .Dot comes before the empty name, which matches comparing the file names .Dot.sf2 and .sf2
  // without case.
  EXPECT_EQ(names, QStringList({".Dot", "", "TumboOriginal"})) << "names starting with a dot are files too";
}

TEST_F(SoundFontMenuTest, AFileThatCannotBeAddedChangesNothing)
{
  // The folder's Taken.sf2 holds different bytes from the chosen Taken.sf2, so adding the chosen
  // one meets a name clash.
  Place("Taken.sf2", ReadFile(TestSoundFont("Tiny.sf2")));
  StartUp();
  TempFolder chosen;
  const QString taken = chosen.File("Taken.sf2");
  QFile::copy(TestSoundFont("TwoBanks.sf2"), taken);
  // This file has a backslash in its name and content that is not a SoundFont, so it must be
  // refused for its content, as the later valid backslash file shows.
  const QString backslash = chosen.File("back\\slash.sf2");
  QFile::copy(TestSoundFont("NotASoundFont.sf2"), backslash);

  const char* const NoSoundFont = "The file you have selected isn't a valid SoundFont v2 file.";
  const struct {
    const char* what;
    QString file;
    const char* message;
  } cases[] = {
      {"text file", TestSoundFont("NotASoundFont.sf2"), NoSoundFont},
      {"truncated SoundFont", TestSoundFont("Truncated.sf2"), NoSoundFont},
      {"name with a backslash", backslash, NoSoundFont},
      {"missing file", chosen.File("Missing.sf2"), "“Missing.sf2” cannot be read."},
      {"another SoundFont's name", taken,
       "A different SoundFont named “Taken.sf2” is already in the SoundFonts folder."},
  };
  const QStringList menuBefore = MenuTexts();
  const QStringList folderBefore = QDir(Folder).entryList(QDir::Files);
  // Each refused add must leave the list, the item vector, the menu and the folder's files exactly
  // as they were before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Items->AddSoundFont(c.file).Error, QString::fromUtf8(c.message));
    EXPECT_EQ(ListSize(), 2);
    EXPECT_EQ(Items->SFMenuItems().size(), 2u);
    EXPECT_EQ(MenuTexts(), menuBefore);
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files), folderBefore);
  }
  EXPECT_EQ(ReadFile(Folder + "/Taken.sf2"), ReadFile(TestSoundFont("Tiny.sf2"))) << "nothing is overwritten";

  // A valid SoundFont with a backslash in its name is accepted and listed with the backslash
  // intact.
  QFile::copy(TestSoundFont("Tiny.sf2"), chosen.File("after\\all.sf2"));
  EXPECT_TRUE(Items->AddSoundFont(chosen.File("after\\all.sf2")).Succeeded())
      << "the path reaches the library as it is";
  EXPECT_EQ(MidiOutput->GetSoundFontName(2, false), "after\\all");
}

TEST_F(SoundFontMenuTest, ChoosingAnItemSelectsItsSoundFontAsTheOnlyCheck)
{
  Place("Tiny.sf2", ReadFile(TestSoundFont("Tiny.sf2")));
  StartUp();
  // Custom starts checked and the facade is flagged as customized, so choosing an item has to
  // clear both.
  Custom->setChecked(true);
  MidiOutput->SetCustomizedSoundFont(true);

  Items->SFMenuItems()[0]->trigger();
  EXPECT_EQ(CheckedTexts(), QStringList({"Tiny"}));
  EXPECT_FALSE(MidiOutput->IsCustomizedSoundFont());
  EXPECT_EQ(MidiOutput->GetLoadedSoundFont(), "Tiny");
  EXPECT_EQ(MidiOutput->GetChannelSFont(0), "Tiny") << "the one preset it has";
  EXPECT_EQ(MidiOutput->GetChannelPresetName(0), "Tiny");

  // Triggering a checked checkable action would normally toggle it off, but the item must stay
  // checked.
  Items->SFMenuItems()[0]->trigger();
  EXPECT_EQ(CheckedTexts(), QStringList({"Tiny"})) << "choosing the checked item keeps it checked";
  // DisableAllMenuItems also clears the item's check, so nothing in the menu is checked
  // afterwards.
  Items->DisableAllMenuItems();
  EXPECT_EQ(CheckedTexts(), QStringList());
}
