/*
 * Checks that every picture accessor loads its own file from the folder given to
 * PictureAccessor::UseFolderForTesting, keeps the first picture it loads, tries a failed load
 * again on the next call, and that Require throws a MissingPictureException naming the file and
 * the folder. The fixture points the accessors at a temporary folder for each test. Write fills
 * that folder with small images, and Table pairs each accessor with its file name and its expected
 * transparency.
 */
#include "view/PictureResources.h"
#include "view/MissingPictureException.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Pictures come from a fresh temporary folder; afterwards from the program's own again.
class PictureResourcesTest : public testing::Test {
protected:
  PictureResourcesTest() { PictureAccessor::UseFolderForTesting(Folder.Path()); }
  ~PictureResourcesTest() override { PictureAccessor::UseFolderForTesting(QString()); }

  // Saves a 2x3 image of one colour under the given name; a failing ASSERT_TRUE here leaves only
  // this helper, not the calling test.
  void Write(const QString& name, QRgb colour = 0xFF336699) const
  {
    // At 2x3, pixel (1, 2) is the bottom-right corner, which the first test reads back.
    QImage image(2, 3, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(Folder.File(name)));
  }

  TempFolder Folder;
};

struct Row {
  const PictureAccessor& accessor;
  const char* file;
  bool whiteTransparent;
};

// Some file names differ from the accessor names (spBoat reads Ship.png, spPlant reads
// Flower2.png, unpressed buttons read the _Disabled files), and only the eight scroll-button rows
// expect white to be transparent.
const Row Table[] = {
    {spTumbo, "Tumbo.png", false},
    {spFennic, "Fennic.png", false},
    {spDorli, "Dorli.png", false},
    {spStar, "Star.png", false},
    {spFlower, "Flower.png", false},
    {spPocketo, "Pocketo.png", false},
    {spDog, "Dog.png", false},
    {spCat, "Cat.png", false},
    {spPig, "Pig.png", false},
    {spSwan, "Swan.png", false},
    {spFace, "Face.png", false},
    {spPlane, "Plane.png", false},
    {spBoat, "Ship.png", false},
    {spCar, "Car.png", false},
    {spHeart, "Heart.png", false},
    {spCoin, "Coin.png", false},
    {spPlant, "Flower2.png", false},
    {spMaskel, "Maskel.png", false},
    {spGhost, "Ghost.png", false},
    {spFlat, "flat.png", false},
    {spSharp, "sharp.png", false},
    {spBMbigblue, "bookmark_big_blue.png", false},
    {spBMbigorange, "bookmark_big_orange.png", false},
    {spTumboRunning, "TumboRunning.png", false},
    {spTumboStanding, "TumboStanding.png", false},
    {spTumboJumping, "TumboJumping.png", false},
    {spPlayButton, "PlayButton_Disabled.png", false},
    {spPlayButtonPressed, "PlayButton_Enabled.png", false},
    {spStopButton, "StopButton_Disabled.png", false},
    {spStopButtonPressed, "StopButton_Enabled.png", false},
    {spLoopButton, "LoopButton_Disabled.png", false},
    {spLoopButtonPressed, "LoopButton_Enabled.png", false},
    {sp2per4, "2per4.png", false},
    {sp2per4my, "2per4my.png", false},
    {sp3per4, "3per4.png", false},
    {sp3per4my, "3per4my.png", false},
    {sp4per4, "4per4.png", false},
    {sp4per4my, "4per4my.png", false},
    {sp5per4, "5per4.png", false},
    {sp5per4my, "5per4my.png", false},
    {sp6per4, "6per4.png", false},
    {sp6per4my, "6per4my.png", false},
    {spEraser, "Eraser_Disabled.png", false},
    {spEraserP, "Eraser_Enabled.png", false},
    {spMute, "Mute_Disabled.png", false},
    {spMuteP, "Mute_Enabled.png", false},
    {spScrollLeftFast, "ScrollLeftFast.png", true},
    {spScrollLeftFastPressed, "ScrollLeftFastPressed.png", true},
    {spScrollLeft, "ScrollLeft.png", true},
    {spScrollLeftPressed, "ScrollLeftPressed.png", true},
    {spScrollRight, "ScrollRight.png", true},
    {spScrollRightPressed, "ScrollRightPressed.png", true},
    {spScrollRightFast, "ScrollRightFast.png", true},
    {spScrollRightFastPressed, "ScrollRightFastPressed.png", true},
    {spViolinKey, "ViolinKey.png", false},
    {spVolumeBar, "VolumeBar.png", false},
    {spKvex, "kvex_logo.png", false},
};

}

