#include "transport/PlaybackSchedule.h"

#include "common/NoteMapping.h"

#include <cmath>

PlaybackSchedule::PlaybackSchedule(NoteOutput& notes, std::function<bool(int)> holdInstrument,
                                   std::function<bool()> loopEnabled)
    : Notes(notes)
    , HoldInstrument(std::move(holdInstrument))
    , LoopEnabled(std::move(loopEnabled))
{
}

void PlaybackSchedule::Start(std::shared_ptr<TumboSong> song, ChordRef first, double firstDueMs, double stepMs)
{
  Song = std::move(song);
  Cursor = std::move(first);
  CursorDueMs = firstDueMs;
  StepMs = stepMs;
  HandedOver.clear();
  for (auto& keys : CurPlayingNotes)
    keys.clear();
}

void PlaybackSchedule::HandOverUntil(double untilMs)
{
  // A step of 0 or below never comes (a tempo of 0, or below, plays nothing).
  while (Cursor && StepMs > 0 && CursorDueMs <= untilMs)
    HandOverNext();
}

double PlaybackSchedule::NextDueMs() const
{
  if (!HandedOver.empty())
    return HandedOver.front().DueMs;
  return Cursor && StepMs > 0 && std::isfinite(CursorDueMs) ? CursorDueMs : Never;
}

PlaybackSchedule::Column PlaybackSchedule::Take()
{
  if (HandedOver.empty())
    HandOverNext();
  Column column = HandedOver.front();
  HandedOver.pop_front();
  return column;
}

void PlaybackSchedule::TakeBack(double nowMs)
{
  Notes.TakeBack(nowMs);
  // The keys still sounding are among them.
  ReleaseKeys(StartedKeys, nowMs);
  SoundingKeys = {};
  HandedOver.clear();
  Cursor = nullptr;
}

void PlaybackSchedule::HandOverNext()
{
  const Chord& c = *Cursor;
  // Each time round, the song starts again at its own tempo.
  if (c.ChordNumber == 0)
    StepMs = 60000.0 / static_cast<double>(Song->BeatsPerMinute);
  PlayCurChord(c, CursorDueMs);
  // A speed mark sets the steps after its column, not the one that led to it.
  Column column{CursorDueMs, StepMs, nullptr};
  if (c.ChordNumber < Song->NumberOfChords() - 1)
    column.Next = c.NextChord;
  else if (LoopEnabled())
    column.Next = Song->FirstChord;
  else
    // The keys still sounding end with the last column's beat.
    ReleaseKeys(SoundingKeys, CursorDueMs + StepMs);
  HandedOver.push_back(column);
  Cursor = column.Next;
  CursorDueMs += StepMs;
}

void PlaybackSchedule::PlayCurChord(const Chord& c, double dueMs)
{
  // An instrument's earlier keys end where its next note starts.
  for (int i = 0; i < c.NumberOfNotes(); ++i) {
    const std::int32_t v = c.Instrument(i);
    if (v < 0 || ChannelOf(v) < 0)
      continue;
    auto& keys = CurPlayingNotes[static_cast<std::size_t>(v)];
    for (const int key : keys) {
      Notes.NoteOff(dueMs, v, key);
      SoundingKeys[static_cast<std::size_t>(v)].reset(static_cast<std::size_t>(key));
    }
    keys.clear();
  }
  for (int i = 0; i < c.NumberOfNotes(); ++i) {
    const std::int32_t v = c.Instrument(i);
    const int channel = ChannelOf(v);
    if (channel < 0)
      continue;
    const int key = NoteMapping::KeyOf(c.NotePosition(i), c.SharpFlat(i));
    auto& sounding = SoundingKeys[static_cast<std::size_t>(channel)];
    if (v < 0) {
      // A mute mark releases its own pitch, sounding or not.
      Notes.NoteOff(dueMs, channel, key);
      sounding.reset(static_cast<std::size_t>(key));
      continue;
    }
    Notes.NoteOn(dueMs, channel, key, NoteMapping::VelocityOf(c.Volume));
    sounding.set(static_cast<std::size_t>(key));
    StartedKeys[static_cast<std::size_t>(channel)].set(static_cast<std::size_t>(key));
    if (!(HoldInstrument && HoldInstrument(channel)))
      CurPlayingNotes[static_cast<std::size_t>(channel)].push_back(key);
  }
  if (c.Bookmark > 0)
    StepMs = 60000.0 / static_cast<double>(c.Bookmark);
}

int PlaybackSchedule::ChannelOf(std::int32_t instrument)
{
  const std::int32_t channel = instrument < 0 ? -1 - instrument : instrument;
  return channel < SongConstants::Instruments ? channel : -1;
}

void PlaybackSchedule::ReleaseKeys(KeySets& sets, double atMs)
{
  for (int channel = 0; channel < SongConstants::Instruments; ++channel) {
    auto& keys = sets[static_cast<std::size_t>(channel)];
    for (std::size_t key = 0; key < keys.size() && keys.any(); ++key) {
      if (keys.test(key)) {
        Notes.NoteOff(atMs, channel, static_cast<int>(key));
        keys.reset(key);
      }
    }
    CurPlayingNotes[static_cast<std::size_t>(channel)].clear();
  }
}
