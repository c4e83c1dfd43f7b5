// The draw calls of CQMBitmap worked out apart from GDI: which part of the
// bitmap goes where for the plain, centred, tiled, stretched and masked
// draws, and the nine parts of a frame. The GDI side only carries the plans
// out. No Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

enum : uint32_t {
  DRAW_CENTRE_X = 0x1,
  DRAW_CENTRE_Y = 0x2,
  DRAW_TILE = 0x4,
  DRAW_STRETCH = 0x8,
  DRAW_MASKED = 0x10,
};

// The arguments of CQMBitmap::Draw after the device context.
struct DRAW_ARGS {
  int32_t x, y, width, height;
  uint32_t flags;
  bool hasSource;         // a source position was given
  PIXEL_POINT source, mask;   // used with hasSource (mask only when masked)
  int32_t sourceWidth, sourceHeight;  // used with hasSource
};

// One copy of the source part onto the target.
struct DRAW_COPY {
  int32_t x, y;        // where the part lands
  int32_t width, height;  // stretched copies: the target size; else the part's size
  bool stretch;
  bool ifVisible;      // made only when that rectangle is visible on the target
};

struct DRAW_PLAN {
  PIXEL_RECT clip;          // clipping narrowed to this rectangle when hasClip
  bool hasClip;
  bool masked;  // unstretched masked copies go through a scratch bitmap of the part's size
  PIXEL_POINT source, mask;
  int32_t sourceWidth, sourceHeight;
  std::vector<DRAW_COPY> copies;  // in order
};

// The plan of a draw of a bitmap of the given size. Tiles are listed only
// where they meet the visible box (the target's clip box; the executor still
// asks the target for each). A source part 0 or fewer pixels wide or high
// plans no copy.
void PlanBitmapDraw(int32_t bitmapWidth, int32_t bitmapHeight, const DRAW_ARGS& args,
                const PIXEL_RECT& visibleBox, DRAW_PLAN* plan);

// The eight or nine Draw calls of a frame drawn around a rectangle, in
// drawing order.
void PlanBitmapFrame(int32_t bitmapWidth, int32_t bitmapHeight, const PIXEL_RECT& rect, int32_t inflate,
                 bool fillCentre, std::vector<DRAW_ARGS>* calls);
