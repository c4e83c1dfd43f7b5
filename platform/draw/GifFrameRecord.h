// The record that the GIF library hands out for each frame, 14 words on the
// 32-bit system, and the frame as the animated-image classes keep it (that
// record and the frame's own RGB565 palette). No Windows header.
#pragma once

#include <cstdint>

struct GIF_FRAME_RECORD {
  uint32_t dwReserved0;
  int32_t nX, nY;          // position inside the image
  int32_t nWidth, nHeight;
  int32_t nRowLength;      // index bytes from one row to the next (at least the width)
  uint32_t bTransparent;   // nonzero: nTransparentIndex is not drawn
  uint32_t nTransparentIndex;
  uint32_t nDelay;         // milliseconds
  uint32_t nDisposal;      // 2 restore the background, 3 restore the previous picture
  uint32_t dwReserved10;
  uint32_t nLocalColors;
  void* hPalette;          // HPALETTE of the local table, or null
  uint8_t* pIndices;       // nRowLength x nHeight bytes, from the C runtime's malloc
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(GIF_FRAME_RECORD) == 56, "the library's frame record is 14 words");
#endif

struct GIF_FRAME : GIF_FRAME_RECORD {
  uint32_t nLocal565Count;
  uint16_t* pLocal565;  // owned; null when the frame has no table of its own
};
