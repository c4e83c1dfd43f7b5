// A rectangle filled with a multi-stop colour gradient drawn as solid bands,
// in four directions, with a length scale and a phase shift.
#pragma once

#include "framework/afxwin.h"
#include "odctrls/draw/GradientBands.h"
#include "platform/draw/ODSurface.h"

class CODGradient : public CGradientBands {
 public:
  CODGradient() {}
  ~CODGradient() override {}

  // count stops taken in order from the arguments, with even shares.
  void SetColors(int count, COLORREF first, ...);
  void SetColors2(COLORREF first, COLORREF second);
  // Fills the part of rect between positions from and to (-1: the
  // rectangle's length) along the direction, the ramp shifted by phase.
  virtual void Draw(CDC* dc, RECT rect, int from, int to, int phase);
};
