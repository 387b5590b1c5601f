/*
 * Turns the "bank;preset" drag text into numbers and rejects fields that are empty, not digits, or
 * out of range.
 */
#include "app/PresetDrop.h"

namespace {

constexpr int HighestBank = 16383;
constexpr int HighestPreset = 127;

// The number of a field of decimal digits only, none when it is empty or above highest.
std::optional<int> Decimal(QStringView field, int highest)
{
  if (field.isEmpty())
    return std::nullopt;
  int value = 0;
  for (const QChar c : field) {
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = 10 * value + (c.unicode() - u'0');
    // The check after each digit stops long fields from overflowing. For example, bank "99999"
    // fails at its fifth digit, while "0005" gives 5.
    if (value > highest)
      return std::nullopt;
  }
  return value;
}

}

std::optional<PresetDrop> PresetDrop::Parse(const QString& text)
{
  const QString trimmed = text.trimmed();
  // Only the first ";" splits the text. "0;5" gives bank 0 and preset 5, while "1;2;3" leaves
  // "2;3" as the preset, which the digit check rejects.
  const qsizetype separator = trimmed.indexOf(u';');
  if (separator < 0)
    return std::nullopt;
  const auto bank = Decimal(QStringView(trimmed).first(separator), HighestBank);
  const auto preset = Decimal(QStringView(trimmed).sliced(separator + 1), HighestPreset);
  if (!bank || !preset)
    return std::nullopt;
  return PresetDrop{*bank, *preset};
}
