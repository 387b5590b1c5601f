/*
 * Fakes for Sheets, ScoreDisplay, SongWindow, SongSynthesizer and SoundFontMenuMarks used by the
 * song file tests. Each override either records its call in public fields or returns an answer
 * field set beforehand, so a test sets answers, runs a command and then inspects the records.
 * FakeWindow owns its display and sheets, and rebuilds its title from fileIO each time the changed
 * flag is set. FakeSynthesizer keeps a list of loaded SoundFonts and a program table for 32
 * channels.
 */
#pragma once

#include "model/FileInputOutput.h"
#include "model/ScoreDisplay.h"
#include "model/SongSynthesizer.h"
#include "model/SongWindow.h"
#include "model/SoundFontMenuMarks.h"
#include "platform/Sheets.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// Recording stand-ins for what the song files reach of the window, the synthesizer and the
// SoundFonts menu. The sheets answer from what the test set up and never block.

struct RecordedSheet {
  // One shown sheet. ShowError and ShowNote record the single button "OK".
  QString title;
  QString message;
  QString explanation;
  QStringList buttons;
};

class FakeSheets : public Sheets {
public:
  // Every question gets the same preset answer, which is the index of the button pressed.
  int AskQuestion(const QString& title, const QString& message, const QString& explanation,
                  const QStringList& buttons) override
  {
    questions.push_back({title, message, explanation, buttons});
    return questionAnswer;
  }
  void ShowError(const QString& title, const QString& message, const QString& explanation) override
  {
    errors.push_back({title, message, explanation, {QStringLiteral("OK")}});
  }
  void ShowNote(const QString& title, const QString& message, const QString& explanation) override
  {
    notes.push_back({title, message, explanation, {QStringLiteral("OK")}});
  }
  void ShowMessage(const QString& message) override { messages.append(message); }
  // openAnswer is empty by default, which the tests treat as a cancelled dialog.
  QString ChooseFileToOpen(const FileType& type) override
  {
    dialogs.append(QStringLiteral("open ") + type.Filter());
    return openAnswer;
  }
  QString ChooseFileToSave(const FileType& type, const QString& defaultName) override
  {
    // The record reads, for example, "save Quavorn Song (*.qvn) MySong.qvn".
    dialogs.append(QStringLiteral("save ") + type.Filter() + QStringLiteral(" ") + defaultName);
    return saveAnswer;
  }

  int questionAnswer = 0;
  QString openAnswer;
  QString saveAnswer;
  std::vector<RecordedSheet> questions;
  std::vector<RecordedSheet> errors;
  std::vector<RecordedSheet> notes;
  QStringList messages;
  QStringList dialogs;
};

class FakeScoreDisplay : public ScoreDisplay {
public:
  // Counts every call, including one that sets the value it already had.
  void SetEnabled(bool value) override
  {
    enabled = value;
    ++enableChanges;
  }
  void SetMeasureType() override { ++measureTypes; }

  bool enabled = true;
  int enableChanges = 0;
  int measureTypes = 0;
};

class FakeWindow : public SongWindow {
public:
  bool FileHasChanged() const override { return changed; }
  void SetFileHasChanged(bool value) override
  {
    changed = value;
    // With no fileIO set the title is just "Quavorn - ", so a test that checks the title must
    // point fileIO at its io.
    title = QStringLiteral("Quavorn - ") + (fileIO ? fileIO->GetFileName() : QString());
  }
  ScoreDisplay& MainDisplay() override { return display; }
  void Refresh() override { ++refreshes; }
  Sheets& WindowSheets() override { return sheets; }

  // Not owned; the test sets it and keeps the pointee alive.
  const FileInputOutput* fileIO = nullptr;
  bool changed = false;
  QString title;
  int refreshes = 0;
  FakeScoreDisplay display;
  FakeSheets sheets;
};

// One channel's program. The zero defaults mean programs{} starts with every channel at ID 0, bank
// 0, preset 0.
struct Program {
  std::uint32_t id = 0;
  std::uint32_t bank = 0;
  std::uint32_t preset = 0;
  bool operator==(const Program&) const = default;
};

class FakeSynthesizer : public SongSynthesizer {
public:
  // Loaded SoundFonts in list order: (ID, display name).
  std::vector<std::pair<std::int32_t, QString>> soundFonts;
  std::array<Program, 32> programs{};
  std::int32_t curSoundFont = 0;
  bool customized = false;

  QString GetLoadedSoundFont() override
  {
    // While customized, the name reported is "|custom|"; otherwise it is the name of curSoundFont
    // looked up by ID.
    return customized ? QStringLiteral("|custom|") : GetSoundFontName(curSoundFont, true);
  }
  bool IsCustomizedSoundFont() const override { return customized; }
  void SetCustomizedSoundFont(bool value) override { customized = value; }
  // Maps the channel's program ID back to the name of a loaded SoundFont. If none matches it
  // returns empty, which the writer puts out as sfont="". at() throws on a channel outside 0 to
  // 31.
  QString GetChannelSFont(std::int32_t channel) override
  {
    for (const auto& [id, name] : soundFonts) {
      if (static_cast<std::uint32_t>(id) == programs.at(channel).id)
        return name;
    }
    return {};
  }
  void GetProgram(std::int32_t channel, std::uint32_t& id, std::uint32_t& bank, std::uint32_t& preset) override
  {
    id = programs.at(channel).id;
    bank = programs.at(channel).bank;
    preset = programs.at(channel).preset;
  }
  void SetProgram(std::int32_t channel, std::uint32_t id, std::uint32_t bank, std::uint32_t preset) override
  {
    // The library refuses a channel it does not have.
    if (channel >= 0 && channel < static_cast<std::int32_t>(programs.size()))
      programs[channel] = {id, bank, preset};
  }
  // Channels 0 to 18 get the chosen SoundFont with bank 0 and the channel number as preset.
  // Channels 19 to 31 keep their programs.
  void SelectSoundFont(std::int32_t id) override
  {
    for (std::uint32_t channel = 0; channel < 19; ++channel)
      programs[channel] = {static_cast<std::uint32_t>(id), 0, channel};
    customized = false;
    curSoundFont = id;
  }
  // Gives -1 when no SoundFont is loaded.
  std::int32_t GetSoundFontUBound() override { return static_cast<std::int32_t>(soundFonts.size()) - 1; }
  // With byID false, number is a list index and at() throws when it is out of range. With byID
  // true, the list is searched by ID, and "Error" comes back when no ID matches.
  QString GetSoundFontName(std::int32_t number, bool byID) override
  {
    if (!byID)
      return soundFonts.at(number).second;
    for (const auto& [id, name] : soundFonts) {
      if (id == number)
        return name;
    }
    return QStringLiteral("Error");
  }
  std::int32_t GetSoundFontID(std::int32_t index) override { return soundFonts.at(index).first; }
  // Returns the list index, not the ID: the first exact name match, or -1.
  std::int32_t GetSoundFontByName(const QString& name) override
  {
    for (std::size_t index = 0; index < soundFonts.size(); ++index) {
      if (soundFonts[index].second == name)
        return static_cast<std::int32_t>(index);
    }
    return -1;
  }
};

class FakeMenuMarks : public SoundFontMenuMarks {
public:
  // -1 in checkedSoundFont means no SoundFont item is checked.
  void DisableAllMenuItems() override
  {
    checkedSoundFont = -1;
    customChecked = false;
  }
  void CheckCustomChannels() override { customChecked = true; }
  void CheckSoundFontItem(std::int32_t index) override { checkedSoundFont = index; }

  std::int32_t checkedSoundFont = -1;
  bool customChecked = false;
};
