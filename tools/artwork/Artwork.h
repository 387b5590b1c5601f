#pragma once

#include <QImage>
#include <QString>

#include <vector>

// One finished picture file and how the program will draw it.
struct Artwork {
  enum class Transparency { KeyColour, White, None };

  QString File;
  Transparency Shown;
  QImage Picture;
  bool Instrument = false;  // also drawn as a grey muted copy
};

// Every picture the program ships, built from the grids in the given folder.
std::vector<Artwork> BuildArtwork(const QString& gridFolder);
