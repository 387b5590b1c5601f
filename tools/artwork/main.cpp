// Turns the artwork kept as text into the program's PNG pictures and a contact sheet.
//   quavorn_artwork_generator <grid folder> <resources folder> <contact sheet file>

#include "Artwork.h"
#include "ContactSheet.h"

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

}

int main(int argc, char* argv[])
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <grid folder> <resources folder> <contact sheet file>\n", argv[0]);
    return 2;
  }
  try {
    const std::vector<Artwork> artwork = BuildArtwork(QString::fromLocal8Bit(argv[1]));
    const QDir resources(QString::fromLocal8Bit(argv[2]));
    if (!resources.exists() && !QDir().mkpath(resources.path()))
      throw std::runtime_error(QStringLiteral("cannot make %1").arg(resources.path()).toStdString());
    for (const Artwork& art : artwork)
      WriteIfChanged(resources.filePath(art.File), art.Picture);
    WriteIfChanged(QString::fromLocal8Bit(argv[3]), ContactSheet(artwork));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "artwork: %s\n", error.what());
    return 1;
  }
  return 0;
}
