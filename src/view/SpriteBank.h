#pragma once

#include "common/SongConstants.h"
#include "view/SeqSprite.h"

#include <vector>

// The sprites the application holds for the whole run: the instruments, the accidentals and
// the two mark flags, all with the key pixel (0, 0) and the double-size copies.
class SpriteBank {
public:
  static constexpr int InstrumentCount = SongConstants::Instruments;

  // Builds them from the picture files, in this order: the 19 instruments in instrument
  // order, the flat, the sharp, the bookmark flag, the speed-mark flag. Throws
  // MissingPictureException naming the first file that cannot be read.
  static SpriteBank FromPictureFiles();

  // From sprites made elsewhere (tests); 19 instruments and 2 flags, else
  // std::invalid_argument.
  SpriteBank(std::vector<SeqSprite> instruments, SeqSprite flat, SeqSprite sharp, std::vector<SeqSprite> bookmarks);

  // Index = instrument number.
  std::vector<SeqSprite> SpriteBib;
  SeqSprite flatSprite;
  SeqSprite sharpSprite;
  // 0: the bookmark flag, 1: the speed-mark flag.
  std::vector<SeqSprite> BookmarkSprites;
};
