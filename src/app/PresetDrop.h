#pragma once

#include <QString>

#include <optional>

// A preset on its way from the editor's preset list to a channel: the text of a drag, bank
// and program in decimal joined by ";", bank first ("0;5").
struct PresetDrop {
  int Bank = 0;
  int Preset = 0;

  // Exactly two decimal numbers joined by ";" (surrounding blanks allowed), with a bank a MIDI
  // bank select can reach (0 to 16383) and a program 0 to 127; anything else is no preset.
  static std::optional<PresetDrop> Parse(const QString& text);
};
