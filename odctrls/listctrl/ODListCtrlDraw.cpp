// The list control's looks: skin colours and images, the palette, and the
// painting of the edit band, rows, cells, tree buttons and lines, focus
// rectangles and grids.
#include <algorithm>
#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/DrawFunctions.h"
#include "odctrls/draw/ODMemDC.h"
#include "odctrls/listctrl/ODListCtrl.h"
#include "platform/draw/ODSurface.h"

namespace {

// WinRect and ListRect convert between the GDI rectangle and the list's own type field by field,
// so neither relies on the two having the same layout.
RECT WinRect(const LIST_RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
LIST_RECT ListRect(const RECT& r) { return LIST_RECT{r.left, r.top, r.right, r.bottom}; }

// ExtTextOutA with ETO_OPAQUE and no text paints the rectangle in the background colour, so no
// brush has to be created. The DC gets its former background colour back.
void Fill(HDC dc, const RECT& r, COLORREF c) {
  COLORREF old = ::SetBkColor(dc, c);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, NULL, 0, NULL);
  ::SetBkColor(dc, old);
}

// LineTo leaves out the end point, so the end is given one pixel past the last one wanted: from x
// - 2 to x + 3 sets five pixels, x - 2 to x + 2.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  ::MoveToEx(dc, x1, y1, NULL);
  ::LineTo(dc, x2, y2);
}

