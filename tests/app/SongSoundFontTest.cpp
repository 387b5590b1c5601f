#include "AppFixture.h"

#include "app/CustomChannelEditor.h"
#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace {

// Every instrument channel on a preset of the default SoundFont: its own, or another one.
QByteArray ChannelConfig(bool ownPresets)
{
  QByteArray config = "  <channelconfig>\n";
  for (int channel = 0; channel < 19; ++channel)
    config += "    <channel number=\"" + QByteArray::number(channel) +
              "\" sfont=\"TumboOriginal\" bank=\"0\" preset=\"" +
              QByteArray::number(ownPresets ? channel : 18 - channel) + "\" />\n";
  return config + "  </channelconfig>\n\n";
}

// A song file as the program writes it: 14 columns, the first with a note.
QByteArray SongFile(const QByteArray& soundFont, const QByteArray& channelConfig = {})
{
  QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n\n"
                    "<QuavornSong tempo=\"300\" soundfont=\"" +
                    soundFont + "\" measure=\"4\">\n" + channelConfig +
                    "  <chord volume=\"8\">\n    <tumbo>+Ac</tumbo>\n  </chord>\n";
  for (int column = 1; column < 14; ++column)
    text += "  <chord volume=\"8\">\n  </chord>\n";
  return text + "</QuavornSong>\n";
}

const QByteArray CustomSong = SongFile("|custom|", ChannelConfig(false));
const QByteArray MissingSoundFontSong = SongFile("MyPiano");
const QByteArray DefaultSoundFontSong = SongFile("TumboOriginal");

void WaitUntilBuilt(App& program)
{
  QElapsedTimer waited;
  waited.start();
  while (!program.MidiOutput->IsBuilt() && waited.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(program.MidiOutput->IsBuilt());
}

}

// A song handed to the program and saved at once is saved as it was, its SoundFont choice
// included, whether it opens before or after the synthesizer is ready.
TEST(SongSoundFontChoice, ASongSavedAtOnceIsTheFileItWasOpenedFrom)
{
  struct Case {
    const char* what;
    // Opened first, when not empty.
    QByteArray before;
    QByteArray song;
    QStringList checked;
  };
  const Case cases[] = {
      {"custom channels", {}, CustomSong, {"Custom..."}},
      {"a SoundFont not installed here", {}, MissingSoundFontSong, {}},
      {"a SoundFont not installed here, after custom channels", CustomSong, MissingSoundFontSong, {}},
      {"the default SoundFont", {}, DefaultSoundFontSong, {"TumboOriginal"}},
      {"the default SoundFont, after custom channels", CustomSong, DefaultSoundFontSong, {"TumboOriginal"}},
  };
  for (const Case& c : cases) {
    for (const bool ready : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (ready ? ", synthesizer ready" : ", synthesizer on its way"));
      TemporaryDataHome dataHome;
      TempFolder files;
      FakeSheets sheets;
      App program(AudioOutput::Offline, App::SynthesizerBuild::Beside);
      program.FirstWin->UseSheets(sheets);
      program.Show();
      if (ready)
        WaitUntilBuilt(program);
      else
        ASSERT_FALSE(program.MidiOutput->IsBuilt());
      if (!c.before.isEmpty())
        program.Event_OpenDocument(files.Write(QStringLiteral("Before.qvn"), c.before));
      const QString file = files.Write(QStringLiteral("Song.qvn"), c.song);
      program.Event_OpenDocument(file);

      program.FirstWin->Menus().Item(QStringLiteral("FileSave"))->trigger();

      EXPECT_EQ(TempFolder::Read(file).toStdString(), c.song.toStdString());
      EXPECT_EQ(CheckedTexts(*program.FirstWin->Menus().Menu(QStringLiteral("SoundFontMenu"))), c.checked);
      EXPECT_TRUE(sheets.errors.empty() && sheets.messages.isEmpty());
    }
  }
}

class SongSoundFontChoiceMade : public AppFixture {
protected:
  void ClickDoneInCustomChannelEditor()
  {
    auto* editor = Window().findChild<CustomChannelEditor*>();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->findChild<QPushButton*>(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// The name of a SoundFont that is not installed is kept until the user chooses: a SoundFont
// from the menu, or channels of the song's own in the custom channel editor.
TEST_F(SongSoundFontChoiceMade, ASongNamingAMissingSoundFontIsSavedWithTheUsersChoiceOnceMade)
{
  const struct {
    const char* choice;
    std::function<void()> choose;
    QByteArray saved;
  } cases[] = {
      {"the default SoundFont's item", [this] { Program->SoundFonts->SFMenuItems()[0]->trigger(); },
       DefaultSoundFontSong},
      {"Custom... and Done",
       [this] {
         Item("CustomChannels").trigger();
         ClickDoneInCustomChannelEditor();
       },
       SongFile("|custom|", ChannelConfig(true))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    const QString file = Files.Write(QStringLiteral("Song.qvn"), MissingSoundFontSong);
    Program->Event_OpenDocument(file);
    Item("FileSave").trigger();
    ASSERT_EQ(TempFolder::Read(file).toStdString(), MissingSoundFontSong.toStdString());

    c.choose();
    Item("FileSave").trigger();

    EXPECT_EQ(TempFolder::Read(file).toStdString(), c.saved.toStdString());
  }
}
