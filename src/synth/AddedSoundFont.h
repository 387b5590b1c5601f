#pragma once

#include <QString>

// What adding a SoundFont gave: on success the new SoundFont's place in the facade's list,
// its library ID and its display name; on failure only the text telling the user why.
struct AddedSoundFont {
  int Index = -1;
  int ID = -1;
  QString Name;
  QString Error;

  bool Succeeded() const { return Error.isEmpty(); }
};