// The outline of a rectangle; nothing for PS_NULL or the colour 0xFFFFFFFF.
void DrawRectOutline(HDC dc, const RECT& r, int penStyle, COLORREF color, int width) {
  if (penStyle == PS_NULL || color == 0xFFFFFFFFu) return;
  HPEN pen = ::CreatePen(penStyle, width, color);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  // The hollow brush keeps what is already painted inside the outline. Both old objects go back
  // into the DC before the pen is deleted, because a selected pen must not be deleted.
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

// Travels through LineDDA's LPARAM to DotProc; n counts the points visited so far.
struct DOTS {
  HDC dc;
  COLORREF color;
  int n;
};
void CALLBACK DotProc(int x, int y, LPARAM data) {
  DOTS* d = reinterpret_cast<DOTS*>(data);
  // Even counts are painted and odd ones skipped, so points 0, 2 and 4 of a line get the colour.
  // Setting n back to 0 makes the next line start with a dot.
  if ((d->n++ & 1) == 0) ::SetPixel(d->dc, x, y, d->color);
}

// Gives 0 by 0 for a null handle or when GetObjectA fails; DrawBackground treats such a size as
// having no image.
SIZE BitmapSize(HBITMAP b) {
  BITMAP bm = {};
  if (!b || !::GetObjectA(b, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

// The painter of the page walk: rows, cells and what follows a row.
class CODListCtrl::CPainter : public IListPagePainter {
 public:
  CPainter(CODListCtrl* list, CDC* dc, const RECT& clip) : m_list(list), m_dc(dc), m_clip(clip) {}

  // Passes the row back to DrawRow, which walks it with a new CPainter. The look and old font that
  // Row stores therefore belong to that one row.
  void WalkRow(CListModel*, const LIST_PAGE_STYLE&, const LIST_RECT& rect, const LIST_RECT&, int display,
               bool odd) override {
    m_list->DrawRow(m_dc, WinRect(rect), m_clip, display, odd);
  }
  // Prepares the DC for the row's cells: the look is kept for Cell, and the font replaced here is
  // put back by RowDone, so the two calls must come in pairs.
  void Row(int, int, const LIST_RECT& rect, const LIST_ROW& record, const LIST_ROW_LOOK& look) override {
    m_look = look;
    RECT r = WinRect(rect);
    if (look.fill) {
      Fill(m_dc->m_hDC, r, look.background);
      ::SetBkColor(m_dc->m_hDC, look.background);
    }
    m_oldFont = ::SelectObject(m_dc->m_hDC, m_list->FontFor(record.state));
  }
  // Packs the cell into an ODLVITEM, the one form that both DrawCell's helpers and a
  // custom-drawing parent read. The order matters: background, tree button, contents, then the
  // focus rectangle on top.
  void Cell(const LIST_PAGE_CELL& c, const LIST_ROW& record) override {
    HDC dc = m_dc->m_hDC;
    // The focused cell goes back to the default background, which sets it apart from the fill that
    // Row gave the rest of the row.
    if (c.focused) Fill(dc, WinRect(c.cell), m_look.defaultBackground);
    ::SetTextColor(dc, c.textColor);
    if (!c.button.Empty()) m_list->DrawTreeButton(m_dc, WinRect(c.button), c.expanded);
    char text[CELL_TEXT_MAX + 1];
    ODLVITEM it = {};
    it.mask = ODLVIF_STATE | ODLVIF_PARAM | ODLVIF_BKCOLOR | ODLVIF_INDENT | ODLVIF_EXTRAHEIGHT;
    it.row = c.row;
    it.column = c.column;
    if (c.text) {
      // The text comes with a length, while DrawCellText needs a terminated string, so it is
      // copied, cut at CELL_TEXT_MAX and closed with a zero. The size counts that zero: "abc"
      // gives 4.
      size_t n = std::min(c.textLen, static_cast<size_t>(CELL_TEXT_MAX));
      std::memcpy(text, c.text, n);
      text[n] = 0;
      it.text = text;
      it.textSize = static_cast<int>(n + 1);
      it.mask |= ODLVIF_TEXT;
    }
    it.image = c.fields.image;
    it.overlay = c.fields.overlay;
    it.stateImage = c.fields.stateImage;
    it.textColor = c.fields.textColor;
    // A negative number means the field is not set and leaves its mask bit off; 0 is a valid
    // value, such as the first image.
    if (it.image >= 0) it.mask |= ODLVIF_IMAGE;
    if (it.overlay >= 0) it.mask |= ODLVIF_OVERLAY;
    if (it.stateImage >= 0) it.mask |= ODLVIF_STATEIMAGE;
    if (it.textColor >= 0) it.mask |= ODLVIF_TEXTCOLOR;
    it.state = record.state;
    it.lParam = record.lParam;
    it.bkColor = record.bkColor;
    it.indent = record.indent;
    it.extraHeight = record.extraHeight;
    m_list->DrawCell(m_dc, WinRect(c.inner), &it);
    if (c.focused && m_list->HasFocus() && !m_list->IsEditing()) m_list->DrawFocusRect(m_dc, WinRect(c.cell), true);
  }
  void RowDone(int display, int row, const LIST_RECT& rect, const LIST_ROW& record) override {
    HDC dc = m_dc->m_hDC;
    // Done before the early return below, so that rows with a negative display index give the font
    // back too.
    if (m_oldFont) ::SelectObject(dc, m_oldFont);
    m_oldFont = NULL;
    if (display < 0) return;
    int rowHeight = m_list->RowHeight();
    if (record.extraHeight > 0) {
      ODNMEXTRAPAINT ep = {};
      ep.hdr.hwndFrom = m_list->m_hWnd;
      ep.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_list->m_hWnd));
      ep.hdr.code = static_cast<UINT>(ODLVN_EXTRAPAINT);
      ep.row = row;
      ep.state = record.state;
      ep.dc = dc;
      // The extra area starts below the normal row height. With top 100, row height 18 and bottom
      // 148 the parent is asked to paint from 118 to 148.
      ep.rect = RECT{rect.left, rect.top + rowHeight, rect.right, rect.bottom};
      ep.lParam = static_cast<LPARAM>(record.lParam);
      m_list->NotifyParentRecord(&ep.hdr);
    }
    int left = m_list->RowsArea().left - m_list->HPos();
    if (m_list->ListStyle() & ODLVS_HGRID) Line(dc, left, rect.bottom - 1, rect.right, rect.bottom - 1);
    int focusPos = -1;
    int focus = m_list->GetFocusCell(&focusPos);
    bool cellFocus = (m_list->ListStyle() & ODLVS_CELLFOCUS) && focusPos >= 0;
    // The whole row is outlined only when no single cell carries the focus; in cell focus mode
    // with a valid position, Cell draws the rectangle instead. The outline covers the normal row
    // height, not the extra area.
    if (m_list->HasFocus() && !m_list->IsEditing() && focus == display && !cellFocus) {
      RECT r = {rect.left, rect.top, rect.right, rect.top + rowHeight};
      m_list->DrawFocusRect(m_dc, r, false);
    }
  }

 private:
  CODListCtrl* m_list;
  CDC* m_dc;
  RECT m_clip;
  LIST_ROW_LOOK m_look = {};
  HGDIOBJ m_oldFont = NULL;
};

// ---------------------------------------------------------------- skin

int CODListCtrl::ApplySkinColors() {
  const COLOR_REF values[12] = {ColorBackground, ColorBkSelected, ColorBkSelectedNoFocus, ColorText,
                                ColorTextSelected, ColorTextSelectedNoFocus, ColorGrid, Color3DFace,
                                Color3DLight, Color3DShadow, Color3DHilight, Color3DDarkShadow};
  COLOR_REF* slots[12] = {&m_colors.background, &m_colors.bkSelected, &m_colors.bkSelectedNoFocus,
                          &m_colors.text, &m_colors.textSelected, &m_colors.textSelectedNoFocus,
                          &m_colors.grid, &m_colors.face3d, &m_colors.light3d,
                          &m_colors.shadow3d, &m_colors.hilight3d, &m_colors.darkShadow3d};
  for (int i = 0; i < 12; ++i) {
    *slots[i] = values[i];
    // Clearing the flag gives the slot back to the skin: ApplySkin overwrites only slots whose
    // flag is off, and SetColor turns it on.
    m_colorSet[i] = FALSE;
  }
  m_crTreeLine = RGB(0, 0, 0);
  return 0;
}

void CODListCtrl::SetColor(int index, COLORREF color) {
  if (index < 0 || index >= 12) return;
  // The colours are addressed as an array that begins at background, so the twelve fields of
  // m_colors must stay adjacent, of one type and in index order.
  COLOR_REF* slots = &m_colors.background;
  slots[index] = color;
  m_colorSet[index] = TRUE;
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
}

COLORREF CODListCtrl::GetColor(int index) const {
  if (index < 0 || index >= 12) return 0;
  return (&m_colors.background)[index];
}

// Loads the skin's colours and images again, unlike ApplySkinColors without dropping the colours
// chosen through SetColor.
void CODListCtrl::ApplySkin() {
  const COLOR_REF values[12] = {ColorBackground, ColorBkSelected, ColorBkSelectedNoFocus, ColorText,
                                ColorTextSelected, ColorTextSelectedNoFocus, ColorGrid, Color3DFace,
                                Color3DLight, Color3DShadow, Color3DHilight, Color3DDarkShadow};
  // The values above are matched to the fields by position, so both orders must change together.
  COLOR_REF* slots = &m_colors.background;
  for (int i = 0; i < 12; ++i)
    if (!m_colorSet[i]) slots[i] = values[i];
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
  SetBkImage(ODLoadThemeImage(BkImageID, "QMImage"));
  // The edge bitmaps are copied by SetEdgeImages and the loaded ones deleted because of TRUE,
  // whereas SetBkImage keeps the very handle it is given.
  SetEdgeImages(TRUE, ODLoadThemeImage(TopLeftImageID, "QMImage"), ODLoadThemeImage(LeftImageID, "QMImage"),
                ODLoadThemeImage(TopImageID, "QMImage"));
}

void CODListCtrl::SetCustomColors(const std::vector<COLORREF>& colors) {
  m_custom.assign(colors.begin(), colors.end());
  // The custom colours are the first entries of the palette, so it has to be rebuilt whenever they
  // change.
  BuildPalette();
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CODListCtrl::SetEmptyText(const char* text) {
  // A null pointer becomes the empty string, for which OnDraw shows no message.
  m_emptyText = text ? text : "";
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CODListCtrl::SetTreeLines(BOOL on) {
  m_bTreeLines = on;
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
}

// Replaces the row image strip and returns 1 if one is in place afterwards. An id of 0 or less
// just removes the old strip.
int CODListCtrl::SetImageStrip(int imageId, int count, COLORREF tint) {
  delete m_pStrip;
  m_pStrip = nullptr;
  // The size is cleared before loading, so a failed load does not leave the old strip's cell size
  // behind.
  SetImageSize(0, 0, false);
  if (imageId > 0) {
    m_pStrip = new CODImageStrip;
    if (!LoadImageStrip(imageId, count, tint, m_pStrip)) {
      delete m_pStrip;
      m_pStrip = nullptr;
    } else {
      SetImageSize(m_pStrip->m_nCellWidth, m_pStrip->m_nCellHeight, true);
    }
  }
  ApplyFont(NULL, TRUE);
  return m_pStrip ? 1 : 0;
}

// Works like SetImageStrip but sets no image size. Without a strip, DrawStateImage draws system
// check boxes and radio buttons.
int CODListCtrl::SetStateImageStrip(int imageId, int count, COLORREF tint) {
  delete m_pStateStrip;
  m_pStateStrip = nullptr;
  if (imageId > 0) {
    m_pStateStrip = new CODImageStrip;
    if (!LoadImageStrip(imageId, count, tint, m_pStateStrip)) {
      delete m_pStateStrip;
      m_pStateStrip = nullptr;
    }
  }
  ApplyFont(NULL, TRUE);
  return m_pStateStrip ? 1 : 0;
}

// Takes over the bitmap, which is deleted when the next one is set, so the caller must not delete
// it. The result is that of BuildPalette, or 0 when the image is only removed.
int CODListCtrl::SetBkImage(HBITMAP bitmap) {
  if (m_hBkImage) ::DeleteObject(m_hBkImage);
  m_hBkImage = bitmap;
  m_nBkWidth = m_nBkHeight = 0;
  if (!bitmap) return 0;
  SIZE size = BitmapSize(bitmap);
  m_nBkWidth = size.cx;
  m_nBkHeight = size.cy;
  int r = BuildPalette();
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
  return r;
}

void CODListCtrl::SetEdgeImages(BOOL deleteBitmaps, HBITMAP topLeft, HBITMAP left, HBITMAP top) {
  // The slots are top left, top, left, which is not the order of the parameters. DrawBackground
  // relies on these indexes.
  HBITMAP now[3] = {topLeft, top, left};
  for (int i = 0; i < 3; ++i) {
    HBITMAP old = m_hEdge[i];
    bool stillUsed = false;
    // An old handle that is passed in again must survive this loop, because the copy below is made
    // from it.
    for (int j = 0; j < 3; ++j) stillUsed = stillUsed || now[j] == old;
    if (old && !stillUsed) ::DeleteObject(old);
  }
  for (int i = 0; i < 3; ++i) {
    // The control keeps its own copies; the caller's are deleted with the flag.
    m_hEdge[i] = now[i] ? static_cast<HBITMAP>(::CopyImage(now[i], IMAGE_BITMAP, 0, 0, 0)) : NULL;
    m_edgeSize[i] = BitmapSize(m_hEdge[i]);
  }
  if (deleteBitmaps) {
    for (int i = 0; i < 3; ++i) {
      bool seen = false;
      // One bitmap may serve several edges; it is deleted only at its first place in the array. If
      // top left and left are the same handle, index 2 finds it at index 0 and skips it.
      for (int j = 0; j < i; ++j) seen = seen || now[j] == now[i];
      if (now[i] && !seen) ::DeleteObject(now[i]);
    }
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
}

// Rebuilds the palette from the custom colours and the background image's colour table. The result
// says whether the control wants a palette; FALSE leaves m_hPalette null.
BOOL CODListCtrl::BuildPalette() {
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hPalette = NULL;
  RGBQUAD table[256];
  int imageColors = 0;
  if (m_hBkImage) {
    DIBSECTION ds = {};
    // GetObjectA fills a whole DIBSECTION only for a DIB section, so the size test excludes device
    // bitmaps. Images above 8 bits per pixel are left out because they have no colour table to
    // read.
    if (::GetObjectA(m_hBkImage, sizeof ds, &ds) == sizeof ds && ds.dsBmih.biBitCount <= 8) {
      HDC mem = ::CreateCompatibleDC(NULL);
      HGDIOBJ old = ::SelectObject(mem, m_hBkImage);
      imageColors = static_cast<int>(::GetDIBColorTable(mem, 0, 256, table));
      ::SelectObject(mem, old);
      ::DeleteDC(mem);
    }
  }
  int n = 0;
  LIST_PALETTE kind = ListPaletteKind(static_cast<int>(m_custom.size()), imageColors, &n);
  if (kind == LIST_PALETTE_NONE) return FALSE;
  if (kind == LIST_PALETTE_HALFTONE) {
    HDC screen = ::GetDC(NULL);
    m_hPalette = ::CreateHalftonePalette(screen);
    ::ReleaseDC(NULL, screen);
    return m_hPalette != NULL;
  }
  // LOGPALETTE already holds one entry, so the block has room for n + 1.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(n));
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  int i = 0;
  // Custom colours come first and image colours after them: 10 custom and 16 image colours fill
  // entries 0 to 9 and 10 to 25. Both loops run over their full counts, so n must be at least the
  // sum.
  for (COLOR_REF c : m_custom) lp->palPalEntry[i++] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
  for (int k = 0; k < imageColors; ++k)
    lp->palPalEntry[i++] = PALETTEENTRY{table[k].rgbRed, table[k].rgbGreen, table[k].rgbBlue, 0};
  m_hPalette = ::CreatePalette(lp);
  return TRUE;
}

// ---------------------------------------------------------------- painting

LIST_PAGE_STYLE CODListCtrl::PageStyle() const { return LIST_PAGE_STYLE{m_colors, &m_custom, m_hBkImage != NULL}; }

LRESULT CODListCtrl::OnPaintMsg(WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC hdc = ::BeginPaint(m_hWnd, &ps);
  // BeginPaint and EndPaint run even for a hidden window, since they clear the update region;
  // otherwise WM_PAINT would keep coming.
  if (!::IsWindowVisible(m_hWnd)) {
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  CDC screen;
  screen.Attach(hdc);
  HPALETTE oldPal = NULL;
  // Palettes matter only on devices that report RC_PALETTE; elsewhere oldPal stays null and the
  // later palette steps are skipped.
  if (m_hPalette && (::GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE)) {
    m_bPaletteChanging = TRUE;
    oldPal = ::SelectPalette(hdc, m_hPalette, FALSE);
    ::RealizePalette(hdc);
  }
  // The header is a window of its own that paints itself, so its rectangle is cut out of the clip
  // region before the list draws.
  if (m_header.m_hWnd && ::IsWindowVisible(m_header.m_hWnd)) {
    RECT hr;
    ::GetWindowRect(m_header.m_hWnd, &hr);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&hr.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&hr.right));
    ::ExcludeClipRect(hdc, hr.left, hr.top, hr.right, hr.bottom);
  }
  if (m_bMemDC) {
    CODMemDC mem(&screen);
    if (m_hPalette && oldPal) {
      ::SelectPalette(mem.m_hDC, m_hPalette, FALSE);
      ::RealizePalette(mem.m_hDC);
    }
    OnDraw(&mem);
    // The editor's area is excluded from the screen DC after the drawing but before mem goes out
    // of scope, so what mem still sends to the screen then leaves the editor alone.
    if (m_hEditWnd && ::IsWindow(m_hEditWnd)) {
      RECT er;
      ::GetWindowRect(m_hEditWnd, &er);
      ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&er.left));
      ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&er.right));
      ::ExcludeClipRect(hdc, er.left, er.top, er.right, er.bottom);
    }
  } else {
    OnDraw(&screen);
  }
  if (oldPal) ::SelectPalette(hdc, oldPal, TRUE);
  m_bPaletteChanging = FALSE;
  // The DC belongs to BeginPaint and EndPaint, so the wrapper lets go of it before it is
  // destroyed.
  screen.Detach();
  ::EndPaint(m_hWnd, &ps);
  return 0;
}

