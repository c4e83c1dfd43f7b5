// The plans of tiled and nine-grid bitmap drawing: which part of a bitmap is
// copied where, stretched or not. The GDI helpers carry them out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

// One copy of a bitmap part: unstretched (the source part has the destination
// size) unless stretch is set.
struct PLANNED_BLIT {
  int32_t dx, dy, dw, dh;
  int32_t sx, sy, sw, sh;
  bool stretch;
};

// The plans leave out the pieces that lie wholly outside visible (the
// device's clip box; none left out when it is null), and lay a run of
// one-pixel pieces read from one place as one stretched copy: the same
// pixels, in a plan as long as the visible part holds pieces of other kinds.

// Plan of QMDrawBitmapTiled; false (and no blits) when any size is 0 or less.
bool PlanTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
               int32_t sh, std::vector<PLANNED_BLIT>* blits, const PIXEL_RECT* visible = nullptr);

// Plan of DrawSkinBitmap: modes 1 (one copy at the top-left), 3 (tiles),
// 4 (three slices across), 5 (nine slices), anything else stretched.
void PlanSkin(const PIXEL_RECT& dest, int32_t mode, const PIXEL_RECT& source,
              std::vector<PLANNED_BLIT>* blits, const PIXEL_RECT* visible = nullptr);
