// The memory layout of device-independent bitmaps.
#pragma once

#include <cstdint>

// Bytes per row of an uncompressed DIB: ((width x bpp + 31) / 32) x 4; 0 for
// an unsupported depth or a width that is not positive or too large.
uint32_t DibRowBytes(int32_t width, int32_t bpp);
// Colour-table entries of a DIB section of that depth (3 masks for 16 bpp).
uint32_t DibColorTableLength(int32_t bpp);
