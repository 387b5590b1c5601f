#pragma once

#include "Artwork.h"

// Every picture enlarged on the staff colour with its name, for checking the set by eye:
// sprites without their key colour, instruments beside their grey muted copy.
QImage ContactSheet(const std::vector<Artwork>& artwork);
