/*
 * Combines rectangles by intersection, union and subtraction, storing the outcome in the object
 * itself. Those three operations return FALSE exactly when they leave it empty, and subtraction
 * builds on intersection. Operands are copied before the first write, so the object may be its own
 * operand.
 */
#include "framework/afxgeom.h"

#include <algorithm>

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  const CRect ra(a), rb(b);
  // Edges that merely touch do not overlap: spans 0-10 and 10-20 give an empty result.
  if (ra.IsRectEmpty() || rb.IsRectEmpty() || ra.left >= rb.right || rb.left >= ra.right ||
      ra.top >= rb.bottom || rb.top >= ra.bottom) {
    SetRectEmpty();
    return FALSE;
  }
  SetRect(std::max(ra.left, rb.left), std::max(ra.top, rb.top), std::min(ra.right, rb.right),
          std::min(ra.bottom, rb.bottom));
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
  const CRect ra(a), rb(b);
  if (ra.IsRectEmpty()) {
    if (rb.IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    *this = rb;
  } else if (rb.IsRectEmpty()) {
    *this = ra;
  } else {
    // The bounding box also covers any gap between the two.
    SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
            std::max(ra.bottom, rb.bottom));
  }
  return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT a, LPCRECT b) {
  const CRect ra(a), rb(b);
  if (ra.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  *this = ra;
  CRect cut;
  if (!cut.IntersectRect(&ra, &rb)) return TRUE;
  if (cut == ra) {
    SetRectEmpty();
    return FALSE;
  }
  // Only a cut that spans the whole height (or width) at one edge leaves a
  // rectangle behind.
  if (cut.top == top && cut.bottom == bottom) {
    // Cutting 0-4 from 0-10 moves left to 4; cutting 3-6 changes nothing, since two pieces would
    // remain.
    if (cut.left == left) left = cut.right;
    else if (cut.right == right) right = cut.left;
  } else if (cut.left == left && cut.right == right) {
    if (cut.top == top) top = cut.bottom;
    else if (cut.bottom == bottom) bottom = cut.top;
  }
  return TRUE;
}