// Paints from back to front: background, edit band, rows or the empty text, vertical grid, tree
// lines. SaveDC and RestoreDC bracket it all, so the clip, text mode and colours do not leak out.
void CODListCtrl::OnDraw(CDC* pdc) {
  HDC dc = pdc->m_hDC;
  RECT clip;
  if (::GetClipBox(dc, &clip) == ERROR) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  ::IntersectRect(&clip, &clip, &client);
  int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  int h = HPos();
  DrawBackground(pdc, clip, IsDisabled() ? m_colors.face3d : m_colors.background);
  HPEN grid = ::CreatePen(PS_SOLID, 1, m_colors.grid);
  HGDIOBJ oldPen = ::SelectObject(dc, grid);
  HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
  ::SetBkMode(dc, TRANSPARENT);
  if (ColumnOrderDirty()) {
    // The stretch is taken off while the old column order still holds and put back once the new
    // order is known.
    UnstretchFirstColumn();
    RefreshColumnOrder();
    StretchFirstColumn();
  }
  LIST_PAGE_STYLE style = PageStyle();
  if (ListStyle() & ODLVS_EDITBAND) {
    LIST_RECT band = EditBandArea();
    // The band ends in a raised strip two fixed frame heights thick, light on its left and top and
    // dark on its right and bottom.
    int edge = 2 * ::GetSystemMetrics(SM_CYFIXEDFRAME);
    RECT strip = {band.left, band.bottom - edge, band.right, band.bottom};
    Fill(dc, strip, m_colors.face3d);
    HPEN hi = ::CreatePen(PS_SOLID, 1, m_colors.hilight3d);
    HPEN lo = ::CreatePen(PS_SOLID, 1, m_colors.darkShadow3d);
    HGDIOBJ p = ::SelectObject(dc, hi);
    Line(dc, strip.left, strip.bottom - 1, strip.left, strip.top);
    ::LineTo(dc, strip.right - 1, strip.top);
    ::SelectObject(dc, lo);
    Line(dc, strip.right - 1, strip.top, strip.right - 1, strip.bottom - 1);
    ::LineTo(dc, strip.left - 1, strip.bottom - 1);
    ::SelectObject(dc, p);
    ::DeleteObject(hi);
    ::DeleteObject(lo);
    RECT row = {band.left - h, band.top, band.left - h + std::max(TotalWidth(), band.Width()), band.bottom - edge};
    row.right = band.left - h + TotalWidth();
    DrawRow(pdc, row, clip, LIST_EDITBAND, false);
    int focusPos = -1;
    if (HasFocus() && !IsEditing() && GetFocusCell(&focusPos) == LIST_EDITBAND && focusPos < 0)
      DrawFocusRect(pdc, row, false);
  }
  LIST_RECT rows = RowsArea();
  // With no rows bottom stays at the top of the rows area, so the vertical grid lines below have
  // no length and nothing is drawn.
  int bottom = rows.top;
  if (GetDisplayCount() == 0) {
    if (!m_emptyText.empty()) {
      ::SetTextColor(dc, m_colors.text);
      // The right edge is limited to the client area, so the message is centred in what can be
      // seen even when the columns reach further.
      RECT r = {rows.left, rows.top + 2, std::min<int>(rows.right, client.right), rows.top + 2 + RowHeight()};
      ::DrawTextA(dc, m_emptyText.c_str(), -1, &r, DT_CENTER | DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOPREFIX);
    }
  } else {
    CPainter painter(this, pdc, clip);
    bottom = ListWalkPage(this, style, ListRect(clip), &painter);
    if ((ListStyle() & ODLVS_HGRID) && (ListStyle() & ODLVS_OWNERDRAW)) {
      // For owner-drawn lists the horizontal grid goes on below the last row, once that row is in
      // view. With bottom 200 and row height 20 the lines fall at 219, 239 and so on down to the
      // clip edge.
      int first = VPos(), last = 0;
      GetVisibleRange(false, &first, &last, false);
      if (last >= GetDisplayCount() - 1)
        for (int y = bottom + RowHeight(); y - 1 < clip.bottom; y += RowHeight())
          Line(dc, rows.left - h, y - 1, rows.left - h + TotalWidth(), y - 1);
    }
  }
  if (ListStyle() & ODLVS_VGRID) {
    // x runs along the right edges of the columns. With rows.left 0, a scroll of 10 and widths 50
    // and 80 it becomes 40 and 120, and the lines are drawn at 39 and 119, the last pixel of each
    // column.
    int x = rows.left - h;
    for (int p = 0; p < GetPositionCount() && x < clip.right; ++p) {
      x += GetPositionWidth(p);
      Line(dc, x - 1, rows.top, x - 1, bottom);
    }
  }
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(grid);
  // Drawn after the rows so that their fills do not cover the dots. DotProc uses SetPixel, so no
  // pen is needed here.
  DrawTreeLines(pdc);
  ::RestoreDC(dc, saved);
}

