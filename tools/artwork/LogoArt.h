#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The About window's emblem and word mark, 472 by 87 like the window's logo strip.
QImage LogoPicture(const QString& gridFolder);

// The desktop's square sizes of the program icon, each a whole multiple of the emblem.
inline const std::vector<int> IconSizes = {16, 32, 48, 64, 128, 256};

// The emblem alone as the program icon, size by size, transparent around the circle.
QImage IconPicture(const QString& gridFolder, int size);
