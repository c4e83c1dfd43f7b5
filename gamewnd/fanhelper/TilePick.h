// Where a click on a tile picker lands: the tile kind under the point, or
// nothing (the picker is cancelled). Portable: no Windows header.
#pragma once

#include <cstdint>

#include "mahjong/MahJongTile.h"

// The modal picker's picture: the fan helper's face sheet, cells of 20 x 24.
enum {
  TILE_PICK_CELL_W = 20,
  TILE_PICK_CELL_H = 24,
  TILE_PICK_WIDTH = 179,   // the client area the placement fills
  TILE_PICK_HEIGHT = 95,
  TILE_PICK_PAINT_HEIGHT = 103,  // rows copied from the face sheet
};

// A rectangle in client coordinates whose right and bottom edges belong to
// it (the picker's rows are tested edges included).
struct TILE_PICK_RECT {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The modal picker (CTilePickDlg): the three number suits in the top rows,
// then the winds and the dragons in the honour row below them.
struct TILE_PICK_LAYOUT {
  TILE_PICK_RECT numbers = {0, 0, 179, 71};
  TILE_PICK_RECT honours = {0, 72, 139, 95};
};

// The tile of a left click at (x, y): number tiles get copy 1 in their
// code, winds and dragons copy 0. False outside both rows.
bool TilePickAt(const TILE_PICK_LAYOUT& layout, int x, int y, TILE_INFO* out);

// The non-modal picker popup (CTilePickWnd) over an image-set face sheet of
// nine columns and five rows with 1-pixel gaps.
enum { TILE_PICK_CANCELLED = 255 };
struct TILE_PICK_POPUP {
  int cellW = 0, cellH = 0;
  TILE_PICK_RECT numbers = {0, 0, 0, 0};
  TILE_PICK_RECT honours = {0, 0, 0, 0};
  int windowW = 0, windowH = 0;  // the popup's size (the last row left out)
};
// Cells and rows of a face sheet of width x height.
TILE_PICK_POPUP TilePickPopupLayout(int width, int height);
// The code of a click on the popup (copy bits 0), TILE_PICK_CANCELLED
// outside both rows.
int TilePickPopupCodeAt(const TILE_PICK_POPUP& popup, int x, int y);
