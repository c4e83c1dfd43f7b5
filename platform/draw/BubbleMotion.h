// The motion of a floating notice: its rise and fade step by step.
#pragma once

#include <cstdint>

#include "platform/draw/SurfacePixels.h"

// The rise and fade of one floating notice: it starts with its top at
// startPercent of the client height, centred on centreX, and rises toward
// topPercent in steps of 100 ms over its life.
class CBubbleMotion {
 public:
  bool m_bDone = true;  // a bubble never started counts as finished
  int32_t m_nStepCount = 0;
  int32_t m_nStep = 0;
  double m_dRisePerStep = 0;
  double m_dFadePerStep = 0;
  PIXEL_RECT m_rcStart{0, 0, 0, 0};
  PIXEL_RECT m_rcCurrent{0, 0, 0, 0};
  PIXEL_RECT m_rcLastPainted{0, 0, 0, 0};

  // box is the text's bounding box at (0, 0), already grown by the outline.
  void Start(const PIXEL_RECT& box, int32_t centreX, int32_t clientHeight, int32_t topPercent,
             int32_t startPercent, int32_t lifeMs);
  // One step up; false (and done) past the last step. *repaint receives the
  // union of the new and the last painted rectangle.
  bool Step(PIXEL_RECT* repaint);
  bool HasRisenClear() const;
};
