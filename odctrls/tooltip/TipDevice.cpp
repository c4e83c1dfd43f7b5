/*
 * Draws and measures the mark-up's text, rules and images on a GDI device context. CTipGdiDevice
 * holds the context, the base font and the image list, and passes image and rule work to the free
 * helpers. Those for resources load the image, work out its size, draw it unless measuring, and
 * free it before returning. Fonts made for the style tags are selected into the context in turn,
 * and RestoreFont or the destructor puts back the font found there at first, so the context must
 * outlive the device object.
 */
#include "odctrls/tooltip/TipDevice.h"

#include "odctrls/ThemeCore.h"
#include "odctrls/draw/DrawFunctions.h"

// Asked at each load rather than kept, so an image comes from the module that is current at that
// moment.
HINSTANCE TipResourceModule() {
  CThemeCore* core = CThemeCore::Current();
  if (core && core->GetModule()) return static_cast<HINSTANCE>(core->GetModule());
  return GetResourceModule();
}

namespace {

// The size of an icon: twice its hot spot.
SIZE IconSize(HICON icon) {
  SIZE s = {0, 0};
  ICONINFO info;
  if (!icon || !GetIconInfo(icon, &info)) return s;
  // For an icon GetIconInfo reports the centre as the hot spot: a 32 x 32 icon gives 16 and 16,
  // which doubles back to 32 x 32.
  s.cx = static_cast<LONG>(info.xHotspot) * 2;
  s.cy = static_cast<LONG>(info.yHotspot) * 2;
  // GetIconInfo creates these bitmaps for the caller, so without the deletes each measured or
  // drawn icon would leak them. A monochrome icon has no colour bitmap.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return s;
}

}  // namespace

// The size is read from the loaded icon, not taken from cx and cy, so measuring and drawing report
// the same. The icon stands on the line's bottom: with y 10, line height 20 and an icon 16 high,
// its top is 14.
SIZE DrawResIcon(HDC dc, int x, int y, int lineHeight, UINT id, int cx, int cy, BOOL measuring) {
  SIZE s = {0, 0};
  HICON icon = static_cast<HICON>(LoadImageA(TipResourceModule(), MAKEINTRESOURCEA(id), IMAGE_ICON, cx, cy, 0));
  if (!icon) return s;
  s = IconSize(icon);
  if (!measuring)
    DrawStateA(dc, NULL, NULL, reinterpret_cast<LPARAM>(icon), 0, x, y + lineHeight - s.cy, s.cx, s.cy, DST_ICON);
  DestroyIcon(icon);
  return s;
}

