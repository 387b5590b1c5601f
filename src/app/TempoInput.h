#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;

// The "Tempo" sheet: one number field and no buttons. Return or Enter accepts what the field
// starts with, Escape (or closing the window) cancels. The caller checks the number.
class TempoInput : public QDialog {
  Q_OBJECT
public:
  explicit TempoInput(QWidget* window);

  // Shows the sheet modally within its window and returns EnteredNumber once it has closed.
  std::int32_t Ask();

  // The number read from the field on Return, -1 when cancelled; 0 before either.
  std::int32_t EnteredNumber = 0;
  QLineEdit* EditField1;
  QLabel* StaticText1;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

private:
  // Consumes Return, Enter and Escape; other keys edit the field.
  bool EditField1_KeyDown(int key);
};
