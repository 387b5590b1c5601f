/*
 * Declares one constant PictureAccessor for each picture the view draws. Being extern, each has a
 * single definition shared by every file that includes this header. Users get the picture through
 * Require(), as SpriteBank and TBGraphics do. Several groups matter only by their order:
 * SpriteBank indexes the instrument group by instrument number, and the tool bar indexes its group
 * by its sprite list.
 */
#pragma once

#include "view/PictureAccessor.h"

// The program's 57 pictures, each from its file in the Resources folder.

// Instrument sprites, in instrument order.
extern const PictureAccessor spTumbo;
// From spTumbo through spGhost, the 19 entries must stay in step with InstrumentPictures in
// SpriteBank.cpp, where the position in that array is the instrument number.
extern const PictureAccessor spFennic;
extern const PictureAccessor spDorli;
extern const PictureAccessor spStar;
extern const PictureAccessor spFlower;
extern const PictureAccessor spPocketo;
extern const PictureAccessor spDog;
extern const PictureAccessor spCat;
extern const PictureAccessor spPig;
extern const PictureAccessor spSwan;
extern const PictureAccessor spFace;
extern const PictureAccessor spPlane;
extern const PictureAccessor spBoat;
extern const PictureAccessor spCar;
extern const PictureAccessor spHeart;
extern const PictureAccessor spCoin;
extern const PictureAccessor spPlant;
extern const PictureAccessor spMaskel;
extern const PictureAccessor spGhost;

// Accidentals, mark flags and the running character's frames.
extern const PictureAccessor spFlat;
extern const PictureAccessor spSharp;
// SpriteBank stores spBMbigblue at index 0, the bookmark flag, and spBMbigorange at index 1, the
// speed-mark flag; swapping them here does not swap them there.
extern const PictureAccessor spBMbigblue;
extern const PictureAccessor spBMbigorange;
extern const PictureAccessor spTumboRunning;
extern const PictureAccessor spTumboStanding;
extern const PictureAccessor spTumboJumping;

// Tool bar buttons, in the order of the tool bar's sprite list.
extern const PictureAccessor spPlayButton;
// Each button picture is followed by its pressed one, and the time-signature pictures likewise
// come in pairs, so the list's positions go two by two.
extern const PictureAccessor spPlayButtonPressed;
extern const PictureAccessor spStopButton;
extern const PictureAccessor spStopButtonPressed;
extern const PictureAccessor spLoopButton;
extern const PictureAccessor spLoopButtonPressed;
extern const PictureAccessor sp2per4;
extern const PictureAccessor sp2per4my;
extern const PictureAccessor sp3per4;
extern const PictureAccessor sp3per4my;
extern const PictureAccessor sp4per4;
extern const PictureAccessor sp4per4my;
extern const PictureAccessor sp5per4;
extern const PictureAccessor sp5per4my;
extern const PictureAccessor sp6per4;
extern const PictureAccessor sp6per4my;
extern const PictureAccessor spEraser;
extern const PictureAccessor spEraserP;
extern const PictureAccessor spMute;
extern const PictureAccessor spMuteP;

// Chord scroll bar buttons; their pure white is transparent.
extern const PictureAccessor spScrollLeftFast;
extern const PictureAccessor spScrollLeftFastPressed;
extern const PictureAccessor spScrollLeft;
extern const PictureAccessor spScrollLeftPressed;
extern const PictureAccessor spScrollRight;
extern const PictureAccessor spScrollRightPressed;
extern const PictureAccessor spScrollRightFast;
extern const PictureAccessor spScrollRightFastPressed;

// Drawn directly.
extern const PictureAccessor spViolinKey;
extern const PictureAccessor spVolumeBar;
extern const PictureAccessor spKvex;
