// The seats' slot formulas.
#include "tools/themegen/Slots.h"

namespace themegen {

// The highest index sits on ptHandFirstTile and lower ones run away from it: with 14 slots, slot
// 13 has k = 0 and slot 0 has k = 13. Slot 0 gets 5 more pixels, which sets it apart from the
// rest.
SlotRect HandSlot(const CThemeData& t, int seat, int i, int slots) {
  const ThemeTileMetrics& m = t.m_aTileMetrics[seat];
  const ThemePoint p = t.MainWnd.ptHandFirstTile[seat];
  int k = slots - i - 1, x = p.x, y = p.y, out = i == 0 ? 5 : 0;
  switch (seat) {
    case 3: x = p.x + k * m.width + out; break;
    case 1: x = p.x - k * m.width - out; break;
    case 0: y = p.y + k * m.step + out; break;
    default: y = p.y - k * m.step - out; break;
  }
  return SlotRect{x, y, m.width, m.height};
}

SlotRect MeldSlot(const CThemeData& t, int seat, int meld, int j) {
  const ThemeTileMetrics& m = t.m_aTileMetrics[seat + 4];
  const ThemePoint p = t.MainWnd.ptShowFirstTile[seat];
  // Tiles stacked down the screen overlap by s, so three of them span 3 * h - 2 * s; the meld
  // pitch adds a gap of 3 to that, or 5 to the sideways 3 * w.
  const int w = m.width, h = m.height, s = m.step;
  int x = p.x, y = p.y;
  switch (seat) {
    case 3:
      x = p.x + (3 * w + 5) * meld + (j < 3 ? j * w : w);
      y = p.y - (j == 3 ? s : 0);
      break;
    case 1:
      x = p.x - (3 * w + 5) * meld + (j < 3 ? (2 - j) * w : w);
      y = p.y - (j == 3 ? s : 0);
      break;
    case 0:
      // The fourth tile lies on the middle one: h - 2 * s is the middle's h - s, raised by s.
      y = p.y + (3 * h + 3 - 2 * s) * meld + (j < 3 ? (h - s) * j : h - 2 * s);
      break;
    default:
      y = p.y - (3 * h + 3 - 2 * s) * meld + (j < 3 ? (h - s) * (2 - j) : h - 2 * s);
      break;
  }
  return SlotRect{x, y, w, h};
}

SlotRect RiverSlot(const CThemeData& t, int seat, int i, int cols, int rows) {
  const ThemeTileMetrics& m = t.m_aTileMetrics[seat + 16];
  const ThemeRect& r = t.MainWnd.rcDiscardTile[seat];
  const int w = m.width, h = m.height, s = m.step;
  int c = i % cols, row = i / cols, layer = row / rows;
  // Must follow the layer, which needs the unwrapped row. With 6 columns and 3 rows, tile 20 has
  // row 3, so it goes to layer 1, row 0, column 2.
  row %= rows;
  int x = 0, y = 0;
  switch (seat) {
    case 3: x = r.left + w * c, y = r.bottom - (h - s) * (row + 1); break;
    case 1: x = r.right - (c + 1) * w, y = r.top + (h - s) * row; break;
    case 0: x = r.left + w * row, y = r.top + (h - s) * c; break;
    default: x = r.right - (row + 1) * w, y = r.bottom - (h - s) * (c + 1); break;
  }
  return SlotRect{x, y - s * layer, w, h};
}

SlotRect WallSlot(const CThemeData& t, int seat, int j, bool upper, int n) {
  const ThemeTileMetrics& m = t.m_aTileMetrics[seat + 12];
  const ThemeRect& r = t.MainWnd.rcTileWall[seat];
  // Both pitches come from fixed sets, 12 and 15, whatever the seat, so facing walls are spaced
  // alike.
  const int dy = t.m_aTileMetrics[12].height - t.m_aTileMetrics[12].step, dx = t.m_aTileMetrics[15].width;
  int x = r.left, y = r.top;
  switch (seat) {
    case 0: y = r.top + (n - j - 1) * dy; break;
    case 2: y = r.top + j * dy; break;
    case 1: x = r.left + j * dx; break;
    default: x = r.left + (n - j - 1) * dx; break;
  }
  return SlotRect{x, y - (upper ? m.step : 0), m.width, m.height};
}

SlotRect LaidDownSlot(const CThemeData& t, int seat, int i, int slots) {
  // Spacing and the gap at slot 0 stay those of the standing hand; only the cross coordinate and
  // the size change.
  SlotRect r = HandSlot(t, seat, i, slots);
  const ThemeTileMetrics& m = t.m_aTileMetrics[seat + 4];
  const ThemePoint p = t.MainWnd.ptShowFirstTile[seat];
  if (seat == 1 || seat == 3)
    r.y = p.y;
  else
    r.x = p.x;
  return SlotRect{r.x, r.y, m.width, m.height};
}

SlotRect FlowerSlot(const CThemeData& t, int seat, int i, int back) {
  const ThemeRect& f = t.MainWnd.rcFlower[seat];
  const int w = f.right - f.left, h = f.bottom - f.top;
  // Unit vector of the row's direction; back is subtracted along it, so for seat 1, running left,
  // the start moves right.
  const int ux = seat == 1 ? -1 : seat == 3 ? 1 : 0, uy = seat == 0 ? 1 : seat == 2 ? -1 : 0;
  return SlotRect{f.left - ux * back + ux * w * i, f.top - uy * back + uy * h * i, w, h};
}

}  // namespace themegen
