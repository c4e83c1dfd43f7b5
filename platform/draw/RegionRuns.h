// A window region from a keyed picture: runs of unkeyed pixels as region
// data blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/draw/SurfacePixels.h"

// Rectangles per region block and the size of a block: a 32-byte region data
// header followed by 800 rectangles.
const uint32_t REGION_RECTS = 800;
const uint32_t REGION_BLOCK_BYTES = 32 + REGION_RECTS * 16;

struct REGION_HEADER {
  uint32_t dwSize;
  uint32_t iType;
  uint32_t nCount;
  uint32_t nRgnSize;
  PIXEL_RECT rcBound;
};
static_assert(sizeof(REGION_HEADER) == 32, "region data header");

// Walks rows top to bottom and turns every run of pixels that differ from key
// into a one-row rectangle. Each full block of 800 rectangles is handed to
// emit with the full block size, the last partial block with (count + 2) x 16
// bytes. Stops as soon as emit returns false (then the result is false).
// Returns true also when no pixel differs (then emit is never called).
bool BuildRegionRuns(const uint16_t* pixels, int32_t width, int32_t height, size_t strideBytes,
                       uint16_t key,
                       const std::function<bool(const uint8_t* block, uint32_t bytes)>& emit);
