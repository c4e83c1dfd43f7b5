// Device contexts, GDI objects and menus.
#include "framework/afximpl.h"

namespace {
// Gives a handle made for a wrapper to it. A wrapper that already holds one
// keeps it and the new handle is freed, so a second Create answers FALSE
// without leaking what it made.
BOOL Adopt(CGdiObject* p, HGDIOBJ h) {
  // Attach refuses a null handle as well as an occupied wrapper, so a failed create call ends here
  // as FALSE with nothing to free. The overloads differ in how they free: GDI objects, device
  // contexts and menus each have their own call.
  if (p->Attach(h)) return TRUE;
  if (h) ::DeleteObject(h);
  return FALSE;
}
BOOL Adopt(CDC* p, HDC h) {
  if (p->Attach(h)) return TRUE;
  if (h) ::DeleteDC(h);
  return FALSE;
}
BOOL Adopt(CMenu* p, HMENU h) {
  if (p->Attach(h)) return TRUE;
  if (h) ::DestroyMenu(h);
  return FALSE;
}
}  // namespace

// ----------------------------------------------------------------- CGdiObject

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

// Finds the wrapper that Attach registered for the handle. A handle without one is served by a
// temporary that belongs to the map and goes with DeleteTempMap, so such a pointer must not be
// kept.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return AfxGdiMap::Get().FromHandle(hObject); }
void CGdiObject::DeleteTempMap() { AfxGdiMap::Get().DeleteTemp(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  // An occupied wrapper is refused, because overwriting m_hObject would lose the handle it owns.
  if (!hObject || m_hObject) return FALSE;
  m_hObject = hObject;
  AfxGdiMap::Get().SetPermanent(hObject, this);
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  // A map entry left behind would lead FromHandle to a wrapper that no longer holds the handle.
  if (h) AfxGdiMap::Get().RemoveHandle(h, this);
  m_hObject = NULL;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach runs first, so the map and m_hObject are already clear when the handle dies; the system
  // may give the same value to a new object. The destructor comes through here too, so whatever is
  // still attached is freed with the wrapper.
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }

// Plain Attach instead of Adopt: a stock object belongs to the system, so a refused one must not
// be deleted.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  // A constructor has no result to answer, so failure is thrown here and in the brush
  // constructors; the Create methods answer FALSE instead.
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Adopt(this, ::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Adopt(this, ::CreatePenIndirect(lpLogPen)); }

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap) {
  if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Adopt(this, ::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Adopt(this, ::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  // Deleting the brush later does not delete the bitmap, which stays with the caller.
  return Adopt(this, ::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Adopt(this, ::CreateBrushIndirect(lpLogBrush)); }
// The brush belongs to the system, so as with stock objects a refused attach frees nothing.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Adopt(this, ::CreateFontIndirectA(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
  return Adopt(this, ::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                              nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}
BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
  LOGFONTA lf;
  // Zero fields leave the choice to the font mapper, so just the character set, face and height
  // are fixed here.
  ZeroMemory(&lf, sizeof(lf));
  lf.lfCharSet = DEFAULT_CHARSET;
  // Copies at most 31 characters plus the null; a longer face name is cut.
  if (lpszFaceName) lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
  HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(NULL);
  // nPointSize is in tenths of a point and an inch has 72 points, hence 720. At 96 dots per inch,
  // 120 (12 points) gives 96 * 120 / 720 = 16 pixels.
  POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), nPointSize, 720)};
  // The height is needed in logical units. Converting the origin as well and subtracting it
  // removes any window or viewport offset and leaves the scale alone.
  POINT org = {0, 0};
  ::DPtoLP(hDC, &pt, 1);
  ::DPtoLP(hDC, &org, 1);
  // A negative height asks for the character height without internal leading, which is what a
  // point size measures. In MM_TEXT the 16 pixels become -16.
  lf.lfHeight = -abs((int)(pt.y - org.y));
  // Releases the screen context borrowed above; a context passed by the caller is left alone.
  if (!pDC) ::ReleaseDC(NULL, hDC);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_BITMAP);
  return Adopt(this, ::LoadBitmapA(hInst, lpszResourceName));
}
// With a NULL instance LoadBitmap looks among the system's predefined bitmaps.
BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) { return Adopt(this, ::LoadBitmapA(NULL, MAKEINTRESOURCEA(nIDBitmap))); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Adopt(this, ::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) { return Adopt(this, ::CreateBitmapIndirect(lpBitmap)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  // The bitmap takes its colour format from pDC. A fresh memory context would give a monochrome
  // one, so pass a window or screen context when colour is wanted.
  return Adopt(this, ::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  // Makes the same kind of bitmap as CreateCompatibleBitmap; nothing about it is discardable.
  return Adopt(this, ::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight) {
  // The dimension is a note kept with the bitmap in tenths of a millimetre and does not change its
  // pixel size. The previous value is answered, or 0 by 0 if the call fails.
  SIZE old = {0, 0};
  ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &old);
  return old;
}
CSize CBitmap::GetBitmapDimension() const {
  SIZE size = {0, 0};
  ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
  return size;
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Adopt(this, ::CreatePalette(lpLogPalette)); }
BOOL CPalette::CreateHalftonePalette(CDC* pDC) { return Adopt(this, ::CreateHalftonePalette(pDC->GetSafeHdc())); }
int CPalette::GetEntryCount() {
  WORD n = 0;
  // For a palette, GetObject writes the number of entries as a single WORD.
  return ::GetObjectA(m_hObject, sizeof(WORD), &n) ? n : 0;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
  return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
  return ::SetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
void CPalette::AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
  ::AnimatePalette((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
  return ::GetNearestPaletteIndex((HPALETTE)m_hObject, crColor);
}
BOOL CPalette::ResizePalette(UINT nNumEntries) { return ::ResizePalette((HPALETTE)m_hObject, nNumEntries); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Adopt(this, ::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Adopt(this, ::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Adopt(this, ::CreateEllipticRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) { return Adopt(this, ::CreateEllipticRgnIndirect(lpRect)); }
BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) {
  return Adopt(this, ::CreatePolygonRgn(lpPoints, nCount, nMode));
}
BOOL CRgn::CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode) {
  // The polygons lie back to back in lpPoints: with counts 3 and 4, the first uses points 0 to 2
  // and the second points 3 to 6.
  return Adopt(this, ::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
  return Adopt(this, ::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
// The path in pDC must already be closed, and converting it removes it from the device context.
BOOL CRgn::CreateFromPath(CDC* pDC) { return Adopt(this, ::PathToRegion(pDC->GetSafeHdc())); }
BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData) {
  // nCount is the size of pRgnData in bytes, not a number of rectangles. A NULL lpXForm applies no
  // transformation.
  return Adopt(this, ::ExtCreateRegion(lpXForm, (DWORD)nCount, pRgnData));
}
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
  // Replaces the contents of this region and creates nothing, so the wrapper must already hold a
  // region. The answer is the kind of region that resulted, or ERROR (0).
  return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->GetSafeHandle(), (HRGN)pRgn2->GetSafeHandle(), nCombineMode);
}
int CRgn::CopyRgn(CRgn* pRgnSrc) {
  // RGN_COPY uses the first source alone, hence the NULL second one. This region must already
  // exist here too.
  return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->GetSafeHandle(), NULL, RGN_COPY);
}
BOOL CRgn::EqualRgn(CRgn* pRgn) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->GetSafeHandle()); }
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT r) { ::SetRectRgn((HRGN)m_hObject, r->left, r->top, r->right, r->bottom); }
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
  // With a NULL buffer the answer is the number of bytes needed, so callers can ask for the size
  // first and the data second.
  return (int)::GetRegionData((HRGN)m_hObject, (DWORD)nCount, lpRgnData);
}

// ------------------------------------------------------------------------ CDC

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
  // Deletes a device context that is still attached. CPaintDC, CClientDC and CWindowDC empty the
  // wrapper in their own destructors, which run before this one, because their contexts must be
  // released and not deleted.
  if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hDC) { return AfxDCMap::Get().FromHandle(hDC); }
