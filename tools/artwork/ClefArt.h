#pragma once

#include <QImage>

// The treble clef of the score view's left margin, 110 pixels wide: the staff lines
// through the margin and the clef over them, on white, which the view leaves out.
QImage ClefPicture();