TEST_F(PictureResourcesTest, EachAccessorReadsItsOwnFileAndOnlyScrollButtonsDrawWhiteTransparent)
{
  // Pins the row count, so a row added to or dropped from the table fails here first.
  ASSERT_EQ(std::size(Table), 57u);
  // Each file has its own colour, so a picture shows which file it came from.
  for (std::size_t i = 0; i < std::size(Table); ++i)
    Write(QString::fromLatin1(Table[i].file), 0xFF000000 | static_cast<QRgb>(i + 1));
  // The file at index 12 (Ship.png) was written with low bits 13, so spBoat must return a picture
  // whose pixel (1, 2) is 13.
  for (std::size_t i = 0; i < std::size(Table); ++i) {
    // Tags any failure in this iteration with the file name.
    SCOPED_TRACE(Table[i].file);
    const auto picture = Table[i].accessor();
    ASSERT_TRUE(picture);
    EXPECT_EQ(Table[i].accessor.FileName(), QString::fromLatin1(Table[i].file));
    // Pixel is compared with the value without the 0xFF alpha byte that Write added.
    EXPECT_EQ(picture->Pixel(1, 2), static_cast<Color>(i + 1));
    EXPECT_EQ(picture->Transparent, Table[i].whiteTransparent);
  }
}

TEST_F(PictureResourcesTest, EveryCallHandsOutTheSamePictureAndNoTwoAccessorsShareOne)
{
  Write("Tumbo.png");
  Write("Fennic.png");
  const auto tumbo = spTumbo();
  ASSERT_TRUE(tumbo);
  EXPECT_EQ(spTumbo(), tumbo);
  // Both files carry the same default colour, so this compares picture identity, not content.
  EXPECT_NE(spFennic(), tumbo) << "equal pixels, different pictures";

  // With the file gone, a reload would fail, so getting the same picture back shows the first load
  // was kept.
  QFile::remove(Folder.File("Tumbo.png"));
  EXPECT_EQ(spTumbo(), tumbo) << "loaded once for the whole run";
}

TEST_F(PictureResourcesTest, AFailedLoadIsTriedAgainAtTheNextCall)
{
  // No file exists yet, so the load fails and yields nullptr.
  EXPECT_EQ(spKvex(), nullptr);
  QFile broken(Folder.File("kvex_logo.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The content starts like a PNG header but cannot be decoded, so this load fails too.
  broken.write("\x89PNG but not really");
  broken.close();
  EXPECT_EQ(spKvex(), nullptr);

  QFile::remove(Folder.File("kvex_logo.png"));
  Write("kvex_logo.png");
  // A valid file now loads even though earlier calls failed, and later calls return that same
  // picture.
  const auto logo = spKvex();
  ASSERT_TRUE(logo);
  EXPECT_EQ(spKvex(), logo);
}

TEST_F(PictureResourcesTest, RequireNamesTheMissingFile)
{
  try {
    // The folder holds no ViolinKey.png, so Require must throw.
    spViolinKey.Require();
    FAIL() << "no exception";
  } catch (const MissingPictureException& error) {
    const QString message = QString::fromStdString(error.what());
    EXPECT_TRUE(message.contains(QStringLiteral("\"ViolinKey.png\""))) << error.what();
    EXPECT_TRUE(message.contains(Folder.Path())) << error.what();
  }
  Write("ViolinKey.png");
  // Once the file exists, Require returns the same picture as the call operator.
  EXPECT_EQ(spViolinKey.Require(), spViolinKey());
}

TEST(MissingPictureException, NamesTheFileWithOrWithoutAResourcesFolder)
{
  // The empty QString stands for "no folder", for which the message must say so instead of naming
  // a path.
  for (const QString& folder : {QStringLiteral("/opt/quavorn/Resources"), QString()}) {
    const QString message = QString::fromStdString(MissingPictureException(QStringLiteral("Ghost.png"), folder).what());
    EXPECT_TRUE(message.contains(QStringLiteral("\"Ghost.png\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(folder.isEmpty() ? QStringLiteral("no Resources folder") : folder))
        << message.toStdString();
  }
}
