/*
 * Turns a click point into a tile by dividing it by the cell size, for the modal picker's fixed
 * layout and for a popup measured from its image. Both build codes as suit << 8 | rank << 4 and
 * share HonourAt for the honour row.
 */
#include "gamewnd/fanhelper/TilePick.h"

namespace {

// Columns 0-3 of the honour row are the winds, 4-6 the dragons.
bool HonourAt(int column, int* suit, int* rank) {
  if (column < 0 || column > 6) return false;
  *suit = column < 4 ? 3 : 4;
  *rank = column < 4 ? column : column - 4;
  return true;
}

}  // namespace

bool TilePickAt(const TILE_PICK_LAYOUT& layout, int x, int y, TILE_INFO* out) {
  // Point (45, 30) is column 2, row 1, giving code 0x121; (105, 80) is honour column 5, giving
  // 0x410. On false, out is untouched.
  int column = x / TILE_PICK_CELL_W;
  int suit, rank, copy;
  if (layout.numbers.Contains(x, y)) {
    suit = y / TILE_PICK_CELL_H;
    rank = column;
    copy = 1;
  } else if (layout.honours.Contains(x, y) && HonourAt(column, &suit, &rank)) {
    copy = 0;
  } else {
    return false;
  }
  out->nCode = suit << 8 | rank << 4 | copy;
  out->nSuit = suit;
  out->nRank = rank;
  return true;
}

TILE_PICK_POPUP TilePickPopupLayout(int width, int height) {
  TILE_PICK_POPUP p;
  // Eight gaps between nine columns: width 188 gives cells of 20.
  p.cellW = (width - 8) / 9;
  p.cellH = (height - 4) / 5;
  p.numbers = {0, 0, width, 3 * p.cellH + 2};
  p.honours = {0, 3 * p.cellH + 2, 7 * p.cellW + 6, 4 * p.cellH + 2};
  p.windowW = width;
  p.windowH = height - p.cellH - 1;
  return p;
}

int TilePickPopupCodeAt(const TILE_PICK_POPUP& popup, int x, int y) {
  if (popup.cellW <= 0 || popup.cellH <= 0) return TILE_PICK_CANCELLED;
  int column = x / (popup.cellW + 1);
  // Needed because -5 / 21 rounds to column 0.
  if (x < 0 || column > 8) return TILE_PICK_CANCELLED;
  // The number rows end where the honour row begins.
  if (popup.numbers.Contains(x, y) && y < popup.honours.top)
    return ((y / (popup.cellH + 1)) * 16 + column) << 4;
  int suit, rank;
  if (popup.honours.Contains(x, y) && HonourAt(column, &suit, &rank)) return suit << 8 | rank << 4;
  return TILE_PICK_CANCELLED;
}
