/*
 * Declares the Qt form of Sheets: every dialog is parented on the one window given at
 * construction. Both file choosers share the private ChooseFile, which reads and updates
 * lastFolder.
 */
#pragma once

#include "platform/Sheets.h"

#include <QPointer>
#include <QWidget>

// Sheets as window-modal message boxes and file dialogs on one window.
class QtSheets : public Sheets {
public:
  explicit QtSheets(QWidget* window);

  int AskQuestion(const QString& title, const QString& message, const QString& explanation,
                  const QStringList& buttons) override;
  void ShowError(const QString& title, const QString& message, const QString& explanation) override;
  void ShowNote(const QString& title, const QString& message, const QString& explanation) override;
  // Unlike the other calls, it blocks the whole application and not only the window.
  void ShowMessage(const QString& message) override;
  QString ChooseFileToOpen(const QString& title, const FileType& type, const QString& folder) override;
  QString ChooseFileToSave(const QString& title, const FileType& type, const QString& folder,
                           const QString& defaultName) override;

private:
  QString ChooseFile(const QString& title, const FileType& type, const QString& folder, bool toSave,
                     const QString& defaultName);

  // A QPointer, so it reads null once the widget is destroyed instead of dangling.
  QPointer<QWidget> window;
  // The folder of the last chosen file; empty until a choice succeeds.
  QString lastFolder;
};
