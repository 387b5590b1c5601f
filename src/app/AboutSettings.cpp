/*
 * Fills the About settings from the build's version and link macros and formats the version line.
 * A beta suffix is the only part of that text that depends on the stage.
 */
#include "app/AboutSettings.h"

#include "app/AboutBuildSettings.h"

AboutSettings AboutSettings::FromBuild()
{
  AboutSettings settings;
  settings.MajorVersion = QUAVORN_VERSION_MAJOR;
  settings.MinorVersion = QUAVORN_VERSION_MINOR;
  settings.BugVersion = QUAVORN_VERSION_PATCH;
  settings.StageCode = QUAVORN_STAGE;
  settings.CreditLine = QString::fromUtf8(QUAVORN_CREDIT_LINE);
  settings.VideoChannel = QUrl(QString::fromUtf8(QUAVORN_VIDEO_CHANNEL_URL));
  settings.Forum = QUrl(QString::fromUtf8(QUAVORN_FORUM_URL));
  settings.HomePage = QUrl(QString::fromUtf8(QUAVORN_HOMEPAGE_URL));
  settings.FluidSynthHomePage = QUrl(QString::fromUtf8(QUAVORN_FLUIDSYNTH_URL));
  return settings;
}

QString AboutSettings::VersionText() const
{
  // Each arg call fills the lowest remaining placeholder in turn, so 2, 0 and 1 give "v2.0.1
  // Linux".
  QString text = QStringLiteral("v%1.%2.%3  Linux").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
  if (StageCode == Beta)
    text += QLatin1String("  (beta release)");
  return text;
}
