#pragma once

#include "PlaybackRig.h"

#include "synth/FluidSynthInterface.h"
#include "synth/SynthTestSupport.h"
#include "transport/SequencerNoteOutput.h"

#include <vector>

// The playback rig with the real synthesizer and its default SoundFont, rendered offline in
// step with the rig's clock: 20 ms of sound for every 20 ms of frames. Its left channel is kept
// unless Keep is off.
class PlaybackSoundRig : public PlaybackRig {
public:
  static constexpr double SampleRate = 44100;
  static constexpr int Car = 13;  // an instrument with a short release

  PlaybackSoundRig();
  // A run still going ends while the synthesizer it plays on is there.
  ~PlaybackSoundRig() override { Playback.reset(); }

  // The song's first columns alternate a note of one key and its mute mark, so each note
  // stands alone in the recording, the same every time.
  void StandAloneNotes(int columns);

  void ClockMoves(double ms) override { Record(ms); }
  void Record(double ms);
  // Of the kept samples from that one on.
  double RecordedRms(std::size_t from = 0) const;

  TemporaryDataHome DataHome;
  FluidSynthInterface MidiOutput{AudioOutput::Offline};
  SequencerNoteOutput Output{MidiOutput.Sequencer()};
  std::vector<float> Left;
  bool Keep = true;
};
