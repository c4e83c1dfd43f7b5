// The default table theme generator: a parametric layout for the large
// (1024 x 768) and medium (800 x 600) tables, and every picture of the
// theme manifest drawn for it.
#pragma once

#include <string>
#include <vector>

#include "client/ThemeManifest.h"
#include "tools/imagegen/ImageGen.h"

namespace themegen {

// How a tile set's body looks.
enum TileLook {
  LOOK_STAND_SIDE_LEFT,   // another seat's standing tiles seen from the side
  LOOK_STAND_SIDE_RIGHT,
  LOOK_STAND_TOP,         // the opposite seat's standing tiles (their backs)
  LOOK_STAND_OWN,         // the own hand, face to the player
  LOOK_FACE_UP,           // lying face up: top face over a bottom edge
  LOOK_FACE_DOWN,         // lying face down (melds, revealed backs, wall)
};

struct TileDims {
  int w, h;       // one cell of the body strip
  int edge;       // bottom edge of a lying tile (0 for standing ones)
  TileLook look;
};

// A face sheet: the cell size and the turn of the faces (0, 90 clockwise,
// 180, 270).
struct FaceDims {
  int cw, ch;
  int turn;
};

// Everything that differs between the two size classes.
struct SizeClass {
  bool large;
  char letter;          // 'L' or 'M'
  int width, height;    // the window
  int tableWidth;       // left edge of the chat area
  int caption;          // caption bar height
  int gap;              // spacing between groups
  int handSlots;        // hand size laid out
  TileDims tiles[20];   // by image set (shared sets repeat their source)
  FaceDims faces[20];   // by face file number (3..7, 19), cw 0 for none
  int step[20];
};

SizeClass MakeSizeClass(bool large);

// The layout of one size class.
ThemeLayout MakeLayout(const SizeClass& sc);

// Writes the layout file of both classes (fixed sections once).
std::string LayoutFileText(const SizeClass& large, const ThemeLayout& l, const SizeClass& medium,
                           const ThemeLayout& m);

// Draws the picture of one manifest entry for one size class; GIF entries
// give their frames in *frames and their alpha frames in *alpha.
struct Picture {
  imagegen::Image image;
  std::vector<imagegen::GifFrame> frames, alpha;
};
bool DrawPicture(ThemeImageId id, const SizeClass& sc, const ThemeLayout& layout,
                 const imagegen::Font& font, Picture* out);

// Draws the tile body strip and face sheet of a set, for the contact sheet
// and the files.
imagegen::Image DrawTileBody(const SizeClass& sc, int set);
imagegen::Image DrawFaceSheet(const SizeClass& sc, int faceFile, const imagegen::Font& font);

}  // namespace themegen