// Draws one row through ListWalkRow and a CPainter of its own. OnDraw calls it directly for the
// edit band, and WalkRow calls it during a page walk.
void CODListCtrl::DrawRow(CDC* dc, const RECT& row, const RECT& clip, int display, bool odd) {
  CPainter painter(this, dc, clip);
  ListWalkRow(this, PageStyle(), ListRect(row), ListRect(clip), display, odd, &painter);
}

void CODListCtrl::DrawFocusRect(CDC* pdc, RECT r, bool cell) {
  HDC dc = pdc->m_hDC;
  // With a grid the rectangle shrinks by a pixel at the left, right and bottom, so it does not
  // cover the lines there; the top stays.
  if (ListStyle() & (ODLVS_HGRID | ODLVS_VGRID)) {
    r.left += 1;
    r.right -= 1;
    r.bottom -= 1;
  }
  (void)cell;
  COLORREF oldBk = ::SetBkColor(dc, IsDisabled() ? m_colors.face3d : m_colors.background);
  COLORREF oldText = ::SetTextColor(dc, m_colors.text);
  // In opaque mode the gaps of the dotted pen are filled with the background colour, which keeps
  // the dots visible on a selected row.
  int oldMode = ::SetBkMode(dc, OPAQUE);
  DrawRectOutline(dc, r, PS_DOT, RGB(0, 0, 0), 1);
  ::SetBkMode(dc, oldMode);
  ::SetBkColor(dc, oldBk);
  ::SetTextColor(dc, oldText);
}

