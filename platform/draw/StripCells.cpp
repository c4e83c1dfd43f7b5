/*
 * Decides how one cell of an image strip is to be drawn and prepares a temporary surface where the
 * strip's own pixels won't do. A keyed cell is copied and perhaps tinted, an unkeyed tinted one is
 * blended over a filled surface, and a plain one stays on the strip. A keyed call also changes the
 * strip's key.
 */
#include "platform/draw/StripCells.h"

#include <algorithm>
#include <cstdint>

bool StripKeyIsLeft(uint16_t topLeft, uint16_t topRight) {
  // The distance is between whole 565 values, so one step of red weighs 2048 and one step of blue
  // weighs 1.
  const int l = topLeft > STRIP_KEY_REF ? topLeft - STRIP_KEY_REF : STRIP_KEY_REF - topLeft;
  const int r = topRight > STRIP_KEY_REF ? topRight - STRIP_KEY_REF : STRIP_KEY_REF - topRight;
  return l <= r;
}

CellDraw PrepareCell(CSurfacePixels* strip, int32_t count, int32_t cellWidth,
                         int32_t cellHeight, COLOR_REF tint, int32_t index, uint32_t flags,
                         CSurfacePixels* temp, PIXEL_RECT* cell) {
  if (strip == nullptr || !strip->HasPixels() || index < 0 || index >= count) {
    return CELL_DRAW_NOTHING;
  }
  // A cell is what of its rectangle lies on the strip: a cell size larger
  // than the strip's surface never makes a temporary surface larger than it.
  const int64_t left = static_cast<int64_t>(index) * cellWidth;
  if (cellWidth <= 0 || cellHeight <= 0 || left >= strip->m_nWidth) return CELL_DRAW_NOTHING;
  // Cell 2 of width 32 on a strip 80 wide runs from 64 to min(96, 80) = 80, so it is 16 wide.
  const int32_t right = static_cast<int32_t>(std::min<int64_t>(left + cellWidth, strip->m_nWidth));
  const int32_t bottom = std::min(cellHeight, strip->m_nHeight);
  *cell = PIXEL_RECT{static_cast<int32_t>(left), 0, right, bottom};
  const int32_t width = right - cell->left, height = bottom;

  if (flags & CELL_KEYED) {
    const int32_t rightX = cell->right - 1;
    const bool useLeft =
        StripKeyIsLeft(strip->GetPixel565(cell->left, 0), strip->GetPixel565(rightX, 0));
    strip->SetKeyFromPixel(useLeft ? cell->left : rightX, 0);
    if (!temp->Create(width, height)) return CELL_DRAW_FAILED;
    temp->CopyRectFrom(strip, cell, 0, 0);
    // The left corner is now pixel (0, 0), which a pixel key reads on demand. The tints below
    // therefore keep key pixels unchanged; otherwise the key would shift with that pixel.
    if (useLeft) {
      temp->SetPixelKey();
    } else {
      temp->SetKeyFromPixel(width - 1, 0);
    }
    if (flags & CELL_TINT150) {
      temp->TintRect(tint, nullptr, 150, 1);
    } else if (flags & CELL_TINT220) {
      temp->TintRect(tint, nullptr, 220, 1);
    }
    return CELL_DRAW_TEMP_KEYED;
  }
  if (!(flags & (CELL_TINT150 | CELL_TINT220))) return CELL_DRAW_STRIP_PART;
  if (!temp->Create(width, height)) return CELL_DRAW_FAILED;
  temp->FillRect(0, 0, width, height, static_cast<uint16_t>(RGBTo565(tint)));
  temp->BlendFrom(strip, cell, 0, 0, (flags & CELL_TINT150) ? 25 : 50);
  return CELL_DRAW_TEMP;
}
