// Whole pictures of a GIF's logical screen, one frame after the other, as
// the format composes them: the screen starts in the background colour, each
// frame is drawn over the picture before it (its transparent index and
// indices past its table leave pixels alone, parts outside the screen are
// cut), and its disposal then restores its rectangle to the background (2)
// or the whole picture to what it was before the frame (3). Pixels are
// 0x00RRGGBB. No Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "standins/QMGIFTGA/GifDecoder.h"

// The background colour: the global table's entry at the background index, or
// black without one.
uint32_t GifBackgroundRgb(const GifFile& file);

class GifCanvas {
 public:
  explicit GifCanvas(const GifFile& file) : m_file(file) {}
  // Back to before the first frame.
  void Reset();
  // Composes the next frame; false after the last.
  bool Next();
  // The frame composed last (-1 before the first).
  int Current() const { return m_current; }
  // width x height pixels, top row first; empty before the first frame.
  const std::vector<uint32_t>& Pixels() const { return m_pixels; }

 private:
  const GifFile& m_file;
  int m_current = -1;
  std::vector<uint32_t> m_pixels;
  std::vector<uint32_t> m_saved;
};
