/*
 * Builds the exception's text from the file name and the folder; an empty folder means no
 * Resources folder was found, and the text says so instead of naming a folder.
 */
#include "view/MissingPictureException.h"

namespace {

std::string Message(const QString& fileName, const QString& folder)
{
  if (folder.isEmpty())
    return QStringLiteral("The picture file \"%1\" cannot be read: no Resources folder was found "
                          "beside the program.")
        .arg(fileName)
        .toStdString();
  return QStringLiteral("The picture file \"%1\" is missing from the Resources folder \"%2\" or "
                        "cannot be read.")
      .arg(fileName, folder)
      .toStdString();
}

}

MissingPictureException::MissingPictureException(const QString& fileName, const QString& folder)
    : std::runtime_error(Message(fileName, folder))
{
}
