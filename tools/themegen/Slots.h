// Where the seats put their tiles: the hand, meld, river and wall slot
// formulas of the client seats, used to check a theme's layout and to draw
// a preview of a full table. Screen seats: 0 left, 1 top, 2 right, 3 own.
#pragma once

#include "client/ThemeData.h"

namespace themegen {

struct SlotRect {
  int x, y, w, h;
  bool Overlaps(const SlotRect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// Hand slot i (0 = the drawn tile's) of a hand of `slots`, image set `seat`.
SlotRect HandSlot(const CThemeData& t, int seat, int i, int slots);
// Tile j (0-3, 3 = a kong's fourth) of meld m, image set seat + 4.
SlotRect MeldSlot(const CThemeData& t, int seat, int m, int j);
// River tile i (0-47) in a grid of cols x rows, image set seat + 16.
SlotRect RiverSlot(const CThemeData& t, int seat, int i, int cols, int rows);
// Wall stack j of n, the upper or the lower tile, image set seat + 12.
SlotRect WallSlot(const CThemeData& t, int seat, int j, bool upper, int n);
// Hand slot i of a hand laid down at the hand's end: its place along the
// hand row, moved across onto the meld row, image set seat + 4.
SlotRect LaidDownSlot(const CThemeData& t, int seat, int i, int slots);
// Flower i (0-7) of a seat whose row starts `back` pixels behind rcFlower
// (the multiplier's room), stepping away from it by the flower's size.
SlotRect FlowerSlot(const CThemeData& t, int seat, int i, int back);

}  // namespace themegen
