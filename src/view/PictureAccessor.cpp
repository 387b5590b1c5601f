/*
 * Loads each accessor's picture from the test folder, when one is set, or from the Resources
 * folder, and keeps it on the accessor until the test seam bumps the generation.
 */
#include "view/PictureAccessor.h"

#include "platform/Folders.h"
#include "view/MissingPictureException.h"

#include <QDir>

namespace {

QString FolderForTesting;
// Bumped by the test seam; a cache filled under another generation counts as empty.
int Generation = 0;

QString PictureFolder()
{
  return FolderForTesting.isEmpty() ? Folders::ResourcesFolder() : FolderForTesting;
}

}

std::shared_ptr<const Picture> PictureAccessor::operator()() const
{
  // A cache from an earlier generation, or one left empty by a failed load, leads to a fresh read.
  if (Cache && CacheGeneration == Generation)
    return Cache;
  const QString folder = PictureFolder();
  // Without a folder nothing is read or cached; Require then throws with an empty folder name.
  if (folder.isEmpty())
    return nullptr;
  std::shared_ptr<Picture> picture = Picture::Open(QDir(folder).filePath(FileName()));
  if (picture && WhiteTransparent)
    picture->Transparent = true;
  Cache = std::move(picture);
  CacheGeneration = Generation;
  return Cache;
}

std::shared_ptr<const Picture> PictureAccessor::Require() const
{
  std::shared_ptr<const Picture> picture = (*this)();
  if (!picture)
    throw MissingPictureException(FileName(), PictureFolder());
  return picture;
}

void PictureAccessor::UseFolderForTesting(const QString& folder)
{
  FolderForTesting = folder;
  ++Generation;
}
