#include "platform/draw/StripCells.h"

#include <cstdint>
#include <limits>

bool StripKeyIsLeft(uint16_t topLeft, uint16_t topRight) {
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
  const int64_t left = static_cast<int64_t>(index) * cellWidth;
  const int64_t right = left + cellWidth;
  if (cellWidth <= 0 || cellHeight <= 0 || right > std::numeric_limits<int32_t>::max()) {
    return CELL_DRAW_NOTHING;
  }
  *cell = PIXEL_RECT{static_cast<int32_t>(left), 0, static_cast<int32_t>(right), cellHeight};
  // Parts of a cell past the strip's edge would leave temporary pixels unset.
  const bool partial = right > strip->m_nWidth || cellHeight > strip->m_nHeight;

  if (flags & CELL_KEYED) {
    const int32_t rightX = cell->right - 1;
    const bool useLeft =
        StripKeyIsLeft(strip->GetPixel565(cell->left, 0), strip->GetPixel565(rightX, 0));
    strip->SetKeyFromPixel(useLeft ? cell->left : rightX, 0);
    if (!temp->Create(cellWidth, cellHeight)) return CELL_DRAW_FAILED;
    if (partial) temp->FillRect(0, 0, cellWidth, cellHeight, 0);
    temp->CopyRectFrom(strip, cell, 0, 0);
    if (useLeft) {
      temp->SetPixelKey();
    } else {
      temp->SetKeyFromPixel(cellWidth - 1, 0);
    }
    if (flags & CELL_TINT150) {
      temp->TintRect(tint, nullptr, 150, 1);
    } else if (flags & CELL_TINT220) {
      temp->TintRect(tint, nullptr, 220, 1);
    }
    return CELL_DRAW_TEMP_KEYED;
  }
  if (!(flags & (CELL_TINT150 | CELL_TINT220))) return CELL_DRAW_STRIP_PART;
  if (!temp->Create(cellWidth, cellHeight)) return CELL_DRAW_FAILED;
  temp->FillRect(0, 0, cellWidth, cellHeight, static_cast<uint16_t>(RGBTo565(tint)));
  temp->BlendFrom(strip, cell, 0, 0, (flags & CELL_TINT150) ? 25 : 50);
  return CELL_DRAW_TEMP;
}
