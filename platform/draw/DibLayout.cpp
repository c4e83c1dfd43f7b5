/*
 * Computes row strides and colour-table sizes from a width and a depth alone, answering 0 where
 * the input is not supported.
 */
#include "platform/draw/DibLayout.h"

#include <limits>

uint32_t DibRowBytes(int32_t width, int32_t bpp) {
  switch (bpp) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32:
      break;
    default:
      return 0;
  }
  if (width <= 0) return 0;
  // The product is taken in 64 bits: 3 pixels at 24 bpp make 72 bits, and 103 / 32 * 4 gives 12
  // bytes.
  const uint64_t bytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bpp) + 31) / 32 * 4;
  return bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
             ? 0
             : static_cast<uint32_t>(bytes);
}

uint32_t DibColorTableLength(int32_t bpp) {
  switch (bpp) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    case 16: return 3;
    default: return 0;
  }
}
