/*
 * Shared test helpers: paths of the generated test SoundFonts, the RMS of samples, and a scoped
 * override of XDG_DATA_HOME that restores the earlier value, or its absence, on destruction.
 */
#include "SynthTestSupport.h"

#include <QDir>
#include <QtGlobal>

#include <cmath>

QString TestSoundFont(const char* name)
{
  return QDir(QStringLiteral(QUAVORN_TEST_SOUNDFONTS)).filePath(QString::fromLatin1(name));
}

double Rms(const std::vector<float>& samples)
{
  double sum = 0.0;
  for (float sample : samples)
    sum += double{sample} * sample;
  // Empty input gives 0 instead of dividing by zero.
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TemporaryDataHome::TemporaryDataHome()
    : Previous(qgetenv("XDG_DATA_HOME"))
    , HadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
  qputenv("XDG_DATA_HOME", QFile::encodeName(Folder.Path()));
}

TemporaryDataHome::~TemporaryDataHome()
{
  // Unsets when the variable was unset before, since an empty value differs from an absent one.
  if (HadPrevious)
    qputenv("XDG_DATA_HOME", Previous);
  else
    qunsetenv("XDG_DATA_HOME");
}

QString TemporaryDataHome::SoundFontsFolder() const
{
  return QDir(Folder.Path()).filePath(QStringLiteral("Quavorn/SoundFonts"));
}
