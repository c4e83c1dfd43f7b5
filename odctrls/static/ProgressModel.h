// The progress bar's position model and bar layout, without a window: range,
// position clamping, step, the moving-segment mode (the segment always moves
// forward and wraps, flipping a style bit), where the bar and its blocks lie.
// No Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

// Style bits of the bar's own.
enum : uint32_t { PROGRESS_SEGMENT = 0x8000, PROGRESS_WRAPPED = 0x4000 };

class CProgressModel {
 public:
  int m_nLower = 0, m_nUpper = 100, m_nPos = 0, m_nStep = 10;
  int m_nSegStart = 0, m_nSegLength = 10;
  uint32_t m_dwStyle = 0;

  // The limits in any order are taken as given (lower first); the position
  // is clamped to them.
  void SetRange(int lower, int upper);
  // The previous position.
  int SetPos(int pos);
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt() { return OffsetPos(m_nStep); }
  // Whether the last operation moved the position.
  bool Moved() const { return m_bMoved; }

 private:
  void MoveTo(int pos);
  void MoveSegment(int value, bool relative);
  bool m_bMoved = false;
};

// The part of a bar of `length` pixels that [from, to] of lower..upper
// covers: the pixel offsets of its start and end from the bar's start side.
void ProgressSpan(int lower, int upper, int from, int to, int length, int* start, int* end);

// The bar's rectangle inside `inner` for the span (vertical bars grow from
// the bottom).
PIXEL_RECT ProgressBarRect(const PIXEL_RECT& inner, bool vertical, int start, int end);

// Blocks: count equal blocks with `space` pixels between them along the
// inner rectangle (the last takes what the division leaves); each block
// that the span reaches is lit: wholly, or with `partial` also one that it
// only starts.
struct PROGRESS_BLOCK {
  PIXEL_RECT rect;
  bool lit;
};
void ProgressBlocks(const PIXEL_RECT& inner, bool vertical, int count, int space, int start, int end, bool partial,
                    std::vector<PROGRESS_BLOCK>* out);
