// The multi-stop gradient as solid bands: the stops with their shares of the
// ramp, the bands of one two-colour segment, the whole ramp, the ramp rotated
// by a phase, and where each band lies in a rectangle. No Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

struct GRADIENT_BAND {
  COLOR_REF colour;
  int32_t width;
};
typedef std::vector<GRADIENT_BAND> BandArray;

class CGradientBands {
 public:
  // Side where the first colour lies and the bands start.
  enum { GRADIENT_LEFT = 0, GRADIENT_RIGHT = 1, GRADIENT_TOP = 2, GRADIENT_BOTTOM = 3 };

  CGradientBands();
  virtual ~CGradientBands();

  // count stops in order and even shares; a count below 1 changes nothing.
  void SetColorArray(const COLOR_REF* colours, int count);

  // The bands of the ramp of `length` pixels shifted forward by `phase`,
  // between `from` and `to` (-1: the length).
  virtual void BuildShiftedRamp(BandArray* out, int phase, int length, int from, int to) const;
  virtual void BuildRamp(BandArray* out, int length, int from, int to) const;
  // The bands of one segment: one per colour step, or one per pixel when the
  // segment is shorter than the colour distance.
  virtual void BuildBands(BandArray* out, COLOR_REF first, COLOR_REF second, int length, int from, int to) const;

  // The rectangle of the band from start to end (positions from the start
  // side).
  PIXEL_RECT GetBandRect(const PIXEL_RECT& rect, int start, int end) const;
  // What a draw fills: each band's rectangle and colour, in order.
  void PlanDraw(const PIXEL_RECT& rect, int from, int to, int phase, std::vector<GRADIENT_BAND>* bands,
                std::vector<PIXEL_RECT>* rects) const;

  int m_nDirection;
  std::vector<COLOR_REF> m_colors;
  float m_fScale;
  std::vector<float> m_shares;  // percent of the ramp from stop i to stop i + 1
};
