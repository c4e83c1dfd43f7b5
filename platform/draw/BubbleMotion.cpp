#include "platform/draw/BubbleMotion.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates are worked out wide and kept within 32 bits, so that an
// outsize box or client only pins the bubble to the edge of the plane.
int32_t Pin(int64_t v) { return PinToInt32(v); }

int32_t Pin(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

void CBubbleMotion::Start(const PIXEL_RECT& box, int32_t centreX, int32_t clientHeight, int32_t topPercent,
                          int32_t startPercent, int32_t lifeMs) {
  const int64_t w = static_cast<int64_t>(box.right) - box.left;
  const int64_t h = static_cast<int64_t>(box.bottom) - box.top;
  const int32_t left = Pin(centreX - w / 2);
  const int32_t top = Pin(static_cast<int64_t>(clientHeight) * startPercent / 100);
  m_rcStart = PIXEL_RECT{left, top, Pin(left + w), Pin(top + h)};
  m_rcCurrent = m_rcLastPainted = m_rcStart;
  // At least one step, so that a short or negative life cannot divide by 0.
  m_nStepCount = std::max<int32_t>(1, static_cast<int32_t>((static_cast<int64_t>(lifeMs) + 100) / 100));
  m_nStep = 0;
  m_dRisePerStep = clientHeight * (static_cast<double>(startPercent) - topPercent) * 0.01 / m_nStepCount;
  m_dFadePerStep = 128.0 / m_nStepCount;
  m_bDone = false;
}

bool CBubbleMotion::Step(PIXEL_RECT* repaint) {
  if (m_nStep <= m_nStepCount) ++m_nStep;  // stays one past the last step
  if (m_bDone || m_nStep > m_nStepCount) {
    m_bDone = true;
    return false;
  }
  const int64_t up = Pin(m_nStep * m_dRisePerStep);
  m_rcCurrent = PIXEL_RECT{m_rcStart.left, Pin(m_rcStart.top - up), m_rcStart.right, Pin(m_rcStart.bottom - up)};
  if (repaint) {
    *repaint = PIXEL_RECT{std::min(m_rcCurrent.left, m_rcLastPainted.left),
                          std::min(m_rcCurrent.top, m_rcLastPainted.top),
                          std::max(m_rcCurrent.right, m_rcLastPainted.right),
                          std::max(m_rcCurrent.bottom, m_rcLastPainted.bottom)};
  }
  m_rcLastPainted = m_rcCurrent;
  return true;
}

bool CBubbleMotion::HasRisenClear() const {
  if (m_bDone) return true;
  const int64_t h = static_cast<int64_t>(m_rcCurrent.bottom) - m_rcCurrent.top;
  return static_cast<int64_t>(m_rcStart.top) - m_rcCurrent.top > h + (h + 5) / 5;
}
