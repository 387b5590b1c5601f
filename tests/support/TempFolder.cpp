#include "support/TempFolder.h"

#include <stdexcept>

TempFolder::TempFolder()
{
  if (!dir.isValid())
    throw std::runtime_error("cannot create a temporary folder");
}
