#pragma once

#include "platform/Picture.h"

#include <QString>

#include <memory>

// One picture file of the Resources folder, loaded on first use and then handed out, the
// same object every time, for the rest of the run. Called like a function: spTumbo().
// A failed load gives nothing and is tried again at the next call.
class PictureAccessor {
public:
  enum class Transparency { Opaque, WhiteTransparent };

  constexpr PictureAccessor(const char* fileName, Transparency transparency = Transparency::Opaque)
      : Name(fileName)
      , WhiteTransparent(transparency == Transparency::WhiteTransparent)
  {
  }
  PictureAccessor(const PictureAccessor&) = delete;
  PictureAccessor& operator=(const PictureAccessor&) = delete;

  std::shared_ptr<const Picture> operator()() const;
  // The picture, or MissingPictureException naming the file.
  std::shared_ptr<const Picture> Require() const;
  QString FileName() const { return QString::fromLatin1(Name); }

  // Test seam: reads every picture from this folder from now on (empty: the program's
  // Resources folder) and forgets what was loaded before.
  static void UseFolderForTesting(const QString& folder);

private:
  const char* Name;
  bool WhiteTransparent;
  mutable std::shared_ptr<const Picture> Cache;
  mutable int CacheGeneration = 0;
};
