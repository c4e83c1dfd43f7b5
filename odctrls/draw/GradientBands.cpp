/*
 * Turns a list of colour stops into runs of solid colour and places them in a rectangle. PlanDraw
 * scales the ramp length and calls BuildShiftedRamp, which goes through BuildRamp to BuildBands
 * for each pair of neighbouring stops. Bands carry just a colour and a width, so their position
 * follows from their order, counted from the start of the requested range. The three builders are
 * virtual and append to their output without clearing it.
 */
#include "odctrls/draw/GradientBands.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Channel(COLOR_REF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Appends the part of [start, end) inside [from, to); false once to is
// reached.
bool Clip(BandArray* out, COLOR_REF colour, int start, int end, int from, int to) {
  if (end > from) {
    const int s = std::max(start, from), e = std::min(end, to);
    if (e > s) out->push_back(GRADIENT_BAND{colour, e - s});
  }
  return end < to;
}

}  // namespace

CGradientBands::CGradientBands() : m_nDirection(GRADIENT_LEFT), m_fScale(1.0f) {}

CGradientBands::~CGradientBands() {}

void CGradientBands::SetColorArray(const COLOR_REF* colours, int count) {
  if (!colours || count < 1) return;
  m_colors.assign(colours, colours + count);
  m_shares.clear();
  // Five colours make four segments of 25 percent each; a single colour has no segment and leaves
  // the shares empty.
  if (count > 1) m_shares.assign(static_cast<size_t>(count - 1), 100.0f / static_cast<float>(count - 1));
}

void CGradientBands::BuildBands(BandArray* out, COLOR_REF first, COLOR_REF second, int length, int from,
                                 int to) const {
  if (to == -1) to = length;
  int diff[3];
  int bands = 0;
  for (int c = 0; c < 3; ++c) {
    diff[c] = Channel(second, 8 * c) - Channel(first, 8 * c);
    bands = std::max(bands, std::abs(diff[c]));
  }
  // At least one band, so equal colours give one solid run and the divisions below never divide by
  // zero.
  bands = std::max(1, std::min(bands, length));
  for (int i = 0; i < bands; ++i) {
    // Rounding is spread over the bands: length 10 in 4 bands starts them at 0, 2, 5 and 7, with
    // widths 2, 3, 2 and 3. The wide product keeps i * length from overflowing.
    const int start = static_cast<int>(static_cast<long long>(i) * length / bands);
    const int end = i == bands - 1 ? length : static_cast<int>(static_cast<long long>(i + 1) * length / bands);
    COLOR_REF colour = 0;
    for (int c = 0; c < 3; ++c) {
      // The last band stays one step short of the second colour: from 0 to 4 in 4 bands the values
      // are 0, 1, 2 and 3.
      const int v = Channel(first, 8 * c) +
                    static_cast<int>(static_cast<float>(i) * static_cast<float>(diff[c]) / static_cast<float>(bands));
      colour |= static_cast<COLOR_REF>(v & 0xFF) << (8 * c);
    }
    if (!Clip(out, colour, start, end, from, to)) break;
  }
}

void CGradientBands::BuildRamp(BandArray* out, int length, int from, int to) const {
  if (to == -1) to = length;
  if (m_colors.empty()) return;
  if (m_colors.size() == 1) {
    if (to > from) out->push_back(GRADIENT_BAND{m_colors[0], to - from});
    return;
  }
  float sum = 0;
  int segStart = 0;
  const size_t segments = m_colors.size() - 1;
  for (size_t s = 0; s < segments; ++s) {
    sum += s < m_shares.size() ? m_shares[s] : 0.0f;
    // The last segment ends exactly at the length, whatever the float sum of the shares has
    // rounded to.
    const int segEnd = s + 1 == segments ? length : static_cast<int>(static_cast<float>(length) * sum * 0.01f);
    if (segEnd >= from) {
      const int vs = std::max(segStart, from), ve = std::min(segEnd, to);
      // Positions are passed relative to the segment. With segments 0-100 and 100-200 and a range
      // of 50-150, the first builds 50-100 and the second 0-50. The check keeps the last argument
      // above 0, so it is never taken for the -1 default.
      if (ve > vs)
        BuildBands(out, m_colors[s], m_colors[s + 1], segEnd - segStart, vs - segStart, ve - segStart);
      if (ve >= to) return;
    }
    segStart = segEnd;
  }
}

