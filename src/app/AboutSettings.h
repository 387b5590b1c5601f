#pragma once

#include <QString>
#include <QUrl>

// What the About window shows that the build decides: the version, the release stage, the
// credit line and the addresses of its four links. A link without an address is not shown.
struct AboutSettings {
  // The program's release stages; only a beta says so in the version.
  enum Stage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

  int MajorVersion = 0;
  int MinorVersion = 0;
  int BugVersion = 0;
  int StageCode = Final;
  QString CreditLine;
  QUrl VideoChannel;
  QUrl Forum;
  QUrl HomePage;
  QUrl FluidSynthHomePage;

  // The settings this program was built with.
  static AboutSettings FromBuild();

  // "v2.0.1  Linux", followed by "  (beta release)" for a beta.
  QString VersionText() const;
};
