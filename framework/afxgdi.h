// Device contexts and GDI objects. A wrapper owns the handle it created or
// attached and frees it when destroyed (Detach first to keep the handle).
// FromHandle answers the wrapper attached to a handle, or a temporary one
// that lives until the thread's next idle time (AfxDeleteTempMaps).
#pragma once

#include "framework/afxgeom.h"
#include "framework/afxobj.h"
#include "framework/afxport.h"
#include "framework/afxstr.h"

// Wraps GDI objects, device contexts and menus in C++ classes whose inline members mostly hand the
// stored handle to the Win32 function of the same name. A default-constructed wrapper is empty,
// with a NULL handle, until a create, load or attach step supplies one; the window DC classes take
// their window in the constructor instead. Drawing follows a fixed order: create an object, select
// it into a CDC, draw, select the former object back, and only then let the new object go. Most
// state lives in Windows rather than in the wrappers, so two wrappers on one handle see each
// other's changes.
class CWnd;

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject() : m_hObject(NULL) {}
  ~CGdiObject() override;

  // NULL means that no object is held. Assigning to it directly bypasses Attach and Detach, so the
  // handle that was there would no longer be known to this wrapper.
  HGDIOBJ m_hObject;
  operator HGDIOBJ() const { return this ? m_hObject : NULL; }
  HGDIOBJ GetSafeHandle() const { return this ? m_hObject : NULL; }

  // The lookup shared by all the typed wrappers: each derived FromHandle calls this one and merely
  // casts the pointer. Nothing there checks the kind of the handle, so the caller must pass one
  // that matches the class.
  static CGdiObject* FromHandle(HGDIOBJ hObject);
  static void DeleteTempMap();
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  // GDI objects must not be deleted while selected into a device context. Select the previous
  // object back first, which also applies before a wrapper that owns its handle is destroyed.
  BOOL DeleteObject();
  // nCount is the size in bytes of the structure at lpObject; the typed helpers such as GetLogPen
  // and GetBitmap pass the sizeof of theirs.
  int GetObject(int nCount, LPVOID lpObject) const;
  // The :: is required: inside the class the plain name finds this member first and hides the
  // Win32 function. The same holds for the other forwarding members below.
  UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
  BOOL CreateStockObject(int nIndex);
  // Matters for palettes: it makes the next RealizePalette map the logical palette afresh, as if
  // it had not been realized before.
  BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() {}
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  static CPen* FromHandle(HPEN hPen) { return (CPen*)CGdiObject::FromHandle(hPen); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
  // HGDIOBJ is a void pointer, which C++ does not convert implicitly to a typed handle. The
  // inherited operator is therefore not enough where an HPEN is expected, and each derived class
  // adds its own.
  operator HPEN() const { return (HPEN)(this ? m_hObject : NULL); }
};