SIZE DrawResBitmap(HDC dc, int x, int y, int lineHeight, UINT id, BOOL masked, COLORREF mask, int cx, int cy,
                   BOOL measuring) {
  SIZE s = {0, 0};
  HBITMAP loaded = static_cast<HBITMAP>(LoadImageA(TipResourceModule(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
  if (!loaded) return s;
  BITMAP bm;
  if (!GetObjectA(loaded, sizeof bm, &bm)) {
    DeleteObject(loaded);
    return s;
  }
  // A zero takes the bitmap's own size on that axis alone: a 40 x 20 bitmap with cx 80 and cy 0
  // becomes 80 x 20.
  s.cx = cx ? cx : bm.bmWidth;
  s.cy = cy ? cy : bm.bmHeight;
  if (!measuring && s.cx > 0 && s.cy > 0) {
    // The copy at the drawn size.
    HDC from = CreateCompatibleDC(dc), to = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, s.cx, s.cy);
    HGDIOBJ oldFrom = SelectObject(from, loaded), oldTo = SelectObject(to, copy);
    if (s.cx != bm.bmWidth || s.cy != bm.bmHeight) {
      // This mode drops or repeats pixels without blending them, so pixels in the mask colour keep
      // that exact colour for the masking below.
      SetStretchBltMode(to, COLORONCOLOR);
      StretchBlt(to, 0, 0, s.cx, s.cy, from, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    } else {
      BitBlt(to, 0, 0, s.cx, s.cy, from, 0, 0, SRCCOPY);
    }
    SelectObject(from, oldFrom);
    const int top = y + lineHeight - s.cy;
    if (!masked) {
      BitBlt(dc, x, top, s.cx, s.cy, to, 0, 0, SRCCOPY);
      SelectObject(to, oldTo);
    } else {
      // The copy has to leave the memory context first, as ImageList_AddMasked needs a bitmap that
      // is not selected into one.
      SelectObject(to, oldTo);
      HIMAGELIST list = ImageList_Create(s.cx, s.cy, ILC_COLOR32 | ILC_MASK, 1, 1);
      if (list) {
        ImageList_AddMasked(list, copy, mask);
        HICON icon = ImageList_GetIcon(list, 0, ILD_NORMAL);
        if (icon) {
          DrawIconEx(dc, x, top, icon, s.cx, s.cy, 0, NULL, DI_NORMAL);
          DestroyIcon(icon);
        }
        ImageList_Destroy(list);
      }
    }
    DeleteObject(copy);
    DeleteDC(from);
    DeleteDC(to);
  }
  DeleteObject(loaded);
  return s;
}

SIZE DrawImageListImage(HDC dc, int x, int y, int cellWidth, int cellHeight, HIMAGELIST list, int index,
                        BOOL measuring) {
  SIZE s = {0, 0};
  if (!list || index < 0 || index >= ImageList_GetImageCount(list)) return s;
  // The cell size is reported even if no icon can be made below. Here y is the image's top; no
  // line height takes part.
  s.cx = cellWidth;
  s.cy = cellHeight;
  if (!measuring) {
    HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
    if (icon) {
      DrawStateA(dc, NULL, NULL, reinterpret_cast<LPARAM>(icon), 0, x, y, cellWidth, cellHeight, DST_ICON);
      DestroyIcon(icon);
    }
  }
  return s;
}

void DrawRuleLine(HDC dc, int x1, int x2, int y) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y, NULL);
  // LineTo leaves out its end point: from 10 to 20 it paints the pixels 10 to 19.
  LineTo(dc, x2, y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

CTipGdiDevice::CTipGdiDevice(HDC dc, const LOGFONTA& font, HIMAGELIST list, int cellWidth, int cellHeight)
    : m_dc(dc), m_font(font), m_hMade(NULL), m_hBefore(NULL), m_list(list), m_cellWidth(cellWidth),
      m_cellHeight(cellHeight) {}

CTipGdiDevice::~CTipGdiDevice() { RestoreFont(); }

void CTipGdiDevice::UseFont(const MARKUP_FONT& f) {
  LOGFONTA lf = m_font;
  lf.lfWeight = f.weight;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfUnderline = f.underline ? 1 : 0;
  lf.lfStrikeOut = f.strikeOut ? 1 : 0;
  HFONT made = CreateFontIndirectA(&lf);
  // On failure the font selected so far stays in use, and the members still describe it.
  if (!made) return;
  // Select the new font before deleting the old one, since a selected font must not be deleted.
  // Only the first call stores the font it displaced; later calls displace a font made here.
  HGDIOBJ previous = SelectObject(m_dc, made);
  if (m_hMade)
    DeleteObject(m_hMade);
  else
    m_hBefore = previous;
  m_hMade = made;
}

// Clearing m_hMade makes a second call do nothing, so the destructor may follow an explicit call.
void CTipGdiDevice::RestoreFont() {
  if (!m_hMade) return;
  SelectObject(m_dc, m_hBefore);
  DeleteObject(m_hMade);
  m_hMade = NULL;
}

void CTipGdiDevice::GetMetrics(int32_t* height, int32_t* averageWidth) {
  TEXTMETRICA tm;
  if (!GetTextMetricsA(m_dc, &tm)) {
    *height = *averageWidth = 0;
    return;
  }
  *height = tm.tmHeight;
  *averageWidth = tm.tmAveCharWidth;
}

TIP_SIZE_WH CTipGdiDevice::TextExtent(const char* text, int32_t length) {
  SIZE s = {0, 0};
  GetTextExtentPoint32A(m_dc, text, length, &s);
  return TIP_SIZE_WH{s.cx, s.cy};
}

void CTipGdiDevice::WriteText(int32_t x, int32_t y, const char* text, int32_t length) {
  TextOutA(m_dc, x, y, text, length);
}

// The leading :: is needed, as the bare name would find this method. DrawRuleLine reads this
// colour back, so rules follow the text colour.
void CTipGdiDevice::SetTextColor(COLOR_REF colour) { ::SetTextColor(m_dc, colour); }

void CTipGdiDevice::SetBkColor(COLOR_REF colour) { ::SetBkColor(m_dc, colour); }

void CTipGdiDevice::SetBkOpaque(bool opaque) { ::SetBkMode(m_dc, opaque ? OPAQUE : TRANSPARENT); }

void CTipGdiDevice::RuleLine(int32_t x1, int32_t x2, int32_t y) { DrawRuleLine(m_dc, x1, x2, y); }

TIP_SIZE_WH CTipGdiDevice::ResIcon(bool measure, int32_t x, int32_t y, int32_t lineHeight, uint32_t id, int32_t cx,
                                   int32_t cy) {
  const SIZE s = DrawResIcon(m_dc, x, y, lineHeight, id, cx, cy, measure);
  return TIP_SIZE_WH{s.cx, s.cy};
}

TIP_SIZE_WH CTipGdiDevice::ResBitmap(bool measure, int32_t x, int32_t y, int32_t lineHeight, uint32_t id,
                                     bool masked, COLOR_REF mask, int32_t cx, int32_t cy) {
  const SIZE s = DrawResBitmap(m_dc, x, y, lineHeight, id, masked, mask, cx, cy, measure);
  return TIP_SIZE_WH{s.cx, s.cy};
}

// An index above the int range, such as 0xFFFFFFFF, turns into a negative number here and is
// refused by the helper's range check.
TIP_SIZE_WH CTipGdiDevice::ImageListImage(bool measure, int32_t x, int32_t y, uint32_t index) {
  const SIZE s = DrawImageListImage(m_dc, x, y, m_cellWidth, m_cellHeight, m_list, static_cast<int>(index), measure);
  return TIP_SIZE_WH{s.cx, s.cy};
}
