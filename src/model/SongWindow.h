#pragma once

#include "model/ScoreDisplay.h"
#include "platform/Sheets.h"

// What the song files need of the main window.
class SongWindow {
public:
  virtual ~SongWindow() = default;

  virtual bool FileHasChanged() const = 0;
  // Stores the changed flag, sets the modified mark and the title from the file's name.
  virtual void SetFileHasChanged(bool changed) = 0;
  virtual ScoreDisplay& MainDisplay() = 0;
  // Redraws the whole window from the current song.
  virtual void Refresh() = 0;
  virtual Sheets& WindowSheets() = 0;
};
