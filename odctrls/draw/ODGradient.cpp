/*
 * Turns a list of colours into gradient stops and paints the bands that PlanDraw works out, one
 * solid fill for each band, with bands and rects matched by index.
 */
#include "odctrls/draw/ODGradient.h"

#include <cstdarg>
#include <vector>

// The arguments carry no count of their own, so passing fewer than count colours would make va_arg
// read past them; a count below 1 leaves the stops as they were.
void CODGradient::SetColors(int count, COLORREF first, ...) {
  if (count < 1) return;
  std::vector<COLOR_REF> colours;
  colours.reserve(static_cast<size_t>(count));
  colours.push_back(first);
  va_list args;
  va_start(args, first);
  for (int i = 1; i < count; ++i) colours.push_back(va_arg(args, COLORREF));
  va_end(args);
  SetColorArray(colours.data(), count);
}

void CODGradient::SetColors2(COLORREF first, COLORREF second) { SetColors(2, first, second); }

void CODGradient::Draw(CDC* dc, RECT rect, int from, int to, int phase) {
  if (!dc || !dc->m_hDC) return;
  std::vector<GRADIENT_BAND> bands;
  std::vector<PIXEL_RECT> rects;
  PlanDraw(*PixelRectOf(&rect), from, to, phase, &bands, &rects);
  for (size_t i = 0; i < bands.size(); ++i) {
    const PIXEL_RECT& r = rects[i];
    dc->FillSolidRect(r.left, r.top, r.right - r.left, r.bottom - r.top, bands[i].colour);
  }
}