void CGradientBands::BuildShiftedRamp(BandArray* out, int phase, int length, int from, int to) const {
  // The zero length has to be tested before the modulo. A shift by whole ramp lengths changes
  // nothing and needs no rotation.
  if (length == 0 || m_colors.size() < 2 || phase % length == 0) {
    BuildRamp(out, length, from, to);
    return;
  }
  if (to == -1) to = length;
  // Brings the phase into the ramp: for length 10, a phase of 13 becomes 3 and -3 becomes 7.
  int p = phase;
  while (p < 0) p += length;
  p %= length;
  BandArray whole;
  // The full ramp is built first, because the requested range applies to positions after the
  // rotation.
  BuildRamp(&whole, length, 0, length);
  if (whole.size() < 2) {
    if (to > from) out->push_back(GRADIENT_BAND{m_colors[0], to - from});
    return;
  }
  // The last `p` pixels of the ramp move to its front.
  BandArray tail;
  int sum = 0;
  // Takes bands from the back and splits the one that crosses the cut. Widths A4 B3 C3 with p = 4
  // give a tail of C3, B1 and leave A4 B2; with the tail turned round the result is B1 C3 A4 B2.
  while (sum < p && !whole.empty()) {
    GRADIENT_BAND& b = whole.back();
    if (sum + b.width <= p) {
      tail.push_back(b);
      sum += b.width;
      whole.pop_back();
    } else {
      const int k = p - sum;
      tail.push_back(GRADIENT_BAND{b.colour, k});
      b.width -= k;
      sum = p;
    }
  }
  BandArray rotated(tail.rbegin(), tail.rend());
  rotated.insert(rotated.end(), whole.begin(), whole.end());
  int pos = 0;
  for (const GRADIENT_BAND& b : rotated) {
    const int end = pos + b.width;
    if (!Clip(out, b.colour, pos, end, from, to)) break;
    pos = end;
  }
}

// Positions count from the start side, so right and bottom are mirrored: with r.right = 100, the
// band 0-10 covers x from 90 to 100.
PIXEL_RECT CGradientBands::GetBandRect(const PIXEL_RECT& r, int start, int end) const {
  switch (m_nDirection) {
    case GRADIENT_RIGHT: return PIXEL_RECT{r.right - end, r.top, r.right - start, r.bottom};
    case GRADIENT_TOP: return PIXEL_RECT{r.left, r.top + start, r.right, r.top + end};
    case GRADIENT_BOTTOM: return PIXEL_RECT{r.left, r.bottom - end, r.right, r.bottom - start};
    default: return PIXEL_RECT{r.left + start, r.top, r.left + end, r.bottom};
  }
}

void CGradientBands::PlanDraw(const PIXEL_RECT& rect, int from, int to, int phase, std::vector<GRADIENT_BAND>* bands,
                               std::vector<PIXEL_RECT>* rects) const {
  bands->clear();
  rects->clear();
  const int length = (m_nDirection == GRADIENT_LEFT || m_nDirection == GRADIENT_RIGHT) ? rect.right - rect.left
                                                                        : rect.bottom - rect.top;
  // The default end is that of the rectangle, not of the scaled ramp. At a scale of 2 the ramp is
  // twice as long as the side, and without a phase its first half shows.
  if (to == -1) to = length;
  const int ramp = static_cast<int>(static_cast<float>(length) * m_fScale);
  BandArray built;
  BuildShiftedRamp(&built, phase, ramp, from, to);
  int pos = from;
  for (const GRADIENT_BAND& b : built) {
    // Both outputs grow together, so the same index gives a band and its rectangle.
    if (b.width > 0) {
      bands->push_back(b);
      rects->push_back(GetBandRect(rect, pos, pos + b.width));
    }
    pos += b.width;
  }
}
