#pragma once

#include <QString>

// What adding a SoundFont gave: on success the new SoundFont's place in the facade's list,
// its library ID and its display name; on failure only what the user is told: what went
// wrong, and an explanation.
struct AddedSoundFont {
  int Index = -1;
  int ID = -1;
  QString Name;
  QString Error;
  QString Explanation;

  bool Succeeded() const { return Error.isEmpty(); }
};
