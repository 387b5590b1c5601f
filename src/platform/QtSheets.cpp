/*
 * Shows the Sheets questions, messages and file dialogs as Qt widgets parented on one window.
 * Every message box goes through ShowBox, which builds a QMessageBox, widens its labels so long
 * lines stay whole, runs it in exec until the user answers and turns the pressed button into an
 * index. Both file choosers go through ChooseFile, which keeps the folder of the last chosen file
 * in lastFolder so that a later dialog given no usable folder starts there.
 */
#include "platform/QtSheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include <vector>

namespace {

// A path in a message would wrap at its slashes: the texts get the width of their longest
// line, up to most of the screen.
void ShowLinesWhole(QMessageBox& box)
{
  const QScreen* screen = box.screen();
  // Four fifths of the screen's free width, so 1920 pixels give 1536; 800 when the box has no
  // screen yet.
  const int most = screen ? screen->availableGeometry().width() * 4 / 5 : 800;
  // Qt's object names for the message label and the informative label; a label that is not found
  // is passed over.
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    auto* label = box.findChild<QLabel*>(QLatin1String(name));
    if (!label)
      continue;
    int widest = 0;
    // The widest line plus one pixel: lines of 300 and 500 pixels give a minimum of 501.
    for (const QString& line : label->text().split(u'\n'))
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line) + 1);
    // Capped at most, so a longer path still wraps rather than run off the screen.
    label->setMinimumWidth(std::min(widest, most));
  }
}

int ShowBox(QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& message,
            const QString& explanation, const QStringList& buttons, Qt::WindowModality modality)
{
  QMessageBox box(icon, title, message, QMessageBox::NoButton, window);
  box.setInformativeText(explanation);
  // Runs after setInformativeText, because it measures the text the labels hold now.
  ShowLinesWhole(box);
  box.setWindowModality(modality);
  std::vector<QPushButton*> pushButtons;
  // An empty list gets one "OK" button. The first button accepts and every later one rejects.
  for (const QString& text : buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons)
    pushButtons.push_back(box.addButton(text, pushButtons.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
  // The list always has at least one button, so front and back exist.
  box.setDefaultButton(pushButtons.front());
  // Escape presses the last button, the one that cancels.
  box.setEscapeButton(pushButtons.back());
  box.exec();
  for (std::size_t i = 0; i < pushButtons.size(); ++i) {
    if (box.clickedButton() == pushButtons[i])
      return static_cast<int>(i);
  }
  // A box closed without a click gives the last index, the cancelling button: 2 for three buttons.
  return static_cast<int>(pushButtons.size()) - 1;
}

}

QtSheets::QtSheets(QWidget* window)
    : window(window)
{
}

int QtSheets::AskQuestion(const QString& title, const QString& message, const QString& explanation,
                          const QStringList& buttons)
{
  // The caller's buttons, blocking only this window.
  return ShowBox(window, QMessageBox::Question, title, message, explanation, buttons, Qt::WindowModal);
}

void QtSheets::ShowError(const QString& title, const QString& message, const QString& explanation)
{
  ShowBox(window, QMessageBox::Warning, title, message, explanation, {QStringLiteral("OK")}, Qt::WindowModal);
}

void QtSheets::ShowNote(const QString& title, const QString& message, const QString& explanation)
{
  ShowBox(window, QMessageBox::Information, title, message, explanation, {QStringLiteral("OK")}, Qt::WindowModal);
}

void QtSheets::ShowMessage(const QString& message)
{
  // The one box that blocks the whole application, titled with the program's name and with no
  // explanation.
  ShowBox(window, QMessageBox::NoIcon, QCoreApplication::applicationName(), message, QString(), {QStringLiteral("OK")},
          Qt::ApplicationModal);
}

QString QtSheets::ChooseFile(const QString& title, const FileType& type, const QString& folder, bool toSave,
                             const QString& defaultName)
{
  QFileDialog dialog(window, title);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setAcceptMode(toSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening needs an existing file.
  dialog.setFileMode(toSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // A dialog that only chooses a file to read offers no Delete or Rename.
  dialog.setOption(QFileDialog::ReadOnly, !toSave);
  dialog.setNameFilter(type.Filter());
  // The folder is used only when it names an existing directory; otherwise the last folder, then
  // the home folder.
  const bool given = !folder.isEmpty() && QFileInfo(folder).isDir();
  dialog.setDirectory(given ? folder : !lastFolder.isEmpty() ? lastFolder : QDir::homePath());
  if (!defaultName.isEmpty())
    dialog.selectFile(defaultName);
  // Cancelling, or accepting with nothing selected, gives empty text.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  const QString chosen = dialog.selectedFiles().constFirst();
  // Remembered only after a successful choice, for either kind of dialog.
  lastFolder = QFileInfo(chosen).absolutePath();
  return chosen;
}

QString QtSheets::ChooseFileToOpen(const QString& title, const FileType& type, const QString& folder)
{
  return ChooseFile(title, type, folder, false, QString());
}

QString QtSheets::ChooseFileToSave(const QString& title, const FileType& type, const QString& folder,
                                   const QString& defaultName)
{
  return ChooseFile(title, type, folder, true, defaultName);
}
