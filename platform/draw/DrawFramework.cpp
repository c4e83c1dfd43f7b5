// The class-library forms of the drawing helpers (device contexts, windows
// and fonts as wrapper objects).
#include "framework/afxwin.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/ODSurface.h"
#include "platform/draw/QMNoticeBubble.h"

// The HDC argument selects the handle overload, so this forwards once and does not call itself.
uint32_t CODImageStrip::DrawCell(CDC* dc, int cell, int x, int y, uint32_t flags) {
  return DrawCell(dc->GetSafeHdc(), cell, x, y, flags);
}

BOOL QMDrawBitmapPart(CDC* dc, HBITMAP bitmap, int x, int y, int sx, int sy, int width, int height) {
  return QMDrawBitmapPart(dc->GetSafeHdc(), bitmap, x, y, sx, sy, width, height);
}

// The destination size comes before the source offset here, while QMDrawBitmapPart takes sx and sy
// first; all are plain ints, so a swap would compile silently.
BOOL QMDrawBitmapTiled(CDC* dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy,
                       int sw, int sh) {
  return QMDrawBitmapTiled(dc->GetSafeHdc(), bitmap, x, y, width, height, sx, sy, sw, sh);
}

void DrawSkinBitmap(CDC* dc, const RECT* dest, HBITMAP bitmap, int mode, const RECT* source) {
  DrawSkinBitmap(dc->GetSafeHdc(), dest, bitmap, mode, source);
}

// GetSafeHandle returns an untyped HGDIOBJ, hence the cast to HFONT. The handle still belongs to
// the CFont object.
BOOL CQMNoticeBubble::Init(const char* text, CWnd* host, int topPercent, int startPercent,
                           int centreX, int lifeMs, CFont* font, COLORREF textColour,
                           COLORREF outlineColour) {
  return Init(text, host->GetSafeHwnd(), topPercent, startPercent, centreX, lifeMs,
              static_cast<HFONT>(font->GetSafeHandle()), textColour, outlineColour);
}
