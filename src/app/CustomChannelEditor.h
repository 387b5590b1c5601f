#pragma once

#include "view/SeqSprite.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class ChannelList;
class FluidSoundFont;
class FluidSynthInterface;
class PresetList;
class QComboBox;
class QPushButton;
class SoundFontMenu;

// The sheet in which each of the 19 instrument channels gets any preset of any loaded
// SoundFont: a preset row dropped on a channel row sets that channel's program at once.
// Opening it marks the channels customised; closing it in any way checks "Custom..." in the
// SoundFonts menu, since the channels then no longer follow one SoundFont. No undo, no cancel.
class CustomChannelEditor : public QDialog {
  Q_OBJECT
public:
  // sprites: the instrument sprites, index = channel. fileHasChanged runs after each change
  // that the song file keeps: a channel's program, and, at Done, the switch from one SoundFont
  // to the channels' own programs.
  CustomChannelEditor(QWidget& mainWindow, FluidSynthInterface& midiOutput, SoundFontMenu& soundFonts,
                      const std::vector<SeqSprite>& sprites, std::function<void()> fileHasChanged);

  // Shows the open editor, or a new one, as a sheet on the main window.
  static CustomChannelEditor& Open(QWidget& mainWindow, FluidSynthInterface& midiOutput, SoundFontMenu& soundFonts,
                                   const std::vector<SeqSprite>& sprites, std::function<void()> fileHasChanged);

  // Shows the channel's SoundFont and preset as the synthesizer now reports them.
  void RefreshChannelRow(int row);

  // Escape and the window's close box act as Done.
  void reject() override;

protected:
  // Lists the presets of the SoundFont chosen in the pop-up.
  void RefreshPresetList();

private:
  void lbChannels_Open();
  bool lbChannels_Accepts(const QString& text) const;
  void lbChannels_DropObject(int row, const QString& text);
  void pbDone_Action();
  void pmSoundFontList_Open();
  void Event_Open();
  // The SoundFont whose presets the list shows; none while no SoundFont is loaded.
  std::shared_ptr<FluidSoundFont> ChosenSoundFont() const;

  FluidSynthInterface& MidiOutput;
  SoundFontMenu& SoundFonts;
  std::function<void()> FileHasChanged;
  ChannelList* lbChannels;
  QPushButton* pbDone;
  PresetList* lbPresets;
  QComboBox* pmSoundFontList;
  // Whether the channels already carried their own programs when the editor opened.
  bool WasCustomized = false;
};
