// Painting the tip: shadow, background effect, border, icon and mark-up.
#include <algorithm>
#include <cstdlib>

#include "odctrls/tooltip/ODTooltip.h"
#include "odctrls/tooltip/TipDevice.h"
#include "odctrls/tooltip/TipTexture.h"

namespace {

// The C runtime's own generator.
class CCrtRandom : public ITipRandom {
 public:
  int Next() override { return std::rand(); }
};

}  // namespace

// Measuring fills the line tables in m_markup, so a text has to be measured before it is drawn.
// Without a device context the result is 0 by 0.
CSize CODTooltip::DrawMarkup(CDC* dc, int left, int top, int right, int bottom, LPCSTR text, BOOL measuring) {
  if (!dc || !dc->m_hDC) return CSize(0, 0);
  CTipGdiDevice device(dc->m_hDC, m_font, m_hImageList, m_nCellWidth, m_nCellHeight);
  const TIP_SIZE_WH s = ::DrawMarkup(&device, &m_markup, PIXEL_RECT{left, top, right, bottom}, text, measuring != FALSE);
  return CSize(s.cx, s.cy);
}

void CODTooltip::FillGradient(CDC* dc, const RECT& r, COLORREF from, COLORREF to, BOOL across) {
  std::vector<TIP_BAND> bands;
  PlanTipGradient(PIXEL_RECT{r.left, r.top, r.right, r.bottom}, from, to, across != FALSE, &bands);
  for (const TIP_BAND& b : bands)
    dc->FillSolidRect(b.rect.left, b.rect.top, b.rect.right - b.rect.left, b.rect.bottom - b.rect.top, b.colour);
}

// Fills m_texture at the size of r from the current tip's three background colours. ShowTipAt
// calls it before the window is shown, and FillBackground draws the result.
BOOL CODTooltip::MakeTexture(const RECT& r, int effect, int granularity, int tintPercent, COLORREF tint) {
  CCrtRandom random;
  return MakeTipTexture(&m_texture, r.right - r.left, r.bottom - r.top, static_cast<uint32_t>(effect),
                        static_cast<uint32_t>(granularity), tintPercent, tint, m_current.crBegin, m_current.crMid,
                        m_current.crEnd, &random);
}

