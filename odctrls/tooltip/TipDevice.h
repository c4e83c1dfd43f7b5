// The mark-up engine's device over a GDI device context, and the image and
// rule helpers of the tags "icon", "bmp", "img" and "ilst" and "hr". Icons
// and bitmaps are resources of the library's resource module: the skin's
// when one is loaded, otherwise the program's own.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "odctrls/tooltip/TipMarkup.h"

// The module the tags' resources come from.
HINSTANCE TipResourceModule();

// Each helper returns the size it takes; measuring draws nothing. An image
// that cannot be loaded is 0 x 0.
SIZE DrawResIcon(HDC dc, int x, int y, int lineHeight, UINT id, int cx, int cy, BOOL measuring);
SIZE DrawResBitmap(HDC dc, int x, int y, int lineHeight, UINT id, BOOL masked, COLORREF mask, int cx, int cy,
                   BOOL measuring);
SIZE DrawImageListImage(HDC dc, int x, int y, int cellWidth, int cellHeight, HIMAGELIST list, int index,
                        BOOL measuring);
// A one-pixel line in the context's text colour.
void DrawRuleLine(HDC dc, int x1, int x2, int y);

class CTipGdiDevice : public IMarkupDevice {
 public:
  // font: the tooltip's font, which the style tags vary.
  CTipGdiDevice(HDC dc, const LOGFONTA& font, HIMAGELIST list, int cellWidth, int cellHeight);
  ~CTipGdiDevice() override;

  void UseFont(const MARKUP_FONT& font) override;
  void RestoreFont() override;
  void GetMetrics(int32_t* height, int32_t* averageWidth) override;
  TIP_SIZE_WH TextExtent(const char* text, int32_t length) override;
  void WriteText(int32_t x, int32_t y, const char* text, int32_t length) override;
  void SetTextColor(COLOR_REF colour) override;
  void SetBkColor(COLOR_REF colour) override;
  void SetBkOpaque(bool opaque) override;
  void RuleLine(int32_t x1, int32_t x2, int32_t y) override;
  TIP_SIZE_WH ResIcon(bool measure, int32_t x, int32_t y, int32_t lineHeight, uint32_t id, int32_t cx,
                      int32_t cy) override;
  TIP_SIZE_WH ResBitmap(bool measure, int32_t x, int32_t y, int32_t lineHeight, uint32_t id, bool masked,
                        COLOR_REF mask, int32_t cx, int32_t cy) override;
  TIP_SIZE_WH ImageListImage(bool measure, int32_t x, int32_t y, uint32_t index) override;

 private:
  HDC m_dc;
  LOGFONTA m_font;
  HFONT m_hMade;
  HGDIOBJ m_hBefore;
  HIMAGELIST m_list;
  int m_cellWidth, m_cellHeight;
};
