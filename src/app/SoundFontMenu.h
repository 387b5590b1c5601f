#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

#include <vector>

class FluidSynthInterface;
class SFMenuItem;

// The SoundFonts menu: one item per loaded SoundFont, in the facade's list order, before the
// menu's own "Custom...", separator and "Add SoundFont". Element i of SFMenuItems and item i of
// the menu belong to the SoundFont at list index i. Its checks, "Custom..." included, form one
// radio group in which no check at all is also valid.
class SoundFontMenu {
public:
  // customChannels is the menu's "Custom..." item.
  SoundFontMenu(QMenu& menu, QAction* customChannels, FluidSynthInterface& midiOutput);

  // One item per loaded SoundFont; the default SoundFont's is checked and selected.
  void AddStartUpItems();
  // Copies the file into the SoundFonts folder, loads it and gives it an unchecked item after
  // the other SoundFont items. Returns what went wrong, for the user, or an empty text; a
  // failure adds no item.
  QString AddSoundFont(const QString& file);
  // Clears the check of every SoundFont item and of "Custom...", so that the caller can check one.
  void DisableAllMenuItems();
  void CheckCustomChannels();

  const std::vector<SFMenuItem*>& SFMenuItems() const { return Items; }
  QMenu& Menu() { return TheMenu; }
  FluidSynthInterface& MidiOutput() { return Synth; }

private:
  void Append(SFMenuItem* item);

  QMenu& TheMenu;
  QAction* CustomChannels;
  FluidSynthInterface& Synth;
  std::vector<SFMenuItem*> Items;
};
