/*
 * Defines the picture accessors the program uses, each naming one file of the Resources folder.
 * The constructor is constexpr and the objects are constinit, so they exist before any dynamic
 * initialization and other files' static objects can use them; no file is read until an accessor
 * is first called. Only the eight scroll-button accessors are marked WhiteTransparent.
 */
#include "view/PictureResources.h"

namespace {
constexpr auto WhiteTransparent = PictureAccessor::Transparency::WhiteTransparent;
}

constinit const PictureAccessor spTumbo("Tumbo.png");
constinit const PictureAccessor spFennic("Fennic.png");
constinit const PictureAccessor spDorli("Dorli.png");
constinit const PictureAccessor spStar("Star.png");
constinit const PictureAccessor spFlower("Flower.png");
constinit const PictureAccessor spPocketo("Pocketo.png");
constinit const PictureAccessor spDog("Dog.png");
constinit const PictureAccessor spCat("Cat.png");
constinit const PictureAccessor spPig("Pig.png");
constinit const PictureAccessor spSwan("Swan.png");
constinit const PictureAccessor spFace("Face.png");
constinit const PictureAccessor spPlane("Plane.png");
// The file name need not match the accessor's name: spBoat reads Ship.png and spPlant reads
// Flower2.png.
constinit const PictureAccessor spBoat("Ship.png");
constinit const PictureAccessor spCar("Car.png");
constinit const PictureAccessor spHeart("Heart.png");
constinit const PictureAccessor spCoin("Coin.png");
constinit const PictureAccessor spPlant("Flower2.png");
constinit const PictureAccessor spMaskel("Maskel.png");
constinit const PictureAccessor spGhost("Ghost.png");

constinit const PictureAccessor spFlat("flat.png");
constinit const PictureAccessor spSharp("sharp.png");
constinit const PictureAccessor spBMbigblue("bookmark_big_blue.png");
constinit const PictureAccessor spBMbigorange("bookmark_big_orange.png");
constinit const PictureAccessor spTumboRunning("TumboRunning.png");
constinit const PictureAccessor spTumboStanding("TumboStanding.png");
constinit const PictureAccessor spTumboJumping("TumboJumping.png");

// The tool bar's ButtonPictures table lists these in its sprite order, so the position of each
// entry in that table, not these names, decides which state shows which picture.
constinit const PictureAccessor spPlayButton("PlayButton_Disabled.png");
constinit const PictureAccessor spPlayButtonPressed("PlayButton_Enabled.png");
constinit const PictureAccessor spStopButton("StopButton_Disabled.png");
constinit const PictureAccessor spStopButtonPressed("StopButton_Enabled.png");
constinit const PictureAccessor spLoopButton("LoopButton_Disabled.png");
constinit const PictureAccessor spLoopButtonPressed("LoopButton_Enabled.png");
// Each "my" picture is the selected form of its length, sprite 2n + 3 in the tool bar; sp2per4my
// is sprite 7.
constinit const PictureAccessor sp2per4("2per4.png");
constinit const PictureAccessor sp2per4my("2per4my.png");
constinit const PictureAccessor sp3per4("3per4.png");
constinit const PictureAccessor sp3per4my("3per4my.png");
constinit const PictureAccessor sp4per4("4per4.png");
constinit const PictureAccessor sp4per4my("4per4my.png");
constinit const PictureAccessor sp5per4("5per4.png");
constinit const PictureAccessor sp5per4my("5per4my.png");
constinit const PictureAccessor sp6per4("6per4.png");
constinit const PictureAccessor sp6per4my("6per4my.png");
constinit const PictureAccessor spEraser("Eraser_Disabled.png");
constinit const PictureAccessor spEraserP("Eraser_Enabled.png");
constinit const PictureAccessor spMute("Mute_Disabled.png");
constinit const PictureAccessor spMuteP("Mute_Enabled.png");

// PictureAccessor sets Transparent on each of these pictures once it has loaded them, and again
// after every reload.
constinit const PictureAccessor spScrollLeftFast("ScrollLeftFast.png", WhiteTransparent);
constinit const PictureAccessor spScrollLeftFastPressed("ScrollLeftFastPressed.png", WhiteTransparent);
constinit const PictureAccessor spScrollLeft("ScrollLeft.png", WhiteTransparent);
constinit const PictureAccessor spScrollLeftPressed("ScrollLeftPressed.png", WhiteTransparent);
constinit const PictureAccessor spScrollRight("ScrollRight.png", WhiteTransparent);
constinit const PictureAccessor spScrollRightPressed("ScrollRightPressed.png", WhiteTransparent);
constinit const PictureAccessor spScrollRightFast("ScrollRightFast.png", WhiteTransparent);
constinit const PictureAccessor spScrollRightFastPressed("ScrollRightFastPressed.png", WhiteTransparent);

constinit const PictureAccessor spViolinKey("ViolinKey.png");
// ColumnPainter calls this accessor directly rather than through Require, and draws no volume bar
// when the picture cannot be read.
constinit const PictureAccessor spVolumeBar("VolumeBar.png");
constinit const PictureAccessor spKvex("kvex_logo.png");
