#pragma once

#include <QMenu>

#include <vector>

class FluidSynthInterface;
class SFMenuItem;

// The SoundFonts menu: one item per loaded SoundFont, in the facade's list order, before the
// menu's own "Custom...", separator and "Add SoundFont". Element i of SFMenuItems and item i of
// the menu belong to the SoundFont at list index i. Its checks form one radio group in which
// no check at all is also valid.
class SoundFontMenu {
public:
  SoundFontMenu(QMenu& menu, FluidSynthInterface& midiOutput);

  // One item per loaded SoundFont; the default SoundFont's is checked and selected.
  void AddStartUpItems();
  // Puts the item after the other SoundFont items, unchecked.
  void Append(SFMenuItem* item);
  // Clears the check of every SoundFont item and of "Custom...", so that the caller can check one.
  void DisableAllMenuItems();
  void CheckCustomChannels();

  const std::vector<SFMenuItem*>& SFMenuItems() const { return Items; }
  QMenu& Menu() { return TheMenu; }
  FluidSynthInterface& MidiOutput() { return Synth; }

private:
  QMenu& TheMenu;
  FluidSynthInterface& Synth;
  std::vector<SFMenuItem*> Items;
};