// Draws image, state image and text from left to right, each taking its width plus the margin from
// rect. With left 10, margin 2 and a 16 pixel image the next part starts at 28. An owner-drawn
// item goes to the parent instead, and its answer is returned.
int CODListCtrl::DrawCell(CDC* dc, RECT rect, ODLVITEM* item) {
  if ((item->state & ODLVIS_OWNERDRAW) || (ListStyle() & ODLVS_OWNERDRAW)) {
    ODNMCUSTOMDRAW cd = {};
    cd.hdr.hwndFrom = m_hWnd;
    cd.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    cd.hdr.code = static_cast<UINT>(ODLVN_CUSTOMDRAW);
    cd.item = item;
    cd.dc = dc->m_hDC;
    cd.rect = rect;
    return static_cast<int>(NotifyParentRecord(&cd.hdr));
  }
  int w = DrawImage(dc, rect, item);
  if (w > 0) rect.left += Margin() + w;
  // An image that was asked for but did not fit ends the cell; the text is not moved into its
  // place.
  if (item->image >= 0 && w == 0) return 0;
  w = DrawStateImage(dc, rect, item);
  if (w > 0) rect.left += Margin() + w;
  if (item->stateImage >= 0 && w == 0) return 0;
  return DrawCellText(dc, rect, item);
}

