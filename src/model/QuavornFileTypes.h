#pragma once

#include "platform/FileType.h"

// The song file type the open and save dialogs filter by.
namespace QuavornFileTypes {

// Makes the type; called once at start-up.
void Initialize();
const FileType& TextXML();

}
