#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

class FluidSynthInterface;

// Notes sounded as a preview (a placed note, a chosen instrument). Each is released about a
// second later: a sustaining preset would otherwise ring until its voice is stolen.
class PreviewNotes : public QObject {
  Q_OBJECT
public:
  static constexpr int HoldMilliseconds = 1000;

  explicit PreviewNotes(FluidSynthInterface& midiOutput);

  // Sounds the note now, as FluidSynthInterface::PlayNote does, and returns its key. The same
  // key sounded again on the same channel is released a second after the later press.
  int Play(int channel, int position, int accidental, int volume);
  // Releases every note still sounding, now.
  void ReleaseAll();
  int Sounding() const { return static_cast<int>(Pending.size()); }

private:
  struct Note {
    int channel;
    int key;
    qint64 releaseAt;
  };

  void ReleaseDue();
  void ArmTimer();

  FluidSynthInterface& MidiOutput;
  std::vector<Note> Pending;
  QElapsedTimer Clock;
  QTimer Timer;
};