// Returns the width used up, not whether something was drawn: a column with ODLVCF_IMAGESPACE
// keeps the space for items without an image, and a missing strip still takes its width.
int CODListCtrl::DrawImage(CDC* dc, const RECT& rect, ODLVITEM* item) {
  const LIST_COLUMN* col = GetColumn(item->column);
  if (item->image < 0) return col && (col->flags & ODLVCF_IMAGESPACE) ? ImageWidth() : 0;
  if (rect.right - rect.left <= 0 || rect.right - rect.left < ImageWidth()) return 0;
  if (!m_pStrip) return ImageWidth();
  // Centred in the height and one pixel lower: top 20, bottom 38 and height 16 give 29 - 8 + 1 =
  // 22.
  int y = (rect.top + rect.bottom) / 2 - ImageHeight() / 2 + 1;
  // The light tint wins when both tint states are set, so the flags are 3, 5 or plain 1. The
  // overlay is drawn with the same flags at the same place.
  uint32_t flags = 1 | ((item->state & ODLVIS_TINTLIGHT) ? 2u : (item->state & ODLVIS_TINTSTRONG) ? 4u : 0u);
  m_pStrip->DrawCell(dc->m_hDC, item->image, rect.left, y, flags);
  if (item->overlay >= 0) m_pStrip->DrawCell(dc->m_hDC, item->overlay, rect.left, y, flags);
  return ImageWidth();
}

