/*
 * Builds each picture of a GIF from the one before it, in the same pixel buffer. A call to Next
 * first undoes the last frame as its disposal asks, then saves the picture if the new frame will
 * need it back, and then draws that frame through a colour table. Because of this dependence
 * frames can only be taken in order, and going back means Reset and composing again from the
 * first.
 */
#include "standins/QMGIFTGA/GifCanvas.h"

#include <algorithm>

namespace {

uint32_t Rgb(const uint8_t* triple) {
  return (static_cast<uint32_t>(triple[0]) << 16) | (static_cast<uint32_t>(triple[1]) << 8) | triple[2];
}

// The part of a frame's rectangle inside the screen.
struct Span {
  int32_t x0, y0, x1, y1;
};
// Empty (x1 = x0) when the frame lies wholly outside.
Span Clip(const GifFile& file, const GifFrame& f) {
  // On a screen 100 wide, a frame at x 90 with width 20 gives 90 to 100; one at x 120 gives 100 to
  // 100, which is empty.
  Span s{std::max(f.x, 0), std::max(f.y, 0), std::min(f.x + f.width, file.width),
         std::min(f.y + f.height, file.height)};
  // A frame that starts beyond the screen is empty at the screen's edge.
  s.x0 = std::min(s.x0, std::max(file.width, 0));
  s.y0 = std::min(s.y0, std::max(file.height, 0));
  if (s.x1 < s.x0) s.x1 = s.x0;
  if (s.y1 < s.y0) s.y1 = s.y0;
  return s;
}

}  // namespace

uint32_t GifBackgroundRgb(const GifFile& file) {
  if (file.backgroundIndex < file.globalCount) return Rgb(file.globalRgb + file.backgroundIndex * 3);
  return 0;
}

void GifCanvas::Reset() {
  m_current = -1;
  m_pixels.clear();
  m_saved.clear();
}

bool GifCanvas::Next() {
  const int next = m_current + 1;
  if (next >= static_cast<int>(m_file.frames.size())) return false;
  const uint32_t background = GifBackgroundRgb(m_file);
  const size_t w = static_cast<size_t>(m_file.width);
  if (m_current < 0) {
    m_pixels.assign(w * static_cast<size_t>(m_file.height), background);
  } else {
    const GifFrame& last = m_file.frames[static_cast<size_t>(m_current)];
    // Disposal waits until now, so that Pixels shows the frame until the next one is composed.
    if (last.disposal == 2) {
      const Span s = Clip(m_file, last);
      // a frame right of the screen clears nothing (its empty span may lie past the rows' end)
      if (s.x1 > s.x0)
        for (int32_t y = s.y0; y < s.y1; ++y)
          std::fill(m_pixels.begin() + static_cast<ptrdiff_t>(y * w + s.x0),
                    m_pixels.begin() + static_cast<ptrdiff_t>(y * w + s.x1), background);
    } else if (last.disposal == 3 && m_saved.size() == m_pixels.size()) {
      m_pixels = m_saved;
    }
  }
  const GifFrame& f = m_file.frames[static_cast<size_t>(next)];
  // Saved after the last frame's disposal and before drawing, since this is the picture to return
  // to.
  if (f.disposal == 3) m_saved = m_pixels;

  // A frame's own table replaces the global one entirely; the two are never mixed.
  const uint8_t* table = f.localCount ? f.localRgb : m_file.globalRgb;
  const uint32_t count = f.localCount ? f.localCount : m_file.globalCount;
  uint32_t lut[256];
  bool draw[256];
  for (uint32_t i = 0; i < 256; ++i) {
    draw[i] = i < count && !(f.transparent && i == f.transparentIndex);
    lut[i] = draw[i] ? Rgb(table + i * 3) : 0;
  }
  const Span s = Clip(m_file, f);
  for (int32_t y = s.y0; y < s.y1; ++y) {
    // Rows and columns are counted from the frame's own corner, so a frame cut by the screen still
    // reads the matching indices.
    const uint8_t* src = f.indices.data() + static_cast<size_t>(y - f.y) * static_cast<size_t>(f.width);
    uint32_t* dst = m_pixels.data() + static_cast<size_t>(y) * w;
    for (int32_t x = s.x0; x < s.x1; ++x) {
      const uint8_t v = src[x - f.x];
      if (draw[v]) dst[x] = lut[v];
    }
  }
  m_current = next;
  return true;
}