void CDC::DeleteTempMap() { AfxDCMap::Get().DeleteTemp(); }

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

BOOL CDC::Attach(HDC hDC) {
  if (!hDC || m_hDC) return FALSE;
  // Both handles start out as the same context. Drawing goes to m_hDC, while GetTextExtent and
  // CreatePointFont measure with m_hAttribDC.
  m_hDC = m_hAttribDC = hDC;
  AfxDCMap::Get().SetPermanent(hDC, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) AfxDCMap::Get().RemoveHandle(h, this);
  m_hDC = m_hAttribDC = NULL;
  return h;
}

// A new memory context holds a 1 by 1 monochrome bitmap, so a real bitmap has to be selected
// before drawing into it.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Adopt(this, ::CreateCompatibleDC(pDC->GetSafeHdc())); }

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  return Adopt(this, ::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEA*)lpInitData));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // The wrapper lets go before the handle dies, as in CGdiObject::DeleteObject.
  return ::DeleteDC(Detach());
}

// Answers the object that was selected before. Callers should select it back before deleting their
// own, as GDI objects must not be deleted while selected. The pointer comes from FromHandle and
// may be a temporary.
CPen* CDC::SelectObject(CPen* pPen) { return (CPen*)CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->GetSafeHandle())); }
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return (CBrush*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->GetSafeHandle()));
}
CFont* CDC::SelectObject(CFont* pFont) {
  return (CFont*)CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->GetSafeHandle()));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return (CBitmap*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->GetSafeHandle()));
}
// For a region, GDI answers its complexity and not a previous object, so there is nothing to wrap.
// GDI selects a copy, so pRgn can be changed or deleted afterwards.
int CDC::SelectObject(CRgn* pRgn) { return (int)(INT_PTR)::SelectObject(m_hDC, pRgn->GetSafeHandle()); }
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return (CPalette*)CGdiObject::FromHandle(
      ::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

namespace {
// Calls a GDI function that reports a point or size through its last
// parameter, and answers that point or size.
template <class R, class F, class... A>
R Reported(F f, HDC hDC, A... args) {
  // The zeros matter because f's own result is dropped: a failed call answers 0 by 0, which looks
  // the same as a real zero size.
  R out;
  out.cx = 0;
  out.cy = 0;
  f(hDC, args..., &out);
  return out;
}
template <class F, class... A>
CPoint ReportedPoint(F f, HDC hDC, A... args) {
  POINT out = {0, 0};
  f(hDC, args..., &out);
  return out;
}
}  // namespace

CPoint CDC::SetBrushOrg(int x, int y) { return ReportedPoint(::SetBrushOrgEx, m_hDC, x, y); }
// As with the other Set and Offset calls here, the answer is the value from before the change. If
// the origin was (10, 20), SetViewportOrg(0, 0) answers (10, 20), which can be passed back later
// to restore it.
CPoint CDC::SetViewportOrg(int x, int y) { return ReportedPoint(::SetViewportOrgEx, m_hDC, x, y); }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  return ReportedPoint(::OffsetViewportOrgEx, m_hDC, nWidth, nHeight);
}
CPoint CDC::GetViewportOrg() const { return ReportedPoint(::GetViewportOrgEx, m_hDC); }
CPoint CDC::SetWindowOrg(int x, int y) { return ReportedPoint(::SetWindowOrgEx, m_hDC, x, y); }
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  return ReportedPoint(::OffsetWindowOrgEx, m_hDC, nWidth, nHeight);
}
CPoint CDC::GetWindowOrg() const { return ReportedPoint(::GetWindowOrgEx, m_hDC); }
// Extents take effect in the MM_ISOTROPIC and MM_ANISOTROPIC mapping modes; in the others GDI
// ignores the call.
CSize CDC::SetViewportExt(int cx, int cy) { return Reported<CSize>(::SetViewportExtEx, m_hDC, cx, cy); }
CSize CDC::GetViewportExt() const { return Reported<CSize>(::GetViewportExtEx, m_hDC); }
CSize CDC::SetWindowExt(int cx, int cy) { return Reported<CSize>(::SetWindowExtEx, m_hDC, cx, cy); }
CSize CDC::GetWindowExt() const { return Reported<CSize>(::GetWindowExtEx, m_hDC); }

