/*
 * Recognises image data by its first bytes, validates bitmap headers and converts bitmaps to RGB
 * triples. CheckBmpFile strips the file header's part of the work and hands the rest to CheckDib,
 * which also serves DibToRgb for blocks without a file header. CheckDib proves that masks, colour
 * table and pixel rows lie inside the block and records their offsets; DibToRgb relies on those
 * checks and reads without repeating them.
 */
#include "platform/draw/ImageFormat.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "platform/draw/DibLayout.h"

ImageKind SniffImage(const uint8_t* data, size_t size) {
  if (!data || size < 6) return IMAGE_NONE;
  if (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0) return IMAGE_GIF;
  if (std::memcmp(data + 1, "PNG\r\n", 5) == 0) return IMAGE_PNG;
  if (data[0] == 'B' && data[1] == 'M') return IMAGE_BMP;
  // JPEG is the fallback for whatever matched no signature, not a positive match, so the decoder
  // has to judge the data.
  return IMAGE_JPEG;
}

bool CheckDib(const uint8_t* block, size_t size, size_t headerOffset, size_t pixelOffset,
                DIB_LAYOUT* out) {
  // Written as a subtraction after the order test, so a huge offset cannot wrap the sum.
  if (!block || headerOffset > size || size - headerOffset < 40) return false;
  const uint8_t* h = block + headerOffset;
  DIB_LAYOUT d;
  std::memset(&d, 0, sizeof d);
  d.headerOffset = headerOffset;
  d.headerSize = LoadLE32(h);
  if (d.headerSize < 40 || d.headerSize > size - headerOffset) return false;
  d.width = static_cast<int32_t>(LoadLE32(h + 4));
  const int32_t height = static_cast<int32_t>(LoadLE32(h + 8));
  const uint16_t planes = LoadLE16(h + 12);
  d.bitCount = LoadLE16(h + 14);
  d.compression = LoadLE32(h + 16);
  const uint32_t used = LoadLE32(h + 32);
  // INT32_MIN is refused because its negation below does not fit in 32 bits.
  if (d.width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return false;
  d.topDown = height < 0;
  d.height = height < 0 ? -height : height;
  switch (d.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
      break;
    default:
      return false;
  }
  if (d.compression != BITMAP_RGB &&
      !(d.compression == BITMAP_BITFIELDS && (d.bitCount == 16 || d.bitCount == 32)))
    return false;
  if (d.bitCount <= 8) {
    const uint32_t most = 1u << d.bitCount;
    // A count of 0 means the full table, such as 256 entries at 8 bits; above 8 bits it means no
    // table.
    d.colorCount = used ? used : most;
    if (d.colorCount > most) return false;
  } else {
    d.colorCount = used;
    if (d.colorCount > 256) return false;
  }
  // The masks of BI_BITFIELDS follow a 40-byte header or are fields of a
  // longer one: a header between the two has no whole masks to read.
  if (d.compression == BITMAP_BITFIELDS && d.headerSize > 40 && d.headerSize < 52) return false;
  uint64_t at = static_cast<uint64_t>(headerOffset) + d.headerSize;
  if (d.compression == BITMAP_BITFIELDS && d.headerSize == 40) {
    // Stays 0 unless separate masks follow the header, which DibToRgb uses to tell the two mask
    // layouts apart.
    d.masksOffset = static_cast<size_t>(at);
    at += 12;
  }
  d.tableOffset = static_cast<size_t>(at);
  at += static_cast<uint64_t>(d.colorCount) * 4;
  if (at > size) return false;
  if (pixelOffset == DIB_PIXELS_FOLLOW) pixelOffset = static_cast<size_t>(at);
  // Pixels may start later than the table's end but not inside the header, masks or table.
  if (pixelOffset < at || pixelOffset > size) return false;
  d.pixelOffset = pixelOffset;
  d.rowBytes = DibRowBytes(d.width, d.bitCount);
  if (d.rowBytes == 0) return false;
  const uint64_t pixelBytes = static_cast<uint64_t>(d.rowBytes) * static_cast<uint64_t>(d.height);
  // The size is worked out in 64 bits and compared with what remains after pixelOffset, so a
  // truncated image is refused.
  if (pixelBytes > size - pixelOffset) return false;
  d.pixelBytes = static_cast<size_t>(pixelBytes);
  *out = d;
  return true;
}

bool CheckBmpFile(const uint8_t* data, size_t size, bool requireSize, DIB_LAYOUT* out) {
  if (!data || size < 14 || data[0] != 'B' || data[1] != 'M') return false;
  if (requireSize && LoadLE32(data + 2) != size) return false;
  return CheckDib(data, size, 14, LoadLE32(data + 10), out);
}

namespace {

// The shift and width of a channel mask.
void MaskShape(uint32_t mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  if (!mask) return;
  // The zero test above lets this loop end. A mask of 0x03E0 gives shift 5 and 5 bits.
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*bits;
  }
}

uint8_t Channel(uint32_t pixel, uint32_t mask, int shift, int bits) {
  if (!bits) return 0;
  const uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
  // Widen by repeating the top bits.
  uint32_t wide = 0;
  // A 5-bit value of 16 is repeated to 10 bits, 528, and the shift by 2 leaves 132; a full 31
  // becomes 255.
  for (int have = 0; have < 8; have += bits) wide = (wide << bits) | v;
  const int total = ((8 + bits - 1) / bits) * bits;
  return static_cast<uint8_t>(wide >> (total - 8));
}

}  // namespace

