// Turns the artwork kept as text into the program's PNG pictures, a contact sheet and the
// program icon in the desktop's icon theme layout.
//   quavorn_artwork_generator <grid folder> <resources folder> <contact sheet file> <icon folder>

#include "Artwork.h"
#include "ContactSheet.h"
#include "LogoArt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

QByteArray Png(const QImage& picture)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG"))
    throw std::runtime_error("cannot encode a PNG picture");
  return bytes;
}

// Leaves an identical file alone, so builds do not touch what did not change.
void WriteIfChanged(const QString& path, const QImage& picture)
{
  const QByteArray bytes = Png(picture);
  QFile file(path);
  if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
    return;
  file.close();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
    throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}

void MakeFolder(const QString& path)
{
  if (!QDir().mkpath(path))
    throw std::runtime_error(QStringLiteral("cannot make %1").arg(path).toStdString());
}

}

int main(int argc, char* argv[])
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <grid folder> <resources folder> <contact sheet file> <icon folder>\n", argv[0]);
    return 2;
  }
  try {
    const QString grids = QString::fromLocal8Bit(argv[1]);
    const std::vector<Artwork> artwork = BuildArtwork(grids);
    const QDir resources(QString::fromLocal8Bit(argv[2]));
    MakeFolder(resources.path());
    for (const Artwork& art : artwork)
      WriteIfChanged(resources.filePath(art.File), art.Picture);
    WriteIfChanged(QString::fromLocal8Bit(argv[3]), ContactSheet(artwork));
    for (int size : IconSizes) {
      const QString folder =
          QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[4]), QString::number(size));
      MakeFolder(folder);
      WriteIfChanged(folder + QStringLiteral("/quavorn.png"), IconPicture(grids, size));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "artwork: %s\n", error.what());
    return 1;
  }
  return 0;
}
