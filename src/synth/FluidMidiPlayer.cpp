/*
 * Wraps one library MIDI player for a synthesizer. The player is made by Reset, or by AddFile when
 * none is held, and is held in MyPlayer until Stop deletes it. Every call except Stop first checks
 * that the library is present and otherwise does nothing.
 */
#include "synth/FluidMidiPlayer.h"

#include <QFileInfo>

FluidMidiPlayer::FluidMidiPlayer(fluid_synth_t* synth)
    : MySynth(synth)
{
}

FluidMidiPlayer::~FluidMidiPlayer()
{
  // Deletes any held player before the object goes.
  Stop();
}

void FluidMidiPlayer::Reset()
{
  if (!FluidsynthPresent())
    return;
  // The old player is stopped and deleted first, so replacing it leaks nothing.
  Stop();
  MyPlayer = QUAVORN_FLUID(new_fluid_player)(MySynth);
}

void FluidMidiPlayer::Stop()
{
  // A held player proves the library was there; it is deleted whatever happened since.
  if (!MyPlayer)
    return;
  QUAVORN_FLUID(fluid_player_stop)(MyPlayer);
  QUAVORN_FLUID(delete_fluid_player)(MyPlayer);
  MyPlayer = nullptr;
}

void FluidMidiPlayer::AddFile(const QString& file)
{
  if (!FluidsynthPresent())
    return;
  if (!MyPlayer)
    Reset();
  // Only files the library recognises as MIDI are queued; others are passed over.
  if (IsMidiFile(file))
    QUAVORN_FLUID(fluid_player_add)(MyPlayer, GetPath(file).constData());
}

bool FluidMidiPlayer::IsMidiFile(const QString& file) const
{
  const QFileInfo info(file);
  if (!FluidsynthPresent() || !info.exists() || info.isDir())
    return false;
  // Missing paths and folders are refused before the library is asked; the library answers 1 for a
  // MIDI file.
  return QUAVORN_FLUID(fluid_is_midifile)(GetPath(file).constData()) == 1;
}

void FluidMidiPlayer::Play()
{
  // Does nothing until a player is held.
  if (FluidsynthPresent() && MyPlayer)
    QUAVORN_FLUID(fluid_player_play)(MyPlayer);
}
