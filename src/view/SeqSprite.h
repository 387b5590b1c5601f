#pragma once

#include "platform/Picture.h"

// A picture made into a sprite: every pixel of the key colour is transparent, and all the
// pixel work (double size, the grey copy for muted notes) is done once here, so painting
// is one picture draw. All painting is clipped to the target.
class SeqSprite {
public:
  // (keyX, keyY) is the pixel whose colour becomes transparent; makeDouble also builds the
  // double-size colour and grey copies.
  SeqSprite(const Picture& source, int keyX, int keyY, bool makeDouble);

  // The double-size grey copy with its top-left corner at (x, y).
  void PaintMutePicture(Picture& target, int x, int y) const;
  // Halves each channel of the target pixels under the sprite's opaque pixels.
  void PaintShadow(Picture& target, int x, int y, bool useDouble) const;
  void PaintSprite(Picture& target, int x, int y, bool useDouble) const;

  // The single-size copy itself, with its key-colour mask.
  const Picture& GetPicture() const { return ResPicture; }
  // The single size, also when painted at double size.
  int Width() const { return ResPicture.Width(); }
  int Height() const { return ResPicture.Height(); }

  // The grey of a muted pixel: 2/3 of the 2:3:1 weighted mean, at most 170.
  static int GreyValue(Color color);

private:
  Picture ResPicture;
  Picture MutePicture;
  Picture ResPictureDouble;
};