// CBrush takes CBitmap pointers before the class is defined, and a declaration is enough for that.
class CBitmap;

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() {}
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);
  explicit CBrush(CBitmap* pBitmap);
  static CBrush* FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreateSysColorBrush(int nIndex);
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
  operator HBRUSH() const { return (HBRUSH)(this ? m_hObject : NULL); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  static CFont* FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
  // nPointSize in tenths of a point, for the screen (or pDC) resolution.
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, class CDC* pDC = NULL);
  int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
  operator HFONT() const { return (HFONT)(this ? m_hObject : NULL); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  static CBitmap* FromHandle(HBITMAP hBitmap) { return (CBitmap*)CGdiObject::FromHandle(hBitmap); }
  // From the resource module first, then the program.
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
  BOOL LoadOEMBitmap(UINT nIDBitmap);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  // Writing "class CDC" in the parameter introduces the name at namespace scope, so these classes
  // can refer to CDC although it is defined further down.
  BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(class CDC* pDC, int nWidth, int nHeight);
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  // dwCount is in bytes, not pixels. Rows of these bits are padded to 16 bits: 5 pixels at 24 bits
  // take 15 bytes and occupy 16, so three rows need 48 bytes. GetBitmapBits uses the same layout.
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) { return ::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const { return ::GetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
  CSize SetBitmapDimension(int nWidth, int nHeight);
  CSize GetBitmapDimension() const;
  operator HBITMAP() const { return (HBITMAP)(this ? m_hObject : NULL); }
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)
 public:
  static CPalette* FromHandle(HPALETTE hPalette) { return (CPalette*)CGdiObject::FromHandle(hPalette); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
  BOOL CreateHalftonePalette(class CDC* pDC);
  int GetEntryCount();
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
  void AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
  UINT GetNearestPaletteIndex(COLORREF crColor) const;
  BOOL ResizePalette(UINT nNumEntries);
  operator HPALETTE() const { return (HPALETTE)(this ? m_hObject : NULL); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  static CRgn* FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
  operator HRGN() const { return (HRGN)(this ? m_hObject : NULL); }

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
  BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
  BOOL CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode);
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL CreateFromPath(class CDC* pDC);
  BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData);

  // Region arithmetic into this region, which must already exist.
  int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
  // As with CombineRgn, the result goes into the region already held here, so create this one
  // first, for instance as an empty rectangle.
  int CopyRgn(CRgn* pRgnSrc);
  BOOL EqualRgn(CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const;
  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const;
};

// Several members are virtual so that a derived DC can intercept output, colours, mapping or
// clipping. The POINT and CString overloads of such members call the virtual form, so one override
// serves both. In C++ an override also hides the other overloads of its name, so a derived class
// needs a using-declaration to keep them callable on itself.
class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}
  ~CDC() override;

  HDC m_hDC;        // output
  // The inline members below, queries included, all work on m_hDC. Storing a different DC here
  // would not change what GetDeviceCaps, GetMapMode or GetTextMetrics answer.
  HDC m_hAttribDC;  // queries (the same DC here)
  operator HDC() const { return this ? m_hDC : NULL; }
  HDC GetSafeHdc() const { return this ? m_hDC : NULL; }
  CWnd* GetWindow() const;

  static CDC* FromHandle(HDC hDC);
  static void DeleteTempMap();
  BOOL Attach(HDC hDC);
  virtual HDC Detach();
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
  BOOL DeleteDC();
  BOOL IsPrinting() const { return m_bPrinting; }

  // Answers the number of the saved state, or 0 on failure. Keep it for RestoreDC, because saves
  // nest.
  virtual int SaveDC() { return ::SaveDC(m_hDC); }
  // A positive number names a saved state and a negative one counts back, -1 being the latest.
  // States saved later are dropped too: after saves 1 and 2, RestoreDC(1) leaves neither on the
  // stack.
  virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

  // Selection answers the object selected before (a temporary wrapper).
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  virtual CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  // Answers an int because Win32 reports the complexity of a selected region instead of a former
  // object. GDI works with a copy of the region, so there is nothing to select back.
  int SelectObject(CRgn* pRgn);
  CGdiObject* SelectObject(CGdiObject* pObject);
  HGDIOBJ SelectObject(HGDIOBJ hObject);
  virtual CGdiObject* SelectStockObject(int nIndex);
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  // Call it after SelectPalette: selecting a palette alone does not map its entries to the system
  // palette.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
  CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
  CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

  // Attributes.
  virtual COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  // This setter and its neighbours answer the previous value, which is what a caller needs to put
  // the DC back as it was found.
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  virtual COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  // After switching to HALFTONE, Win32 requires the brush origin to be set again with SetBrushOrg;
  // otherwise brush patterns can be misaligned.
  int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  // With TA_UPDATECP set, text output starts at the current position and ignores the x and y
  // passed to it, then moves that position along.
  UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
  int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

  // Mapping.
  virtual int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  virtual CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CPoint GetViewportOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint OffsetWindowOrg(int nWidth, int nHeight);
  CPoint GetWindowOrg() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CSize GetViewportExt() const;
  // Extents take effect only in MM_ISOTROPIC and MM_ANISOTROPIC, and in the former the window
  // extent must be set before the viewport extent. They form a ratio: with both origins at 0, a
  // window extent of 1000 and a viewport extent of 200, logical x 500 lands on device x 500 * 200
  // / 1000 = 100.
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  CSize GetWindowExt() const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
  // A RECT is four LONGs laid out like two POINTs, so it is converted as (left, top) and (right,
  // bottom). If the mapping flips an axis, top can come out greater than bottom, and the rectangle
  // then needs normalizing before use.
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, (LPPOINT)lpRect, 2); }
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, (LPPOINT)lpRect, 2); }

  // Clipping.
  virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  // The region is read in device units, unlike the rectangles of ExcludeClipRect and
  // IntersectClipRect, which are logical. GDI copies it, so pRgn may be deleted or changed
  // afterwards. The answer is the type of the new clip region, or ERROR.
  int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
  // nMode combines the region with the current clip region: RGN_AND narrows the clip and RGN_COPY
  // replaces it, as the one-argument form does.
  int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), nMode); }
  int ExtSelectClipRgn(CRgn* pRgn, int nMode) { return SelectClipRgn(pRgn, nMode); }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
  int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
  int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
  int ExcludeUpdateRgn(CWnd* pWnd);
  virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
  virtual BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
  // Consumes the path of the DC, so BeginPath and EndPath must have completed one beforehand.
  BOOL SelectClipPath(int nMode) { return ::SelectClipPath(m_hDC, nMode); }

  // Lines and shapes.
  CPoint GetCurrentPosition() const;
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // Draws from the current position up to, but not including, the end point, then makes that point
  // the current position. Connected calls therefore do not paint the shared point twice.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // Neither uses nor moves the current position, and leaves the figure open; Polygon joins the
  // last point to the first.
  BOOL Polyline(LPPOINT lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  BOOL Polygon(LPPOINT lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  // The second corner lies outside the shape: with MM_TEXT and a one-pixel pen, (0, 0, 10, 10)
  // covers pixels 0 to 9 each way. The current pen draws the outline and the current brush fills
  // the inside.
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
  BOOL RoundRect(LPCRECT r, POINT point) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, point.x, point.y); }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  // Uses only the brush given here, not the pen or brush selected in the DC, and leaves out the
  // right and bottom edges.
  void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
  void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  // A rectangle of one colour; the background colour is left as it was.
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // Drawn by XOR, so a second call with the same rectangle erases it. Calls must be paired, with
  // nothing painted over the frame in between.
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  // The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the edge.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
  // The bitmap and icon forms differ only in handle type. They need the strict handle types of the
  // Windows headers: if both handles were void pointers, the two declarations would clash.
  BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = NULL);
  BOOL DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush = NULL);
  BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = NULL);
  BOOL DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
                 HBRUSH hBrush = NULL);
  // Here the region is taken in logical units, whereas SelectClipRgn reads it in device units.
  // Under a mapping mode other than MM_TEXT, one CRgn therefore covers different areas in the two
  // calls.
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle()); }
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle(), nWidth, nHeight);
  }
  BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
  BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }

  // Pixels and blocks.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  // Outside the clipping region the answer is CLR_INVALID, not a colour.
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
  // Answers only success or failure. SetPixel must also report the colour actually painted, which
  // can differ from the one asked for on a device with few colours.
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop);

  // Text.
  virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
  BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                          LPINT lpDxWidths);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ExtTextOut(x, y, nOptions, lpRect, str, str.GetLength(), lpDxWidths);
  }
  virtual int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  // With DT_CALCRECT in nFormat, Windows draws nothing and resizes the rectangle to fit the text,
  // which is why lpRect is writable.
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return DrawText(str, str.GetLength(), lpRect, nFormat); }
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
  COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hDC, crColor); }
  CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
  // Gives the same size as GetTextExtent, which it calls.
  CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
  CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
  // lpBuffer needs one int for each character, both ends included: 65 to 90 takes 90 - 65 + 1 =
  // 26.
  BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
    return ::GetCharWidth(m_hDC, nFirstChar, nLastChar, lpBuffer);
  }
  int GetTextFace(int nCount, LPSTR lpszFacename) const { return ::GetTextFace(m_hDC, nCount, lpszFacename); }

  // Paths.
  BOOL BeginPath() { return ::BeginPath(m_hDC); }
  // Completes the path opened by BeginPath and selects it into the DC. FillPath, StrokePath,
  // SelectClipPath and the like work only after this call.
  BOOL EndPath() { return ::EndPath(m_hDC); }
  BOOL AbortPath() { return ::AbortPath(m_hDC); }
  BOOL CloseFigure() { return ::CloseFigure(m_hDC); }
  BOOL FillPath() { return ::FillPath(m_hDC); }
  BOOL StrokePath() { return ::StrokePath(m_hDC); }
  // FillPath and StrokePath each discard the path once done, so calling one after the other leaves
  // nothing for the second. This does both in one step.
  BOOL StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }

 protected:
  BOOL m_bPrinting;
};

