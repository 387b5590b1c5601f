#pragma once

#include "synth/AddedSoundFont.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class FluidSynthInterface;
class SFMenuItem;

// The SoundFonts menu: one item per loaded SoundFont, in the facade's list order, before the
// menu's own "Custom...", separator and "Add SoundFont". Element i of SFMenuItems and item i of
// the menu belong to the SoundFont at list index i. Its checks, "Custom..." included, form one
// radio group in which no check at all is also valid. It belongs to its QMenu and owns its
// items, so it goes with the menu and takes its items along.
class SoundFontMenu : public QObject {
  Q_OBJECT
public:
  // customChannels is the menu's "Custom..." item; the menu becomes this object's parent.
  SoundFontMenu(QMenu& menu, QAction* customChannels, FluidSynthInterface& midiOutput);

  // One item per loaded SoundFont; the default SoundFont's is checked and selected.
  void AddStartUpItems();
  // Copies the file into the SoundFonts folder, loads it and gives it an unchecked item after
  // the other SoundFont items; a failure adds no item and tells why.
  AddedSoundFont AddSoundFont(const QString& file);
  // Clears the check of every SoundFont item and of "Custom...", so that the caller can check one.
  void DisableAllMenuItems();
  void CheckCustomChannels();
  // Checks the item of the SoundFont at that list index; an index without an item is ignored.
  void CheckSoundFontItem(int index);
  void Check(QAction* item);
  // Puts the checks back as the program last set them, after Qt toggled an item by itself.
  void RestoreChecks();

  const std::vector<SFMenuItem*>& SFMenuItems() const { return Items; }
  QMenu& Menu() { return TheMenu; }
  FluidSynthInterface& MidiOutput() { return Synth; }

private:
  void Append(SFMenuItem* item);

  // The parent: it outlives this object.
  QMenu& TheMenu;
  QPointer<QAction> CustomChannels;
  FluidSynthInterface& Synth;
  // Children of this object.
  std::vector<SFMenuItem*> Items;
  QActionGroup* Group;
  QPointer<QAction> Checked;
};
