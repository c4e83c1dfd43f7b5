/*
 * Computes a skinned frame's geometry as plain rectangles and numbers, without touching a window.
 * The hit rectangles are built relative to the window, can be shifted by Offset into the point's
 * coordinates, and are then tried in a fixed order by SkinFrameHitTest. The other functions keep
 * no state and depend only on their arguments.
 */
#include "platform/ui/SkinFrame.h"

#include <initializer_list>

void SkinHitRects::Offset(int dx, int dy) {
  for (CRect* r : {&topLeft[0], &topLeft[1], &bottomLeft[0], &bottomLeft[1], &topRight[0], &topRight[1],
                   &bottomRight[0], &bottomRight[1], &left, &right, &top, &bottom, &caption, &sysMenu})
    r->OffsetRect(dx, dy);
}

SkinHitRects SkinComputeHitRects(int cx, int cy, int b, int c) {
  SkinHitRects r;
  // The two bands of a corner form an L. With b = 4, (2, 15) lies in the first and (15, 2) in the
  // second, while (15, 15) lies in neither.
  r.topLeft[0] = CRect(0, 0, b, 20);
  r.topLeft[1] = CRect(0, 0, 20, b);
  r.bottomLeft[0] = CRect(0, cy - 20, b, cy);
  r.bottomLeft[1] = CRect(0, cy - b, 20, cy);
  r.topRight[0] = CRect(cx - b, 0, cx, 20);
  r.topRight[1] = CRect(cx - 20, 0, cx, b);
  r.bottomRight[0] = CRect(cx - b, cy - 20, cx, cy);
  r.bottomRight[1] = CRect(cx - 20, cy - b, cx, cy);
  r.left = CRect(0, 0, b, cy);
  r.right = CRect(cx - b, 0, cx, cy);
  r.top = CRect(0, 0, cx, 4);
  r.bottom = CRect(0, cy - b, cx, cy);
  r.caption = CRect(0, 0, cx, c);
  r.sysMenu = CRect(b, b, b + 16, b + 16);
  return r;
}

int SkinFrameHitTest(const SkinHitRects& r, CPoint p, bool resizable, bool maximized, int captionButtonHit) {
  if (resizable && !maximized) {
    // Corners come before edges because they overlap them: with b = 4, (2, 10) is also inside the
    // left edge.
    if (r.topLeft[0].PtInRect(p) || r.topLeft[1].PtInRect(p)) return SKIN_HIT_TOP_LEFT;
    if (r.bottomLeft[0].PtInRect(p) || r.bottomLeft[1].PtInRect(p)) return SKIN_HIT_BOTTOM_LEFT;
    if (r.topRight[0].PtInRect(p) || r.topRight[1].PtInRect(p)) return SKIN_HIT_TOP_RIGHT;
    if (r.bottomRight[0].PtInRect(p) || r.bottomRight[1].PtInRect(p)) return SKIN_HIT_BOTTOM_RIGHT;
    if (r.left.PtInRect(p)) return SKIN_HIT_LEFT;
    if (r.right.PtInRect(p)) return SKIN_HIT_RIGHT;
    if (r.top.PtInRect(p)) return SKIN_HIT_TOP;
    if (r.bottom.PtInRect(p)) return SKIN_HIT_BOTTOM;
    if (r.sysMenu.PtInRect(p)) return SKIN_HIT_SYS_MENU;
  }
  // Asked after the borders, so a resize edge wins over a button it overlaps, but before the
  // caption, which would otherwise swallow the buttons.
  if (captionButtonHit != SKIN_HIT_ERROR) return captionButtonHit;
  if (r.caption.PtInRect(p)) return SKIN_HIT_CAPTION;
  return SKIN_HIT_DEFAULT;
}

SkinRegionPlan SkinFrameRegionPlan(int W, int H, int cw, int ch) {
  SkinRegionPlan plan;
  plan.window = CRect(0, 0, W, H);
  plan.corners[0] = {CRect(0, 0, cw, ch), 0, 0};
  // The first term brings the cell back to zero and the second moves it right: W = 300 and cw = 50
  // give 151, so 100..150 lands on 251..301.
  plan.corners[1] = {CRect(2 * cw, 0, 3 * cw, ch), -2 * cw + (W - cw + 1), 0};
  plan.corners[2] = {CRect(0, 2 * ch, cw, 3 * ch), 0, -2 * ch + (H - ch)};
  plan.corners[3] = {CRect(2 * cw, 2 * ch, 3 * cw, 3 * ch), -2 * cw + (W - cw + 1), -2 * ch + (H - ch)};
  plan.bands[0] = CRect(8, 0, W - 16, H);
  plan.bands[1] = CRect(0, 8, W, H - 16);
  return plan;
}

SkinMaxPlace SkinMaximizedPlace(const CRect& work, int screenHeight) {
  SkinMaxPlace place;
  place.position = CPoint(work.left, work.top);
  int height = work.Height();
  // On a screen 1080 high, a work area of 1080 becomes 1079, while one of 1040 stays as it is.
  if (screenHeight - 1 < height) height = screenHeight - 1;
  place.size = CSize(work.Width(), height);
  place.minTrack = CSize(0, 0);
  return place;
}

CRect SkinInnerRect(const CRect& client, bool skinned, int border, int caption, bool showTitle) {
  CRect r = client;
  if (!skinned) return r;
  r.left += border;
  r.right -= border;
  r.bottom -= border;
  r.top += showTitle ? caption : border;
  return r;
}

CPoint SkinTitlePosition(int windowWidth, int caption, int textWidth, int textHeight) {
  // A caption of 30 and text 13 high give 17 / 2 - 1 = 7. Text wider than the window gets a
  // negative x and overhangs both sides.
  return CPoint((windowWidth - textWidth) / 2, (caption - textHeight) / 2 - 1);
}
