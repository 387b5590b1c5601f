#pragma once

#include <QString>

// A kind of document the file dialogs offer, e.g. "Quavorn Song" with extension ".qvn".
struct FileType {
  QString Name;
  QString Extension;

  // The dialogs' filter, e.g. "Quavorn Song (*.qvn)".
  QString Filter() const { return Name + QStringLiteral(" (*") + Extension + QStringLiteral(")"); }
};