// The paint DC of a window for one WM_PAINT (BeginPaint ... EndPaint).
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // BeginPaint fills it in; its rcPaint is the area that needs repainting. EndPaint needs the same
  // structure again, so leave it unchanged while the object lives.
  PAINTSTRUCT m_ps;

 protected:
  // EndPaint takes the window as well as the PAINTSTRUCT, so the handle is kept until the
  // destructor.
  HWND m_hWnd;
};

// The client-area DC of a window (GetDC ... ReleaseDC); NULL for the screen.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  // ReleaseDC needs the window together with the DC.
  HWND m_hWnd;
};

// The whole-window DC, frame included (GetWindowDC ... ReleaseDC).
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu() : m_hMenu(NULL) {}
  ~CMenu() override;

  HMENU m_hMenu;
  operator HMENU() const { return this ? m_hMenu : NULL; }
  HMENU GetSafeHmenu() const { return this ? m_hMenu : NULL; }
  static CMenu* FromHandle(HMENU hMenu);
  static void DeleteTempMap();
  BOOL Attach(HMENU hMenu);
  // Needed when a menu passes to a window: Windows destroys a window's menu along with the window,
  // so the wrapper must not still own the handle.
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // From the resource module first, then the program.
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEA(nIDResource)); }
  BOOL LoadMenuIndirect(const void* lpMenuTemplate);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = NULL) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  // MF_BITMAP tells Windows to read the text argument as a bitmap handle, hence the cast; the flag
  // is added here so that callers need not pass it. The menu does not take over the bitmap, which
  // must live as long as the menu uses it.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
    return ::AppendMenuA(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, (LPCSTR)pBmp->GetSafeHandle());
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = NULL) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = NULL) {
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  // Takes the item out but leaves its submenu alive, so the caller must still destroy that or
  // reuse it. DeleteMenu destroys the submenu as well.
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  // Answers the item's former check state, or -1 when there is no such item. As a UINT that is
  // 4294967295, so compare with (UINT)-1. EnableMenuItem answers in the same way.
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
  }
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
  // A failure arrives as (UINT)-1, so test for that before using the count as a loop limit.
  UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
  // Answers (UINT)-1 for an item that opens a submenu, since such an item has no command id.
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  // nMaxCount includes the terminating null, so a buffer of 10 holds 9 characters and longer text
  // is cut.
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
  }
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  // The caller must set cbSize and fMask in the structure first; fMask chooses which fields are
  // filled in.
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFOA lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  // The menu does not own these bitmaps and will not free them, so both must outlive their use in
  // the menu.
  BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked) {
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, (HBITMAP)pBmpUnchecked->GetSafeHandle(),
                                (HBITMAP)pBmpChecked->GetSafeHandle());
  }
  // The submenu still belongs to this menu and is destroyed with it, so do not destroy it through
  // the wrapper answered here.
  CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);

  // Does nothing by default, like MeasureItem. A derived class with owner-drawn items overrides
  // both, one to give the size and the other to paint.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};
