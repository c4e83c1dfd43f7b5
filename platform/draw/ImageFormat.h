// What image bytes are (by their first bytes) and whether BMP data can be
// used as it says: header, colour table, pixel offset and rows are checked
// against the bytes there are, so that a damaged or hostile theme file or
// package entry is refused instead of read out of bounds. Also the reading of
// a packed DIB's pixels as RGB. No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

enum ImageKind { IMAGE_NONE, IMAGE_GIF, IMAGE_PNG, IMAGE_BMP, IMAGE_JPEG };

// At least 6 bytes: "GIF87a"/"GIF89a", "PNG\r\n" at bytes 1 to 5, "BM";
// anything else is taken for JPEG. Fewer bytes: IMAGE_NONE.
ImageKind SniffImage(const uint8_t* data, size_t size);

const uint32_t BITMAP_RGB = 0;

// Where the parts of a checked DIB lie, in bytes from the start of the
// checked block.
struct DIB_LAYOUT {
  size_t headerOffset;
  uint32_t headerSize;
  int32_t width;
  int32_t height;  // rows, always positive
  bool topDown;    // the header's height was negative
  uint16_t bitCount;
  uint32_t compression;
  uint32_t colorCount;  // colour-table entries (at most 256 and 2^bpp)
  size_t masksOffset;   // three masks of a 40-byte BI_BITFIELDS header, else 0
  size_t tableOffset;
  size_t pixelOffset;
  size_t rowBytes;
  size_t pixelBytes;  // rows x rowBytes
};

// A DIB header at headerOffset of the block, its masks and colour table right
// after it, and its pixels at pixelOffset (or right after the table when
// pixelOffset is DIB_PIXELS_FOLLOW). Accepted: a header of 40 bytes or more,
// width above 0, a height other than 0 (negative = top-down), one plane, 1,
// 4, 8, 16, 24 or 32 bits, BI_RGB (or BI_BITFIELDS at 16 and 32 bits, the
// masks after a 40-byte header or in one of 52 bytes or more), colours used
// at most 256 and 2^bpp, the table ending before the pixels, and
// every row inside the block.
const size_t DIB_PIXELS_FOLLOW = static_cast<size_t>(-1);
bool CheckDib(const uint8_t* block, size_t size, size_t headerOffset, size_t pixelOffset,
                DIB_LAYOUT* out);

// A BMP file: "BM", then the file header's pixel offset and the DIB header
// at byte 14, checked as above. With requireSize the file-size field must
// equal size.
bool CheckBmpFile(const uint8_t* data, size_t size, bool requireSize, DIB_LAYOUT* out);

// The pixels of a packed DIB (header, table, pixels) as RGB triples, top row
// first; false when the DIB does not pass the checks.
bool DibToRgb(const uint8_t* dib, size_t size, std::vector<uint8_t>* rgb, int32_t* width,
                int32_t* height);