int CDC::ExcludeUpdateRgn(CWnd* pWnd) { return ::ExcludeUpdateRgn(m_hDC, pWnd->GetSafeHwnd()); }

CPoint CDC::GetCurrentPosition() const { return ReportedPoint(::GetCurrentPositionEx, m_hDC); }
CPoint CDC::MoveTo(int x, int y) { return ReportedPoint(::MoveToEx, m_hDC, x, y); }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  // Draws no text, but ETO_OPAQUE paints the rectangle in the background colour, so no brush has
  // to be made. The old colour is put back so that later text output is not affected.
  COLORREF old = ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
  ::SetBkColor(m_hDC, old);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // Negative sizes pass through and give right below left or bottom below top, which Draw3dRect
  // relies on.
  RECT r = {x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left edges stop one pixel short, leaving the top-right and bottom-left corners to
  // the second colour. With x 10 and cx 20 the top edge covers columns 10 to 28.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // A width of -1 reaches back from the outer edge: x 10 and cx 20 give left 30 and right 29,
  // which is column 29, the last one inside. The bottom edge does the same with its height.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  // The handle travels as the data argument, and DST_BITMAP tells DrawState how to read it.
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, (HBITMAP)pBitmap->GetSafeHandle(), nFlags, (HBRUSH)pBrush->GetSafeHandle());
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  // The type is OR-ed in, so nFlags should bring DSS_ bits alone: DST_TEXT (1) from the caller
  // joined with DST_PREFIXTEXT (2) would read as DST_ICON (3). An nTextLen of 0 means the string
  // is null-terminated and gets measured.
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                      nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  // Source and destination widths of opposite sign mirror the image left to right, and heights of
  // opposite sign turn it upside down.
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
  return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  // With DT_CALCRECT in nFormat nothing is drawn and lpRect is changed to fit the text, so it can
  // be an output too.
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  // Measures with the font selected into the attribute context, as a single line; the size stays 0
  // by 0 if the call fails.
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return size;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  // EndPaint needs the structure that BeginPaint fills, so it is kept as a member for the life of
  // the object. Create this object just while handling WM_PAINT.
  ZeroMemory(&m_ps, sizeof(m_ps));
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already given the context back. Detach empties the wrapper so that ~CDC, which
  // runs next, does not delete it.
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  // With a NULL window handle GetDC answers a context for the whole screen.
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}
// Detach yields the handle and empties the wrapper in one step, so ReleaseDC gets its argument and
// ~CDC finds nothing to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  // Covers the whole window with title bar and borders, and its origin is the window's top-left
  // corner, not the client area's.
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