int CODListCtrl::DrawStateImage(CDC* dc, const RECT& rect, ODLVITEM* item) {
  const LIST_COLUMN* col = GetColumn(item->column);
  int w = StateImageWidth(), hgt = StateImageHeight();
  if (item->stateImage < 0) return col && (col->flags & ODLVCF_STATEIMAGESPACE) ? w : 0;
  // The cell must be wider than the state image; unlike in DrawImage, an exact fit counts as too
  // narrow.
  if (rect.right - rect.left <= w) return 0;
  int y = (rect.top + rect.bottom) / 2 - hgt / 2;
  if (m_pStateStrip && m_pStateStrip->m_pSurface) {
    m_pStateStrip->DrawCell(dc->m_hDC, item->stateImage, rect.left, y, 1);
    return w;
  }
  LIST_CHECK_LOOK look = ListCheckLook(item->stateImage);
  RECT box = {rect.left, y, rect.left + w, y + hgt};
  UINT state = DFCS_FLAT | (look.radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (look.checked ? DFCS_CHECKED : 0);
  ::DrawFrameControl(dc->m_hDC, &box, DFC_BUTTON, state);
  if (look.crossed) {
    RECT x = box;
    ::InflateRect(&x, -1, -1);
    // The cross is moved one pixel to the right over a radio button.
    if (look.radio) ::OffsetRect(&x, 1, 0);
    HPEN red = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ old = ::SelectObject(dc->m_hDC, red);
    Line(dc->m_hDC, x.left, x.top, x.right, x.bottom);
    Line(dc->m_hDC, x.right, x.top, x.left, x.bottom);
    ::SelectObject(dc->m_hDC, old);
    ::DeleteObject(red);
  }
  return w;
}

int CODListCtrl::DrawCellText(CDC* dc, const RECT& rect, ODLVITEM* item) {
  if (!(item->mask & ODLVIF_TEXT) || !item->text || rect.right - rect.left <= 0) return 0;
  const LIST_COLUMN* col = GetColumn(item->column);
  uint32_t align = col ? (col->flags & ODLVCF_ALIGN) : 0;
  if (align == ODLVCF_NOTEXT) return 0;
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(dc->m_hDC, item->text, static_cast<int>(std::strlen(item->text)), &size);
  // The three values differ only in their two lowest bits, which follow the column's alignment;
  // anything but right or centre gets the last one. DT_NOPREFIX below shows an ampersand as it is.
  UINT flags = align == ODLVCF_RIGHT ? 0x8026 : align == ODLVCF_CENTER ? 0x8025 : 0x8024;
  RECT r = rect;
  ::DrawTextA(dc->m_hDC, item->text, -1, &r, flags | DT_NOPREFIX);
  // The measured width is limited to the cell, since longer text is cut off when drawn.
  return std::max(0, std::min<int>(size.cx, rect.right - rect.left));
}

// Returns 1 when a background image was used and 0 for the plain colour. The edge images are drawn
// only in the first case, because the plain fill returns early.
int CODListCtrl::DrawBackground(CDC* pdc, const RECT& rect, COLORREF color) {
  HDC dc = pdc->m_hDC;
  if (!m_hBkImage || m_nBkWidth <= 0 || m_nBkHeight <= 0) {
    Fill(dc, rect, color);
    return 0;
  }
  LIST_RECT rows = RowsArea();
  RECT area = {rows.left, rows.top, rows.right, rows.bottom};
  RECT target;
  // Outside the rows area (the edit band) the colour shows.
  Fill(dc, rect, color);
  if (::IntersectRect(&target, &area, &rect)) {
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, m_hBkImage);
    int x0 = rows.left - HPos();
    // Tiles move with the horizontal scroll. With rows.left 0, a scroll of 130, tiles 100 wide and
    // target.left 20, x0 is -130 and the first tile starts at -130 + 100 = -30, which covers pixel
    // 20.
    int startX = x0 + ((target.left - x0) / m_nBkWidth) * m_nBkWidth;
    if (startX > target.left) startX -= m_nBkWidth;
    // Vertically the tiles are anchored at client y 0 and not at the scroll position, so the image
    // stands still while rows scroll.
    int startY = (target.top / m_nBkHeight) * m_nBkHeight;
    for (int y = startY; y < target.bottom; y += m_nBkHeight) {
      for (int x = startX; x < target.right; x += m_nBkWidth) {
        RECT tile = {x, y, x + m_nBkWidth, y + m_nBkHeight};
        RECT part;
        // Only the part of a tile inside the target is copied; the source offset is that part's
        // distance from the tile's own corner.
        if (!::IntersectRect(&part, &tile, &target)) continue;
        ::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, mem, part.left - x,
                 part.top - y, SRCCOPY);
      }
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  }
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  int headerHeight = 0;
  if (m_header.m_hWnd && ::IsWindowVisible(m_header.m_hWnd)) {
    RECT hr;
    ::GetWindowRect(m_header.m_hWnd, &hr);
    headerHeight = hr.bottom - hr.top;
  }
  // The left edge starts below the header, the top edge spans the client width, and the corner
  // comes last because it overlaps both.
  if (m_hEdge[2]) {
    RECT r = {client.left, client.top + headerHeight, client.left + m_edgeSize[2].cx, client.bottom};
    DrawBitmapRect(dc, &r, m_hEdge[2], 3);
  }
  if (m_hEdge[1]) {
    RECT r = {client.left, client.top, client.right, client.top + m_edgeSize[1].cy};
    DrawBitmapRect(dc, &r, m_hEdge[1], 3);
  }
  if (m_hEdge[0]) {
    RECT r = {client.left, client.top, client.left + m_edgeSize[0].cx, client.top + m_edgeSize[0].cy};
    DrawBitmapRect(dc, &r, m_hEdge[0], 3);
  }
  return 1;
}

