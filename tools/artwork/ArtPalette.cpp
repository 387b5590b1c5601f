#include "ArtPalette.h"

namespace ArtPalette {

std::optional<QRgb> Colour(char symbol)
{
  switch (symbol) {
  case '.': return Key;
  case 'x': return White;
  case 'k': return qRgb(40, 36, 56);     // ink: every outline
  case 'w': return qRgb(250, 246, 232);  // cream highlight, never pure white
  case 'g': return qRgb(196, 200, 206);
  case 'G': return qRgb(140, 144, 156);
  case 'd': return qRgb(88, 90, 104);
  case 'r': return qRgb(222, 64, 60);
  case 'R': return qRgb(150, 36, 44);
  case 'h': return qRgb(240, 100, 92);  // coral: red fills that stay light when muted
  case 'p': return qRgb(248, 168, 176);
  case 'P': return qRgb(214, 96, 128);
  case 'o': return qRgb(246, 148, 44);
  case 'O': return qRgb(186, 92, 24);
  case 'y': return qRgb(252, 214, 64);
  case 'Y': return qRgb(204, 150, 36);
  case 'l': return qRgb(150, 214, 96);
  case 'e': return qRgb(64, 164, 72);
  case 'E': return qRgb(32, 104, 56);
  case 'c': return qRgb(128, 196, 242);
  case 'b': return qRgb(56, 112, 212);
  case 'B': return qRgb(32, 60, 140);
  case 'v': return qRgb(160, 100, 208);
  case 'V': return qRgb(96, 52, 146);
  case 'u': return qRgb(204, 164, 240);
  case 'n': return qRgb(214, 168, 112);
  case 'N': return qRgb(146, 94, 52);
  case 'm': return qRgb(92, 56, 32);
  case 's': return qRgb(250, 212, 164);
  case 't': return qRgb(58, 168, 160);
  case 'D': return qRgb(28, 100, 104);  // dark teal: the teal figures' selective outline
  case 'T': return qRgb(120, 208, 196);
  // Pale tints: the light inner rims and highlights that keep a muted figure's edge and
  // features apart from its neighbours' dark outlines.
  case 'q': return qRgb(252, 200, 208);
  case 'L': return qRgb(200, 236, 150);
  case 'i': return qRgb(228, 206, 250);
  case 'z': return qRgb(255, 238, 156);
  case 'a': return qRgb(184, 236, 228);
  case 'j': return qRgb(252, 150, 140);
  case 'f': return qRgb(236, 234, 224);  // button face
  case 'F': return qRgb(176, 176, 170);  // button shade
  default: return std::nullopt;
  }
}

}
