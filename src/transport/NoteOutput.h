#pragma once

// Where the playback's notes go. Every note carries the playback clock's time at which it is
// due; the output starts it that long after its anchor, however early or late it was handed over.
class NoteOutput {
public:
  virtual ~NoteOutput() = default;

  // How long after a note is due on the output's own clock it is heard (what the sound server
  // holds); once per run, before its first frame. The playback's picture keeps that much behind.
  virtual double MeasureDelayMs() { return 0.0; }
  // How far ahead of their due time notes are handed over: the output's buffer and a main
  // thread that stalls. 0 for an output that plays a note as it comes.
  virtual double HorizonMs() const { return 0.0; }
  // Ties the playback clock to the output's own; once, when a run starts.
  virtual void Anchor(double nowMs) = 0;
  virtual void NoteOn(double dueMs, int channel, int key, int velocity) = 0;
  virtual void NoteOff(double dueMs, int channel, int key) = 0;
  // Drops every note handed over that is due after nowMs.
  virtual void TakeBack(double nowMs) = 0;
};
