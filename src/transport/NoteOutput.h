#pragma once

// Where the playback's notes go. Every note carries the playback clock's time at which it is
// due; the output starts it that long after its anchor, however late it was handed over.
class NoteOutput {
public:
  virtual ~NoteOutput() = default;

  // Ties the playback clock to the output's own; once, when a run starts.
  virtual void Anchor(double nowMs) = 0;
  virtual void NoteOn(double dueMs, int channel, int key, int velocity) = 0;
  virtual void NoteOff(double dueMs, int channel, int key) = 0;
};
