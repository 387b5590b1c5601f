/*
 * Passes enabling and measure-type updates from the song file code to the score view it refers to.
 */
#include "app/ScoreViewDisplay.h"

#include "view/TBGraphics.h"

ScoreViewDisplay::ScoreViewDisplay(TBGraphics& view)
    : View(view)
{
}

void ScoreViewDisplay::SetEnabled(bool enabled) { View.setEnabled(enabled); }

void ScoreViewDisplay::SetMeasureType() { View.SetMeasureType(); }