// Draws a 9 by 9 box centred in a square as wide as the row is high, and returns the x just after
// that square. For left 10 and height 18 the centre is 19 and the result 28. A rectangle with
// right before left draws nothing.
int CODListCtrl::DrawTreeButton(CDC* pdc, const RECT& rect, BOOL expanded) {
  if (rect.right < rect.left) return rect.left;
  HDC dc = pdc->m_hDC;
  int hgt = rect.bottom - rect.top;
  int x = rect.left + hgt / 2, y = (rect.top + rect.bottom) / 2;
  RECT box = {x - 4, y - 4, x + 5, y + 5};
  Fill(dc, box, m_colors.shadow3d);
  RECT inside = {x - 3, y - 3, x + 4, y + 4};
  Fill(dc, inside, m_colors.background);
  HPEN pen = ::CreatePen(PS_SOLID, 1, m_colors.text);
  HGDIOBJ old = ::SelectObject(dc, pen);
  Line(dc, x - 2, y, x + 3, y);
  // The second stroke turns the minus of an open node into the plus of a closed one.
  if (!expanded) Line(dc, x, y - 2, x, y + 3);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
  return rect.left + hgt;
}

// Walks the rows from the first visible one and sums up their full heights, since rows with extra
// height make the positions uneven.
void CODListCtrl::DrawTreeLines(CDC* pdc) {
  if (!(ListStyle() & ODLVS_TREELINES) || !m_bTreeLines) return;
  HDC dc = pdc->m_hDC;
  LIST_RECT rows = RowsArea();
  int rowHeight = RowHeight();
  int left = rows.left - HPos();
  int top = rows.top;
  for (int d = VPos(); d < GetDisplayCount() && top < rows.bottom; ++d) {
    int row = DisplayToRow(d);
    LIST_ROW* rec = GetRowRecord(row, -1, 0);
    if (!rec) break;
    int full = RowFullHeight(d);
    // Each indent level is one row height wide. With left 0, indent 2 and row height 18, start is
    // 36 and the short dotted line runs from 27 up to 34, just before the cell's contents.
    int start = left + std::max(rec->indent, 0) * rowHeight;
    int mid = top + rowHeight / 2;
    DOTS dots = {dc, m_crTreeLine, 0};
    ::LineDDA(start - rowHeight / 2, mid, start - 2, mid, DotProc, (LPARAM)&dots);
    ODLVNODE* node = GetRowNode(row);
    if (node && node->nextSibling) {
      int x = start - rowHeight / 2;
      int sib = RowToDisplay(node->nextSibling->row);
      LIST_RECT sr;
      // The line runs down to the next sibling; if that has no display position or no cell
      // rectangle, it runs on to the bottom of the rows area.
      int endY = (sib >= 0 && GetCellRect(sib, -1, &sr, 0)) ? sr.top + 10 : rows.bottom;
      dots.n = 0;
      ::LineDDA(x, top, x, endY, DotProc, (LPARAM)&dots);
    }
    top += full;
  }
}
