// The static control's and the progress bar's border: solid strips of the
// given widths inside the outer rectangle.
#pragma once

#include "framework/afxwin.h"

inline void FillSolid(CDC* dc, const RECT& r, COLORREF c) {
  if (r.right > r.left && r.bottom > r.top) dc->FillSolidRect(&r, c);
}

inline void FillBorder(CDC* dc, const RECT& c, const RECT& w, COLORREF colour) {
  FillSolid(dc, RECT{c.left, c.top, c.right, c.top + w.top}, colour);
  FillSolid(dc, RECT{c.left, c.bottom - w.bottom, c.right, c.bottom}, colour);
  FillSolid(dc, RECT{c.left, c.top, c.left + w.left, c.bottom}, colour);
  FillSolid(dc, RECT{c.right - w.right, c.top, c.right, c.bottom}, colour);
}
