// The palette DIB's memory side: one block holding a 40-byte bitmap header,
// the palette (blue, green, red, 0 per entry) and the bottom-up pixel rows,
// with its palette and pixel operations. No Windows header here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

// Same layout as the Windows BITMAPINFOHEADER.
struct DIB_HEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(DIB_HEADER) == 40, "bitmap info header");

class CDibBlock {
 public:
  CDibBlock();
  virtual ~CDibBlock();
  CDibBlock(const CDibBlock&) = delete;
  CDibBlock& operator=(const CDibBlock&) = delete;

  // The block, or null for a size that is not positive, a depth without a
  // row size, or no memory. Palette and pixels start undefined.
  uint8_t* Create(int width, int height, int bitsPerPixel);
  uint8_t* GetBlock() { return m_block.empty() ? nullptr : m_block.data(); }
  uint8_t* GetBits();
  const uint8_t* GetPalette() const { return m_block.empty() ? nullptr : m_block.data() + sizeof(DIB_HEADER); }
  int GetWidth() const { return m_header.biWidth; }
  int GetHeight() const { return m_header.biHeight; }
  int GetStride() const { return static_cast<int>(m_nStride); }
  int GetPaletteSize() const { return m_nPalette; }
  const DIB_HEADER& GetHeader() const { return m_header; }

  // Every palette entry moves toward the colour by percent (at most 100).
  void TintPalette(COLOR_REF colour, int percent);
  // Every byte of the pixels set to the index.
  void Fill(uint8_t index);
  // y from the top. Only 8-bit images: at fewer bits a pixel is not a byte,
  // and a byte index would reach past the row.
  void SetPixel(int x, int y, uint8_t index);
  void SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue);

  virtual void Reset();

  // Palette entries of a depth: 2, 16, 256 for 1, 4, 8 bits, else 0.
  static int PaletteEntries(int bitsPerPixel);

 protected:
  std::vector<uint8_t> m_block;
  DIB_HEADER m_header;
  uint32_t m_nStride;
  int m_nPalette;
};
