#pragma once

#include <QImage>
#include <QString>

// The About window's emblem and word mark, 472 by 87 like the window's logo strip.
QImage LogoPicture(const QString& gridFolder);
