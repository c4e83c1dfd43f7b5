/*
 * Paints a border from colour strips and images and builds the region of the images' transparent
 * parts. Draw and GetRegion both ask the images for their sizes on each call, so a newly loaded
 * image counts without further setup. Both also set the edge images to tiled, overriding a mode
 * set through GetImage, while corners keep theirs.
 */
#include "odctrls/draw/ODSkinFrame.h"

CODSkinFrame::CODSkinFrame()
    : m_crColors{GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW),
                 GetSysColor(COLOR_3DDKSHADOW)},
      m_nWidths{2, 2, 2, 2} {}

CODSkinFrame::~CODSkinFrame() {}

// Either array may be null; each old width is written out before the new one replaces it.
void CODSkinFrame::SetWidths(int out[4], const int in[4]) {
  for (int i = 0; i < 4; ++i) {
    if (out) out[i] = m_nWidths[i];
    if (in) m_nWidths[i] = in[i];
  }
}

COLORREF CODSkinFrame::SetBorderColor(COLORREF colour, int slot) {
  // An RGB colour leaves the high byte 0, so -1 can't be mistaken for one.
  if (slot < 0 || slot > 3) return static_cast<COLORREF>(-1);
  const COLORREF old = m_crColors[slot];
  m_crColors[slot] = colour;
  return old;
}

void CODSkinFrame::GetSizes(FRAME_SIZE sizes[FRAME_PARTS]) const {
  for (int i = 0; i < FRAME_PARTS; ++i) {
    SIZE s = {0, 0};
    m_aImages[i].GetSize(&s);
    sizes[i] = {s.cx, s.cy};
  }
}

void CODSkinFrame::Draw(CDC* dc, const RECT* rect, int /*state*/) {
  if (!dc || !dc->m_hDC || !rect) return;
  // With all four widths 0 nothing is drawn, the images included; one nonzero width is enough to
  // bring them all back.
  if (!m_nWidths[0] && !m_nWidths[1] && !m_nWidths[2] && !m_nWidths[3]) return;
  FRAME_SIZE sizes[FRAME_PARTS];
  GetSizes(sizes);
  const FRAME_PLAN plan = PlanFrameDraw(*PixelRectOf(rect), m_nWidths, sizes);
  for (const PIXEL_RECT& s : plan.strips) {
    if (s.right > s.left && s.bottom > s.top)
      dc->FillSolidRect(s.left, s.top, s.right - s.left, s.bottom - s.top, m_crColors[0]);
  }
  for (int i = 0; i < FRAME_PARTS; ++i) {
    if (i <= FRAME_BOTTOM) m_aImages[i].SetMode(CODAnimImage::MODE_TILED);
    const RECT r = {plan.parts[i].left, plan.parts[i].top, plan.parts[i].right, plan.parts[i].bottom};
    m_aImages[i].Draw(dc, &r, 0);
  }
}

HRGN CODSkinFrame::GetRegion(const RECT* rect) {
  if (!rect) return NULL;
  FRAME_SIZE sizes[FRAME_PARTS];
  GetSizes(sizes);
  PIXEL_RECT parts[FRAME_PARTS];
  PlanFrameRegion(*PixelRectOf(rect), sizes, parts);
  HRGN result = NULL;
  for (int i = 0; i < FRAME_PARTS; ++i) {
    if (m_aImages[i].IsLocked()) continue;
    if (i <= FRAME_BOTTOM) m_aImages[i].SetMode(CODAnimImage::MODE_TILED);
    const RECT r = {parts[i].left, parts[i].top, parts[i].right, parts[i].bottom};
    HRGN part = m_aImages[i].GetRegion(&r, 0);
    if (!part) continue;
    // The first region becomes the result and passes to the caller; CombineRgn merges later ones
    // into it without taking them over, so those are deleted here.
    if (!result) {
      result = part;
    } else {
      CombineRgn(result, result, part, RGN_OR);
      DeleteObject(part);
    }
  }
  return result;
}
