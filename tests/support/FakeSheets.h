/*
 * Implements Sheets for tests without any window. Each call appends what it was given to public
 * lists and returns the answer field the test set beforehand, the same answer on every call.
 */
#pragma once

#include "platform/Sheets.h"

#include <QString>
#include <QStringList>

#include <vector>

// Sheets that answer from what the test set up, record what was shown and never block.

struct RecordedSheet {
  QString title;
  QString message;
  QString explanation;
  QStringList buttons;
};

class FakeSheets : public Sheets {
public:
  int AskQuestion(const QString& title, const QString& message, const QString& explanation,
                  const QStringList& buttons) override
  {
    questions.push_back({title, message, explanation, buttons});
    return questionAnswer;
  }
  void ShowError(const QString& title, const QString& message, const QString& explanation) override
  {
    // Errors and notes are stored with the single OK button they are shown with, so they can be
    // compared in the same shape as questions.
    errors.push_back({title, message, explanation, {QStringLiteral("OK")}});
  }
  void ShowNote(const QString& title, const QString& message, const QString& explanation) override
  {
    notes.push_back({title, message, explanation, {QStringLiteral("OK")}});
  }
  void ShowMessage(const QString& message) override { messages.append(message); }
  QString ChooseFileToOpen(const QString& title, const FileType& type, const QString& folder) override
  {
    // Each entry is the direction followed by FileType::Filter; a save also adds the default name
    // after a space.
    dialogs.append(QStringLiteral("open ") + type.Filter());
    dialogTitles.append(title);
    dialogFolders.append(folder);
    return openAnswer;
  }
  QString ChooseFileToSave(const QString& title, const FileType& type, const QString& folder,
                           const QString& defaultName) override
  {
    dialogs.append(QStringLiteral("save ") + type.Filter() + QStringLiteral(" ") + defaultName);
    dialogTitles.append(title);
    dialogFolders.append(folder);
    return saveAnswer;
  }

  // Returned by every AskQuestion call whatever buttons it was given, even when it is past their
  // last index.
  int questionAnswer = 0;
  QString openAnswer;
  QString saveAnswer;
  std::vector<RecordedSheet> questions;
  std::vector<RecordedSheet> errors;
  std::vector<RecordedSheet> notes;
  QStringList messages;
  QStringList dialogs;
  // Each dialog's title and the folder it was asked to open in.
  QStringList dialogTitles;
  // dialogs, dialogTitles and dialogFolders each gain one entry per file dialog, so the same index
  // refers to the same call.
  QStringList dialogFolders;
};
