#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A SoundFont that the generator writes for tests: Tiny.sf2, TwoBanks.sf2, Truncated.sf2,
// NotASoundFont.sf2.
QString TestSoundFont(const char* name);

// Root mean square of rendered samples.
double Rms(const std::vector<float>& samples);

// Points the user's data folder (XDG_DATA_HOME) at a fresh temporary folder for its lifetime,
// so the SoundFonts folder of a test is its own.
class TemporaryDataHome {
public:
  TemporaryDataHome();
  ~TemporaryDataHome();
  TemporaryDataHome(const TemporaryDataHome&) = delete;
  TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

  // The SoundFonts folder the program uses under this data folder.
  QString SoundFontsFolder() const;

private:
  TempFolder Folder;
  QByteArray Previous;
  bool HadPrevious;
};
