/*
 * Builds the fixed-size tempo sheet and reads the field when Return or Enter reaches the key
 * filter. Ask reports the result once the modal loop ends.
 */
#include "app/TempoInput.h"

#include "platform/NumberText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TempoInput::TempoInput(QWidget* window)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , EditField1(new QLineEdit(QStringLiteral("300"), this))
    , StaticText1(new QLabel(QStringLiteral("Enter tempo:"), this))
{
  setWindowTitle(QStringLiteral("Tempo"));
  setWindowModality(Qt::WindowModal);
  setFixedSize(140, 64);

  QFont font = EditField1->font();
  font.setPointSize(14);
  EditField1->setFont(font);
  EditField1->setGeometry(43, 32, 55, 22);
  EditField1->setMaxLength(4);
  // The filter lets EditField1_KeyDown see keys before the line edit handles them.
  EditField1->installEventFilter(this);

  StaticText1->setGeometry(0, 8, 140, 20);
  StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  EditField1->setFocus();
}

std::int32_t TempoInput::Ask()
{
  exec();
  return EnteredNumber;
}

bool TempoInput::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == EditField1 && event->type() == QEvent::KeyPress)
    return EditField1_KeyDown(static_cast<QKeyEvent*>(event)->key());
  return QDialog::eventFilter(watched, event);
}

bool TempoInput::EditField1_KeyDown(int key)
{
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // Stored before accept() so that Ask finds it once exec returns.
    EnteredNumber = NumberText::LeadingInt32(EditField1->text());
    accept();
    return true;
  // Escape goes through reject, so EnteredNumber becomes -1 here as well.
  case Qt::Key_Escape: reject(); return true;
  default: return false;
  }
}

// Escape and the window manager's close both end here.
void TempoInput::reject()
{
  // Overwrites any number stored earlier, so a cancel always reads as -1.
  EnteredNumber = -1;
  QDialog::reject();
}