void CODTooltip::FillBackground(CDC* dc, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  HBITMAP bitmap = static_cast<HBITMAP>(m_current.hBitmap);
  const uint32_t effect = m_current.nEffect;
  // A bitmap takes the place of the effect's own pattern: effect 18 tiles it, 16 copies it
  // unscaled and other values stretch it over the whole area. The copies start at (0, 0), so r has
  // to start there too, as the body passed by DrawTip does.
  if (bitmap) {
    if (effect == 18) {
      HBRUSH brush = ::CreatePatternBrush(bitmap);
      ::FillRect(dc->m_hDC, &r, brush);
      ::DeleteObject(brush);
      return;
    }
    HDC from = ::CreateCompatibleDC(dc->m_hDC);
    HGDIOBJ old = ::SelectObject(from, bitmap);
    BITMAP bm;
    ::GetObjectA(bitmap, sizeof bm, &bm);
    if (effect == 16) {
      // 1:1 from the top-left corner; where the bitmap ends, the tip's
      // background colour.
      dc->FillSolidRect(&r, m_crColors[TIP_COLOR_BK_BEGIN]);
      ::BitBlt(dc->m_hDC, 0, 0, std::min<int>(w, bm.bmWidth), std::min<int>(h, bm.bmHeight), from, 0, 0, SRCCOPY);
    } else {
      ::SetStretchBltMode(dc->m_hDC, COLORONCOLOR);
      ::StretchBlt(dc->m_hDC, 0, 0, w, h, from, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    }
    ::SelectObject(from, old);
    ::DeleteDC(from);
    return;
  }
  const COLORREF s = m_crColors[TIP_COLOR_BK_BEGIN], m = m_crColors[TIP_COLOR_BK_MID], e = m_crColors[TIP_COLOR_BK_END];
  std::vector<TIP_BAND> bands;
  const TipFill fill = PlanTipBackground(effect, PIXEL_RECT{r.left, r.top, r.right, r.bottom}, s, m, e, &bands);
  if (fill == TIP_FILL_BANDS) {
    for (const TIP_BAND& b : bands)
      dc->FillSolidRect(b.rect.left, b.rect.top, b.rect.right - b.rect.left, b.rect.bottom - b.rect.top, b.colour);
    return;
  }
  if (fill == TIP_FILL_TEXTURE && m_texture.GetBlock()) {
    m_texture.Draw(dc, 0, 0);
    return;
  }
  // Solid, and the texture effects at sizes they cannot take.
  dc->FillSolidRect(&r, s);
}

// Paints from back to front: shadow, background, border, icon, text. The shadow comes before the
// clip to the body, because the part of it that stays visible lies outside the body.
void CODTooltip::DrawTip(CDC* dc, const RECT& r) {
  const uint32_t styles = m_current.nStyles;
  dc->SetBkMode(TRANSPARENT);
  // Plain text starts in the skin's text colour, as the colour tags do.
  dc->SetTextColor(m_crColors[TIP_COLOR_FG]);
  RECT body = r;
  if ((styles & TIP_STYLE_SHADOW) && m_hShadow) {
    HBRUSH shadow = ::CreateSolidBrush(m_crColors[TIP_COLOR_SHADOW]);
    // R2_MASKPEN combines the shadow colour with the pixels there by AND: with 0x808080, white
    // becomes 0x808080 and black stays black, so the screen below shows through.
    const int old = dc->SetROP2(R2_MASKPEN);
    ::FillRgn(dc->m_hDC, m_hShadow, shadow);
    dc->SetROP2(old);
    ::DeleteObject(shadow);
    body.right -= m_nSizes[TIP_SIZE_SHADOW_X];
    body.bottom -= m_nSizes[TIP_SIZE_SHADOW_Y];
  }
  // The region was built in window coordinates, which fit this context because both start at (0,
  // 0).
  if (m_hBody) ::SelectClipRgn(dc->m_hDC, m_hBody);
  FillBackground(dc, body);
  if (m_hBody) {
    HBRUSH border = ::CreateSolidBrush(m_crColors[TIP_COLOR_BORDER]);
    ::FrameRgn(dc->m_hDC, m_hBody, border, m_nSizes[TIP_SIZE_BORDER_X], m_nSizes[TIP_SIZE_BORDER_Y]);
    ::DeleteObject(border);
  }
  HICON icon = static_cast<HICON>(m_current.hIcon);
  // Gets r and not body, since PlanTipContent takes the shadow off itself; passing body would take
  // it off twice.
  const TIP_CONTENT_PLAN plan =
      PlanTipContent(PIXEL_RECT{r.left, r.top, r.right, r.bottom}, m_nPlacedDirection, m_nSizes, styles,
                     {m_iconSize.cx, m_iconSize.cy}, icon != NULL, {m_textSize.cx, m_textSize.cy});
  if (icon) ::DrawIconEx(dc->m_hDC, plan.icon.x, plan.icon.y, icon, m_iconSize.cx, m_iconSize.cy, 0, NULL, DI_NORMAL);
  DrawMarkup(dc, plan.text.left, plan.textTop, plan.text.right, plan.text.bottom, m_current.text.c_str(), FALSE);
  ::SelectClipRgn(dc->m_hDC, NULL);
}

void CODTooltip::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  // TakeTipForPaint is asked first, so that the first paint marks a pending tool as shown.
  // BeginPaint and EndPaint run in either case, because without them Windows would keep sending
  // WM_PAINT.
  if (TakeTipForPaint() && ::IsWindowVisible(m_hWnd)) {
    RECT client;
    GetClientRect(&client);
    // Content 100 wide gives a window of 102 and w = 101, which matches the right bound of an
    // unshadowed body region, 100 + 1.
    const int w = client.right - 1, h = client.bottom - 1;
    if (w > 0 && h > 0) {
      // All drawing happens off screen and is copied once, which avoids flicker.
      HDC mem = ::CreateCompatibleDC(dc);
      HBITMAP bitmap = ::CreateCompatibleBitmap(dc, w, h);
      HGDIOBJ old = ::SelectObject(mem, bitmap);
      // Start from what lay under the window, so that the shadow darkens it.
      if (m_hUnder) {
        HDC under = ::CreateCompatibleDC(dc);
        HGDIOBJ keep = ::SelectObject(under, m_hUnder);
        ::BitBlt(mem, 0, 0, w, h, under, 0, 0, SRCCOPY);
        ::SelectObject(under, keep);
        ::DeleteDC(under);
      } else {
        ::BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
      }
      CDC draw;
      draw.Attach(mem);
      const RECT r = {0, 0, w, h};
      DrawTip(&draw, r);
      // The CDC must let go of mem, which is deleted by hand below; otherwise its destructor would
      // delete it as well.
      draw.Detach();
      ::BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
      ::SelectObject(mem, old);
      ::DeleteObject(bitmap);
      ::DeleteDC(mem);
    }
  }
  ::EndPaint(m_hWnd, &ps);
}
