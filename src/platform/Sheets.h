#pragma once

#include "platform/FileType.h"

#include <QString>
#include <QStringList>

// The questions, messages and file dialogs a window shows. Each call waits for the user's
// answer; tests answer through an implementation that never blocks.
class Sheets {
public:
  virtual ~Sheets() = default;

  // A question with the given buttons, the default first; the index of the pressed button.
  virtual int AskQuestion(const QString& title, const QString& message, const QString& explanation,
                          const QStringList& buttons) = 0;
  // An error with a caution icon and one "OK" button.
  virtual void ShowError(const QString& title, const QString& message, const QString& explanation) = 0;
  // A refusal the user is told of, with the note icon and one "OK" button.
  virtual void ShowNote(const QString& title, const QString& message, const QString& explanation) = 0;
  // A plain message box with one "OK" button, titled with the program's name.
  virtual void ShowMessage(const QString& message) = 0;
  // The chosen file's path, or empty text when the user cancelled. The dialog carries the
  // command's title and opens in folder, else in the folder last chosen from, else at home.
  virtual QString ChooseFileToOpen(const QString& title, const FileType& type, const QString& folder) = 0;
  virtual QString ChooseFileToSave(const QString& title, const FileType& type, const QString& folder,
                                   const QString& defaultName) = 0;
};
