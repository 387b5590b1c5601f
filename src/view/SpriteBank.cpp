/*
 * Builds the application's sprite bank from the picture files. Each picture becomes a SeqSprite
 * keyed on its top-left pixel, with double-size copies. They are gathered as the instruments in
 * order, then the flat, the sharp and the two flags. All are passed to the constructor, which
 * checks the counts.
 */
#include "view/SpriteBank.h"

#include "view/PictureResources.h"

#include <array>
#include <stdexcept>

namespace {

// The position in this array is the instrument number, so the array must follow the instrument
// order.
const std::array<const PictureAccessor*, SpriteBank::InstrumentCount> InstrumentPictures = {
    &spTumbo, &spFennic, &spDorli, &spStar, &spFlower, &spPocketo, &spDog,   &spCat,    &spPig,  &spSwan,
    &spFace,  &spPlane,  &spBoat,  &spCar,  &spHeart,  &spCoin,    &spPlant, &spMaskel, &spGhost};

SeqSprite SpriteOf(const PictureAccessor& accessor)
{
  // The colour at (0, 0) becomes transparent, and the double-size colour and grey copies are built
  // as well.
  return SeqSprite(*accessor.Require(), 0, 0, true);
}

}

SpriteBank SpriteBank::FromPictureFiles()
{
  std::vector<SeqSprite> instruments;
  instruments.reserve(InstrumentCount);
  for (const PictureAccessor* accessor : InstrumentPictures)
    instruments.push_back(SpriteOf(*accessor));
  SeqSprite flat = SpriteOf(spFlat);
  SeqSprite sharp = SpriteOf(spSharp);
  std::vector<SeqSprite> bookmarks;
  bookmarks.push_back(SpriteOf(spBMbigblue));
  bookmarks.push_back(SpriteOf(spBMbigorange));
  return SpriteBank(std::move(instruments), std::move(flat), std::move(sharp), std::move(bookmarks));
}

SpriteBank::SpriteBank(std::vector<SeqSprite> instruments, SeqSprite flat, SeqSprite sharp,
                       std::vector<SeqSprite> bookmarks)
    : SpriteBib(std::move(instruments))
    , flatSprite(std::move(flat))
    , sharpSprite(std::move(sharp))
    , BookmarkSprites(std::move(bookmarks))
{
  // FromPictureFiles always passes this check; only sprites supplied from elsewhere can fail it.
  if (SpriteBib.size() != InstrumentCount || BookmarkSprites.size() != 2)
    throw std::invalid_argument("a sprite bank holds 19 instrument sprites and 2 flag sprites");
}
