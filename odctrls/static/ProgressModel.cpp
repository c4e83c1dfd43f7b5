/*
 * Keeps a progress position within its limits and converts ranges into pixel spans and blocks.
 * SetPos and OffsetPos return the old position and go through MoveTo directly or, in segment mode,
 * through MoveSegment, which ends in MoveTo as well. The layout functions hold no state and take
 * their values from the caller.
 */
#include "odctrls/static/ProgressModel.h"

#include <algorithm>
#include <cstdlib>

void CProgressModel::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_bMoved = false;
  MoveTo(m_nPos);
  if (m_nSegStart < m_nLower) m_nSegStart = m_nLower;
}

// With the limits reversed, say 10 and 5, the position is held at 10. The comparison follows the
// clamp, so pushing further at a limit does not count as a move.
void CProgressModel::MoveTo(int pos) {
  const int hi = std::max(m_nLower, m_nUpper);
  pos = std::min(std::max(pos, m_nLower), hi);
  m_bMoved = pos != m_nPos;
  m_nPos = pos;
}

void CProgressModel::MoveSegment(int value, bool relative) {
  const int L = m_nSegLength;
  int target = value;
  if (relative) {
    // The stored position stops at the upper limit while the segment runs on, so the real one is
    // rebuilt from the segment's start. With 0..10, length 3 and start 8, position 10 becomes 11,
    // and a step of 1 gives target 12 and start 9.
    if (m_nPos == m_nUpper && m_nPos - m_nSegStart < L) m_nPos = m_nSegStart + L;
    target = m_nPos + std::abs(value);
  }
  // With the same numbers, target 14 exceeds 13 and wraps to 14 + 0 - 3 - 10 = 1. A target still
  // too large after one wrap is pinned, and the style bit flips once.
  if (target > m_nUpper + L) {
    target = target + m_nLower - L - m_nUpper;
    if (target > m_nUpper + L) target = m_nUpper + L;
    m_dwStyle ^= PROGRESS_WRAPPED;
  }
  m_nSegStart = std::max(target - L, m_nLower);
  MoveTo(target);
}

int CProgressModel::SetPos(int pos) {
  const int previous = m_nPos;
  if (m_dwStyle & PROGRESS_SEGMENT)
    MoveSegment(pos, false);
  else
    MoveTo(pos);
  return previous;
}

int CProgressModel::OffsetPos(int delta) {
  const int previous = m_nPos;
  if (m_dwStyle & PROGRESS_SEGMENT)
    MoveSegment(delta, true);
  else
    MoveTo(m_nPos + delta);
  return previous;
}

int CProgressModel::SetStep(int step) {
  const int previous = m_nStep;
  m_nStep = step;
  return previous;
}

// The product is taken in 64 bits to avoid overflow, and the division truncates: 1 of 0..3 over
// 100 pixels gives 33. A reversed from and to yields an empty span.
void ProgressSpan(int lower, int upper, int from, int to, int length, int* start, int* end) {
  const long long range = static_cast<long long>(upper) - lower;
  if (range <= 0 || length <= 0) {
    *start = *end = 0;
    return;
  }
  auto at = [&](int v) {
    v = std::min(std::max(v, lower), upper);
    return static_cast<int>((static_cast<long long>(v) - lower) * length / range);
  };
  *start = at(from);
  *end = std::max(*start, at(to));
}

PIXEL_RECT ProgressBarRect(const PIXEL_RECT& r, bool vertical, int start, int end) {
  if (vertical) return PIXEL_RECT{r.left, r.bottom - end, r.right, r.bottom - start};
  return PIXEL_RECT{r.left + start, r.top, r.left + end, r.bottom};
}

void ProgressBlocks(const PIXEL_RECT& r, bool vertical, int count, int space, int start, int end, bool partial,
                    std::vector<PROGRESS_BLOCK>* out) {
  out->clear();
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  if (count < 1 || length <= 0) return;
  space = std::max(space, 0);
  const int room = length - space * (count - 1);
  // Each block needs at least one pixel. For length 25, 4 blocks and space 1, room is 22 and each
  // is 5; the last block runs from 18 to 25.
  if (room < count) return;
  const int each = room / count;
  for (int i = 0; i < count; ++i) {
    const int a = i * (each + space);
    const int b = i == count - 1 ? length : a + each;
    const bool lit = partial ? (a < end && b > start) : (a >= start && b <= end);
    out->push_back(PROGRESS_BLOCK{ProgressBarRect(r, vertical, a, b), lit});
  }
}
