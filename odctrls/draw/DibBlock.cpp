/*
 * Builds a packed bitmap in one heap block and edits its palette and 8-bit pixels in place. Create
 * has to succeed first: it sizes the block, records the stride and palette count and copies the
 * header in, and the other operations find their offsets from those fields. Before that, and after
 * Reset, GetBits gives null and the edits do nothing.
 */
#include "odctrls/draw/DibBlock.h"

#include <cstring>
#include <new>

#include "platform/draw/DibLayout.h"

CDibBlock::CDibBlock() : m_header(), m_nStride(0), m_nPalette(0) {}

CDibBlock::~CDibBlock() {}

int CDibBlock::PaletteEntries(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

void CDibBlock::Reset() {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(m_block);
  m_header = DIB_HEADER();
  m_nStride = 0;
  m_nPalette = 0;
}

// The old block is gone even when this fails, since Reset runs before the checks. At 8 bits, a
// stride of 12 and a height of 4, the total is 40 + 1024 + 48 = 1112 bytes.
uint8_t* CDibBlock::Create(int width, int height, int bitsPerPixel) {
  Reset();
  const uint32_t stride = DibRowBytes(width, bitsPerPixel);
  if (width <= 0 || height <= 0 || stride == 0) return nullptr;
  // Multiplied in 64 bits so that the limit below sees the true size; that limit also makes the
  // image size fit biSizeImage.
  const uint64_t image = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
  const int entries = PaletteEntries(bitsPerPixel);
  const uint64_t total = sizeof(DIB_HEADER) + 4u * static_cast<uint64_t>(entries) + image;
  if (total > (1u << 30)) return nullptr;
  try {
    m_block.resize(static_cast<size_t>(total));
  } catch (const std::bad_alloc&) {
    Reset();
    return nullptr;
  }
  m_nStride = stride;
  m_nPalette = entries;
  m_header.biSize = sizeof(DIB_HEADER);
  m_header.biWidth = width;
  m_header.biHeight = height;
  m_header.biPlanes = 1;
  m_header.biBitCount = static_cast<uint16_t>(bitsPerPixel);
  m_header.biCompression = 0;  // BI_RGB
  m_header.biSizeImage = static_cast<uint32_t>(image);
  std::memcpy(m_block.data(), &m_header, sizeof m_header);
  return m_block.data();
}

uint8_t* CDibBlock::GetBits() {
  if (m_block.empty()) return nullptr;
  return m_block.data() + sizeof(DIB_HEADER) + 4u * static_cast<size_t>(m_nPalette);
}

void CDibBlock::TintPalette(COLOR_REF colour, int percent) {
  if (m_block.empty() || m_nPalette == 0) return;
  if (percent > 100) percent = 100;
  if (percent < 0) percent = 0;
  // Red is the low byte here but the third byte of a palette entry. An entry byte of 200 moved 25
  // percent toward 100 becomes (200 * 75 + 100 * 25) / 100 = 175.
  const int cr = colour & 0xFF, cg = (colour >> 8) & 0xFF, cb = (colour >> 16) & 0xFF;
  uint8_t* p = m_block.data() + sizeof(DIB_HEADER);
  for (int i = 0; i < m_nPalette; ++i, p += 4) {
    p[0] = static_cast<uint8_t>((p[0] * (100 - percent) + cb * percent) / 100);
    p[1] = static_cast<uint8_t>((p[1] * (100 - percent) + cg * percent) / 100);
    p[2] = static_cast<uint8_t>((p[2] * (100 - percent) + cr * percent) / 100);
  }
}

void CDibBlock::Fill(uint8_t index) {
  uint8_t* bits = GetBits();
  if (bits) std::memset(bits, index, m_header.biSizeImage);
}

void CDibBlock::SetPixel(int x, int y, uint8_t index) {
  if (m_block.empty() || m_nPalette == 0 || m_header.biBitCount != 8) return;
  if (x < 0 || y < 0 || x >= m_header.biWidth || y >= m_header.biHeight) return;
  // In an image 4 rows high, y = 0 lands in stored row 3.
  GetBits()[static_cast<size_t>(m_header.biHeight - 1 - y) * m_nStride + static_cast<size_t>(x)] = index;
}

void CDibBlock::SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue) {
  const int i = index & 0xFF;
  if (m_block.empty() || i >= m_nPalette) return;
  uint8_t* p = m_block.data() + sizeof(DIB_HEADER) + 4u * static_cast<size_t>(i);
  p[0] = blue;
  p[1] = green;
  p[2] = red;
  p[3] = 0;
}
