/*
 * Turns the unkeyed pixels of a 16-bit picture into region data, one rectangle for each horizontal
 * run. A single heap block collects them and is reused after each emit, so a receiver must use or
 * copy the bytes before it returns.
 */
#include "platform/draw/RegionRuns.h"

#include <algorithm>
#include <new>

namespace {

struct RegionBlock {
  REGION_HEADER header;
  PIXEL_RECT rects[REGION_RECTS];

  void Reset() {
    // The bound starts inverted so that the first Add sets all four sides; this holds for
    // coordinates from 0 to 32767.
    header = REGION_HEADER{32, 1, 0, 0, PIXEL_RECT{32767, 32767, 0, 0}};
  }
  void Add(const PIXEL_RECT& r) {
    rects[header.nCount++] = r;
    PIXEL_RECT& b = header.rcBound;
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
};
static_assert(sizeof(RegionBlock) == REGION_BLOCK_BYTES, "region block layout");

}  // namespace

bool BuildRegionRuns(const uint16_t* pixels, int32_t width, int32_t height, size_t strideBytes,
                       uint16_t key,
                       const std::function<bool(const uint8_t* block, uint32_t bytes)>& emit) {
  RegionBlock* block = new (std::nothrow) RegionBlock;
  if (block == nullptr) return false;
  block->Reset();
  const uint8_t* base = reinterpret_cast<const uint8_t*>(pixels);
  bool ok = true;
  for (int32_t y = 0; y < height && ok; ++y) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(y) * strideBytes);
    int32_t x = 0;
    while (x < width && ok) {
      if (p[x] == key) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < width && p[x] != key) ++x;
      block->Add(PIXEL_RECT{start, y, x, y + 1});
      if (block->header.nCount == REGION_RECTS) {
        ok = emit(reinterpret_cast<const uint8_t*>(block), REGION_BLOCK_BYTES);
        block->Reset();
      }
    }
  }
  if (ok && block->header.nCount > 0) {
    // The 32-byte header takes the room of two rectangles, hence count + 2: three rectangles give
    // 80 bytes.
    ok = emit(reinterpret_cast<const uint8_t*>(block), (block->header.nCount + 2) * 16);
  }
  delete block;
  return ok;
}