bool DibToRgb(const uint8_t* dib, size_t size, std::vector<uint8_t>* rgb, int32_t* width,
                int32_t* height) {
  DIB_LAYOUT d;
  if (!CheckDib(dib, size, 0, DIB_PIXELS_FOLLOW, &d)) return false;
  const size_t w = static_cast<size_t>(d.width), h = static_cast<size_t>(d.height);
  rgb->assign(w * h * 3, 0);
  // Without explicit masks, 16-bit pixels are read as 5-5-5.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (d.bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
  }
  if (d.compression == BITMAP_BITFIELDS) {
    // The masks follow a 40-byte header, or are fields of a longer one.
    const size_t at = d.masksOffset ? d.masksOffset : d.headerOffset + 40;
    for (int i = 0; i < 3; ++i) masks[i] = LoadLE32(dib + at + i * 4);
  }
  int shift[3], bits[3];
  for (int i = 0; i < 3; ++i) MaskShape(masks[i], &shift[i], &bits[i]);
  const uint8_t* table = dib + d.tableOffset;
  for (size_t y = 0; y < h; ++y) {
    // The output runs from the top down, so rows of a bottom-up bitmap are taken from the last to
    // the first.
    const size_t srcRow = d.topDown ? y : h - 1 - y;
    const uint8_t* src = dib + d.pixelOffset + srcRow * d.rowBytes;
    uint8_t* dst = rgb->data() + y * w * 3;
    for (size_t x = 0; x < w; ++x, dst += 3) {
      if (d.bitCount <= 8) {
        const unsigned bpp = d.bitCount;
        const size_t bit = x * bpp;
        // The leftmost pixel sits in the high bits: at 4 bits per pixel, x = 0 shifts by 4 and x =
        // 1 by 0.
        const unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index past the table leaves the pixel black, as assign filled it.
        if (index < d.colorCount) {
          dst[0] = table[index * 4 + 2];
          dst[1] = table[index * 4 + 1];
          dst[2] = table[index * 4];
        }
      } else if (d.bitCount == 24) {
        dst[0] = src[x * 3 + 2];
        dst[1] = src[x * 3 + 1];
        dst[2] = src[x * 3];
      } else {
        const uint32_t pixel = d.bitCount == 16 ? LoadLE16(src + x * 2) : LoadLE32(src + x * 4);
        for (int c = 0; c < 3; ++c) dst[c] = Channel(pixel, masks[c], shift[c], bits[c]);
      }
    }
  }
  *width = d.width;
  *height = d.height;
  return true;
}