// ---------------------------------------------------------------------- CMenu

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) { return AfxMenuMap::Get().FromHandle(hMenu); }
void CMenu::DeleteTempMap() { AfxMenuMap::Get().DeleteTemp(); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu) return FALSE;
  m_hMenu = hMenu;
  AfxMenuMap::Get().SetPermanent(hMenu, this);
  return TRUE;
}

// Needed when something else takes the menu over, such as a window it is set on; otherwise the
// destructor destroys a menu still in use.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) AfxMenuMap::Get().RemoveHandle(h, this);
  m_hMenu = NULL;
  return h;
}

BOOL CMenu::CreateMenu() { return Adopt(this, ::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Adopt(this, ::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_MENU);
  return Adopt(this, ::LoadMenuA(hInst, lpszResourceName));
}
BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Adopt(this, ::LoadMenuIndirectA(lpMenuTemplate)); }
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Submenus are destroyed along with their parent, so their handles are dead after this as well.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // Without a buffer the call answers the text length, not counting the null. 0 covers both a
  // missing item and one without text, so callers cannot tell them apart.
  int len = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
  if (len <= 0) {
    rString.Empty();
    return 0;
  }
  char* buf = rString.GetBuffer(len);
  // The size passed includes the null: "Open" has len 4 and needs 5 bytes.
  int got = ::GetMenuStringA(m_hMenu, nIDItem, buf, len + 1, nFlags);
  rString.ReleaseBuffer(got < 0 ? 0 : (got > len ? len : got));
  return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  // With TPM_RETURNCMD in nFlags the BOOL carries the chosen command's identifier, or 0 for no
  // choice, so it must not be compared with TRUE. The system ignores lpRect.
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
