/*
 * Runs the custom channel editor. Opening it fills one row per instrument channel from the
 * synthesizer, lists the menu's SoundFonts in a pop-up whose choice drives the preset list, and
 * marks the synthesizer customised. A dropped preset text sets that channel's program in the
 * chosen SoundFont. Every way of closing goes through pbDone_Action.
 */
#include "app/CustomChannelEditor.h"

#include "app/ChannelList.h"
#include "app/PresetDrop.h"
#include "app/PresetList.h"
#include "app/SFMenuItem.h"
#include "app/SoundFontMenu.h"
#include "common/SongConstants.h"
#include "synth/FluidSynthInterface.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int ChannelCount = SongConstants::Instruments;

// Null again once the editor, which is deleted on close, is gone, so Open makes a new one.
QPointer<CustomChannelEditor> OpenEditor;

void SetCell(QTableWidget& list, int row, int column, const QString& text)
{
  list.setItem(row, column, new QTableWidgetItem(text));
}

}

CustomChannelEditor::CustomChannelEditor(QWidget& mainWindow, FluidSynthInterface& midiOutput,
                                         SoundFontMenu& soundFonts, const std::vector<SeqSprite>& sprites,
                                         std::function<void()> fileHasChanged)
    : QDialog(&mainWindow)
    , MidiOutput(midiOutput)
    , SoundFonts(soundFonts)
    , FileHasChanged(std::move(fileHasChanged))
    , lbChannels(new ChannelList(sprites, this))
    , pbDone(new QPushButton(QStringLiteral("Done"), this))
    , lbPresets(new PresetList(this))
    , pmSoundFontList(new QComboBox(this))
{
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Custom channel editor"));
  setFixedSize(716, 421);

  lbChannels->setObjectName(QStringLiteral("lbChannels"));
  lbChannels->setGeometry(20, 14, 359, 387);
  // ChannelList refuses every drop unless both of these hooks are set.
  lbChannels->AcceptsText = [this](const QString& text) { return lbChannels_Accepts(text); };
  lbChannels->DropObject = [this](int row, const QString& text) { lbChannels_DropObject(row, text); };
  pbDone->setObjectName(QStringLiteral("pbDone"));
  pbDone->setGeometry(616, 381, 80, 20);
  pbDone->setDefault(true);
  connect(pbDone, &QPushButton::clicked, this, &CustomChannelEditor::pbDone_Action);
  lbPresets->setObjectName(QStringLiteral("lbPresets"));
  lbPresets->setGeometry(391, 46, 305, 319);
  pmSoundFontList->setObjectName(QStringLiteral("pmSoundFontList"));
  pmSoundFontList->setGeometry(391, 14, 305, 20);

  lbChannels_Open();
  pmSoundFontList_Open();
  Event_Open();
}

CustomChannelEditor& CustomChannelEditor::Open(QWidget& mainWindow, FluidSynthInterface& midiOutput,
                                               SoundFontMenu& soundFonts, const std::vector<SeqSprite>& sprites,
                                               std::function<void()> fileHasChanged)
{
  // An existing editor is reused as it is, and the arguments of later calls, fileHasChanged
  // included, go unused.
  if (!OpenEditor)
    OpenEditor = new CustomChannelEditor(mainWindow, midiOutput, soundFonts, sprites, std::move(fileHasChanged));
  OpenEditor->open();
  return *OpenEditor;
}

void CustomChannelEditor::RefreshChannelRow(int row)
{
  SetCell(*lbChannels, row, 2, MidiOutput.GetChannelSFont(row));
  SetCell(*lbChannels, row, 3, MidiOutput.GetChannelPresetName(row));
}

void CustomChannelEditor::reject()
{
  // Otherwise the menu would go on naming a SoundFont that the channels no longer follow.
  pbDone_Action();
}

void CustomChannelEditor::RefreshPresetList()
{
  lbPresets->setRowCount(0);
  const auto soundFont = ChosenSoundFont();
  if (!soundFont)
    return;
  // The SoundFont's own preset iterator is reset first, so the list starts from its first preset
  // each time.
  soundFont->ResetPresetIterator();
  while (const auto preset = soundFont->NextPreset())
    lbPresets->AddPreset(preset->GetBankNum(), preset->GetPresetNum(), preset->GetName());
}

void CustomChannelEditor::lbChannels_Open()
{
  lbChannels->setRowCount(ChannelCount);
  for (int channel = 0; channel < ChannelCount; ++channel) {
    SetCell(*lbChannels, channel, 0, QString::number(channel));
    RefreshChannelRow(channel);
  }
}

bool CustomChannelEditor::lbChannels_Accepts(const QString& text) const
{
  // Refusing text that does not parse, or a drop with no SoundFont chosen, means the drag offers
  // no target at all.
  return PresetDrop::Parse(text) && ChosenSoundFont();
}

void CustomChannelEditor::lbChannels_DropObject(int row, const QString& text)
{
  const auto drop = PresetDrop::Parse(text);
  const auto soundFont = ChosenSoundFont();
  if (!drop || !soundFont)
    return;
  MidiOutput.SetProgram(row, soundFont->GetID(), static_cast<unsigned>(drop->Bank),
                        static_cast<unsigned>(drop->Preset));
  // The row is refreshed from what the synthesizer reports rather than from the dropped numbers.
  RefreshChannelRow(row);
  if (FileHasChanged)
    FileHasChanged();
}

void CustomChannelEditor::pbDone_Action()
{
  SoundFonts.DisableAllMenuItems();
  SoundFonts.CheckCustomChannels();
  // A song that named one SoundFont is saved with its channel programs from now on, drop or not.
  if (!WasCustomized && FileHasChanged)
    FileHasChanged();
  accept();
}

void CustomChannelEditor::pmSoundFontList_Open()
{
  for (const SFMenuItem* item : SoundFonts.SFMenuItems())
    pmSoundFontList->addItem(item->DisplayName());
  // With no SoundFont loaded the index is -1, which ChosenSoundFont turns into none, so the preset
  // list stays empty.
  pmSoundFontList->setCurrentIndex(pmSoundFontList->count() > 0 ? 0 : -1);
  RefreshPresetList();
  // Connecting only after the first fill keeps setting the first index from running
  // RefreshPresetList twice.
  connect(pmSoundFontList, &QComboBox::currentIndexChanged, this, &CustomChannelEditor::RefreshPresetList);
}

void CustomChannelEditor::Event_Open()
{
  // Read before being overwritten, so that Done knows whether the song only now switched to
  // channel programs.
  WasCustomized = MidiOutput.IsCustomizedSoundFont();
  MidiOutput.SetCustomizedSoundFont(true);
}

std::shared_ptr<FluidSoundFont> CustomChannelEditor::ChosenSoundFont() const
{
  // The pop-up's row is used as the synthesizer's SoundFont index.
  return MidiOutput.GetSFont(pmSoundFontList->currentIndex());
}
