/*
 * Builds the song file type once, on first call; Initialize only makes that call.
 */
#include "model/QuavornFileTypes.h"

namespace QuavornFileTypes {

const FileType& TextXML()
{
  static const FileType songFile{QStringLiteral("Quavorn Song"), QStringLiteral(".qvn")};
  return songFile;
}

void Initialize()
{
  TextXML();
}

}
