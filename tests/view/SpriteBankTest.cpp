/*
 * Tests how SpriteBank is built from picture files and from ready sprites. The fixture points
 * PictureAccessor at a temporary folder and writes one tiny PNG per file name. Each picture has
 * its own width, so a built sprite can be matched to its file by width alone. The tests check the
 * order in which files fill the nineteen instrument sprites, the flat, the sharp and the two
 * bookmarks. They also check that the first unreadable file in that order is named in the
 * exception, and that the constructor rejects wrong counts.
 */
#include "view/SpriteBank.h"
#include "view/MissingPictureException.h"
#include "view/PictureAccessor.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The 23 files of the sprite bank, in the order it is built.
const char* const Files[] = {"Tumbo.png",
                             "Fennic.png",
                             "Dorli.png",
                             "Star.png",
                             "Flower.png",
                             "Pocketo.png",
                             "Dog.png",
                             "Cat.png",
                             "Pig.png",
                             "Swan.png",
                             "Face.png",
                             "Plane.png",
                             "Ship.png",
                             "Car.png",
                             "Heart.png",
                             "Coin.png",
                             "Flower2.png",
                             "Maskel.png",
                             "Ghost.png",
                             "flat.png",
                             "sharp.png",
                             "bookmark_big_blue.png",
                             "bookmark_big_orange.png"};

// Picture i is i + 2 pixels wide: the key colour with one figure pixel at (1, 1).
class SpriteBankTest : public testing::Test {
protected:
  SpriteBankTest()
  {
    // The folder is set before the pictures are written, and setting it also drops any picture
    // loaded earlier.
    PictureAccessor::UseFolderForTesting(Folder.Path());
    for (int i = 0; i < static_cast<int>(std::size(Files)); ++i)
      WritePicture(i);
  }
  // An empty path stops the test folder from being used once this fixture is gone.
  ~SpriteBankTest() override { PictureAccessor::UseFolderForTesting(QString()); }

  void WritePicture(int i) const
  {
    QImage image(i + 2, 3, QImage::Format_RGB32);
    // The whole picture, and so its top-left pixel, is opaque green, the key. The pixel at (1, 1)
    // is the only figure pixel.
    image.fill(0xFF00FF00);
    image.setPixel(1, 1, 0xFF800000);
    EXPECT_TRUE(image.save(Folder.File(QString::fromLatin1(Files[i]))));
  }
  void Spoil(int i) const
  {
    QFile file(Folder.File(QString::fromLatin1(Files[i])));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("no picture");
  }

  TempFolder Folder;
};

}

TEST_F(SpriteBankTest, BuildsEachSpriteFromItsFileWithTheTopLeftKeyAtDoubleSize)
{
  const SpriteBank bank = SpriteBank::FromPictureFiles();
  // The 19 instruments, then flat, sharp and the two bookmarks, make up all 23 files, in the same
  // order as Files. This lets built[i] be checked against Files[i].
  ASSERT_EQ(bank.SpriteBib.size(), 19u);
  ASSERT_EQ(bank.BookmarkSprites.size(), 2u);
  std::vector<const SeqSprite*> built;
  for (const SeqSprite& sprite : bank.SpriteBib)
    built.push_back(&sprite);
  for (const SeqSprite* sprite :
       {&bank.flatSprite, &bank.sharpSprite, &bank.BookmarkSprites[0], &bank.BookmarkSprites[1]})
    built.push_back(sprite);
  for (int i = 0; i < static_cast<int>(built.size()); ++i) {
    SCOPED_TRACE(Files[i]);
    EXPECT_EQ(built[i]->Width(), i + 2);
    Picture target(2 * (i + 2), 6);
    target.FillRect(0, 0, target.Width(), 6);
    built[i]->PaintSprite(target, 0, 0, true);
    // At double size the figure at (1, 1) covers the block from (2, 2) to (3, 3).
    EXPECT_EQ(target.Pixel(2, 2), 0x800000u);
    EXPECT_EQ(target.Pixel(3, 3), 0x800000u);
    EXPECT_EQ(target.Pixel(0, 0), 0x000000u) << "key colour transparent";
  }
}

TEST_F(SpriteBankTest, AMissingOrUnreadablePictureStopsTheBuildNamingTheFirstSuchFile)
{
  // Indexes into Files; the first one spoiled in build order is named.
  struct Case {
    std::vector<int> spoiled;
    const char* named;
  };
  // Where two files are spoiled, the one built first is named whatever order they are listed in.
  // Flat comes before sharp, and Ghost before the orange bookmark.
  const Case cases[] = {
      {{0}, "Tumbo.png"},
      {{16}, "Flower2.png"},
      {{20, 19}, "flat.png"},
      {{22, 18}, "Ghost.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // Forget the pictures the last case loaded: a loaded picture stays for the run.
    PictureAccessor::UseFolderForTesting(Folder.Path());
    for (const int i : c.spoiled)
      Spoil(i);
    try {
      SpriteBank::FromPictureFiles();
      ADD_FAILURE() << "built without " << c.named;
    } catch (const MissingPictureException& error) {
      // The file name appears inside double quotes in the message.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.named + "\""), std::string::npos) << error.what();
    }
    // The spoiled files are rewritten so the next case starts from a full set.
    for (const int i : c.spoiled)
      WritePicture(i);
  }
}

TEST(SpriteBank, MadeFromSpritesTakesNineteenInstrumentsAndTwoFlags)
{
  const Picture picture(2, 2);
  const SeqSprite sprite(picture, 0, 0, true);
  const std::vector<SeqSprite> nineteen(19, sprite);
  // Eighteen instruments, or only one bookmark sprite, throw std::invalid_argument.
  EXPECT_NO_THROW(SpriteBank(nineteen, sprite, sprite, {sprite, sprite}));
  EXPECT_THROW(SpriteBank(std::vector<SeqSprite>(18, sprite), sprite, sprite, {sprite, sprite}), std::invalid_argument);
  EXPECT_THROW(SpriteBank(nineteen, sprite, sprite, {sprite}), std::invalid_argument);
}
