/*
 * Puts a block of text rows on a window through GDI and moves it step by step. The model holds the
 * rows and works out where they go; this class adds fonts, colours, the host window and the clock.
 * Calls that touch the model take m_lock, which is recursive because Step holds it while it calls
 * Draw. A step marks the old and new places of the rows as invalid, then lets the host repaint;
 * the real drawing happens when Draw is given a DC. Sizes and hover are found in that drawing
 * pass, so both date from the last one.
 */
#include "odctrls/draw/ODTxtMov.h"

#include <cstring>
#include <vector>

namespace {

// Measures and draws items in their fonts on one DC.
class CGdiTextMeasure : public ITextMeasure {
 public:
  CGdiTextMeasure(HDC dc, const LOGFONT& blockFont) : m_dc(dc), m_block(blockFont) {}

  // Works on a copy of the record, so the underline flag overrides the record's own without
  // changing it. The caller must delete the font.
  HFONT MakeFont(const void* font, bool underline) const {
    LOGFONT lf = font ? *static_cast<const LOGFONT*>(font) : m_block;
    lf.lfUnderline = underline ? 1 : 0;
    return CreateFontIndirectA(&lf);
  }

  void Measure(const std::string& text, const void* font, bool underline, int* width, int* height) override {
    HFONT f = MakeFont(font, underline);
    HGDIOBJ old = SelectObject(m_dc, f);
    SIZE s = {0, 0};
    GetTextExtentPoint32A(m_dc, text.c_str(), static_cast<int>(text.size()), &s);
    // GDI does not delete a font while it is selected, so the old one goes back first.
    SelectObject(m_dc, old);
    DeleteObject(f);
    *width = s.cx;
    *height = s.cy;
  }

 private:
  HDC m_dc;
  LOGFONT m_block;
};

}  // namespace

CODTxtMov::CODTxtMov()
    : m_bOwnColor{0, 0, 0, 0, 0},
      m_nPeriod(25),
      m_pHost(nullptr),
      m_bUseHost(1),
      m_nRedrawMode(1),
      m_nTimerId(0),
      m_bRunning(0) {
  std::memset(&m_font, 0, sizeof m_font);
  // A negative height asks for the character height, here 14, not the cell height.
  m_font.lfHeight = -14;
  m_font.lfWeight = 400;
  m_font.lfCharSet = 134;
  m_font.lfOutPrecision = 3;
  m_font.lfClipPrecision = 2;
  m_font.lfQuality = 1;
  m_font.lfPitchAndFamily = 2;
  std::strcpy(m_font.lfFaceName, "宋体");
  ApplyTheme();
}

CODTxtMov::~CODTxtMov() { m_worker.Stop(); }

void CODTxtMov::ApplyTheme() {
  // The order must match the colour enum of the model, as both are indexed by the same i.
  const COLOR_REF values[CTxtMovModel::COLOR_COUNT] = {TxtMovNormalColor, TxtMovFocusColor, TxtMovLinkerColor,
                                                          TxtMovLinkerFocusColor, TxtMovVisitedColor};
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  for (int i = 0; i < CTxtMovModel::COLOR_COUNT; ++i) {
    if (!m_bOwnColor[i]) m_model.m_colors[i] = values[i];
  }
}

int CODTxtMov::SetText(const CString& text) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_model.SetText(std::string(static_cast<const char*>(text)));
}

void CODTxtMov::Clear() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_model.Clear();
}

int CODTxtMov::AddRow(int spacing, int alignment, float speed, int gap) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_model.AddRow(spacing, alignment, speed, gap);
}

// The model keeps the font pointer, not a copy, and each draw reads through it, so the record must
// outlive the item.
void CODTxtMov::AddItem(int row, const CString& text, const CString& link, const CString& extra, int lead,
                        COLORREF normal, COLORREF hover, COLORREF visited, LOGFONT* font) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_model.AddItem(row, static_cast<const char*>(text), static_cast<const char*>(link),
                  static_cast<const char*>(extra), lead, normal, hover, visited, font);
}

void CODTxtMov::SetItem(int row, int index, const TXTMOV_ITEM* from) {
  if (!from) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_model.SetItem(row, index, *from);
}

// The model's result is dropped: with a bad row or index, *to is left as it was.
void CODTxtMov::GetItem(int row, int index, TXTMOV_ITEM* to) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_model.GetItem(row, index, to);
}

// Stopping the timer reads the host and id again, so change them only while the text is not
// running.
void CODTxtMov::SetHost(CWnd* host, UINT timerId, int redrawMode) {
  m_pHost = host;
  m_nTimerId = timerId;
  m_nRedrawMode = redrawMode;
}

bool CODTxtMov::HostIsLive() const {
  return m_bUseHost && m_pHost && m_pHost->m_hWnd && IsWindow(m_pHost->m_hWnd);
}

// This only stores the point; the item under it is found by the next Draw with a DC. Hence the
// whole client area is invalidated and updated at once, after the lock is released.
void CODTxtMov::SetMousePos(BOOL tracking, const POINT* point) {
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_model.SetMousePos(tracking != 0, point ? point->x : 0, point ? point->y : 0);
  }
  Invalidate(NULL, TRUE);
  Update();
}

BOOL CODTxtMov::GetHoverText(CString* out, int which) {
  std::string text;
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_model.GetHoverText(&text, which)) return FALSE;
  }
  if (out) *out = text.c_str();
  return TRUE;
}

void CODTxtMov::MarkVisited() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_model.MarkVisited();
}

// The flag changes only when Start reports success, so a failed start can be tried again.
void CODTxtMov::SetRunning(BOOL on) {
  if (on && !m_bRunning) {
    m_bRunning = Start(TRUE) ? 1 : 0;
  } else if (!on && m_bRunning) {
    m_bRunning = Start(FALSE) ? 0 : 1;
  }
}

BOOL CODTxtMov::Start(BOOL on) {
  if (on) {
    if (HostIsLive()) {
      ::SetTimer(m_pHost->m_hWnd, m_nTimerId, static_cast<UINT>(m_nPeriod), NULL);
      return TRUE;
    }
    // Ends an earlier worker first, so that two never step the same rows.
    m_worker.Stop();
    return m_worker.Start(&CODTxtMov::ThreadProc, this) ? TRUE : FALSE;
  }
  // The worker is asked about before the host, because a host may have become live after the
  // worker was started.
  if (m_worker.IsStarted()) return m_worker.Stop() ? TRUE : FALSE;
  if (HostIsLive()) {
    ::KillTimer(m_pHost->m_hWnd, m_nTimerId);
    return TRUE;
  }
  return FALSE;
}

DWORD WINAPI CODTxtMov::ThreadProc(void* text) {
  static_cast<CODTxtMov*>(text)->ThreadLoop();
  return 0;
}

int CODTxtMov::ThreadLoop() {
  if (m_worker.IsCurrent()) {
    while (!m_worker.WaitStop(static_cast<DWORD>(m_nPeriod > 0 ? m_nPeriod : 1))) Step();
    return 0;
  }
  Step();
  return 0;
}

void CODTxtMov::Step() {
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // A copy of the rectangle of the last measured draw; both passes below must use the same one.
    const RECT last = {m_model.m_rcLast.left, m_model.m_rcLast.top, m_model.m_rcLast.right, m_model.m_rcLast.bottom};
    // Marks where the rows are before they move. A row 100 wide at 10 with speed 2 invalidates 10
    // to 110 here and 12 to 112 below, so the strip it leaves is repainted too.
    if (m_nRedrawMode) Draw(NULL, &last);
    m_model.StepOffsets();
    if (m_nRedrawMode) Draw(NULL, &last);
  }
  // Outside the lock, since updating waits for the window's thread, which may need the lock to
  // draw.
  Update();
}

void CODTxtMov::Draw(CDC* dc, const RECT* rect) {
  if (!rect) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!dc || !dc->m_hDC) {
    std::vector<PIXEL_RECT> invalid;
    m_model.Plan(*PixelRectOf(rect), nullptr, nullptr, &invalid);
    for (const PIXEL_RECT& r : invalid) {
      const RECT w = {r.left, r.top, r.right, r.bottom};
      Invalidate(&w, FALSE);
    }
    return;
  }
  HDC hdc = dc->m_hDC;
  CGdiTextMeasure measure(hdc, m_font);
  std::vector<TXTMOV_PLACE> places;
  m_model.Plan(*PixelRectOf(rect), &measure, &places, nullptr);
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  for (const TXTMOV_PLACE& p : places) {
    // The indexes stay valid because the lock is held from Plan to the end of the loop.
    const TXTMOV_ITEM& item = m_model.m_rows[p.row].items[p.item];
    HFONT font = measure.MakeFont(p.font, p.underline);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    COLORREF oldColour = 0;
    if (p.colour != TXTMOV_NO_COLOR) oldColour = SetTextColor(hdc, p.colour);
    RECT r = {p.rect.left, p.rect.top, p.rect.right, p.rect.bottom};
    DrawTextA(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &r, DT_SINGLELINE | DT_NOCLIP);
    if (p.colour != TXTMOV_NO_COLOR) SetTextColor(hdc, oldColour);
    SelectObject(hdc, oldFont);
    DeleteObject(font);
  }
  SetBkMode(hdc, oldMode);
}

void CODTxtMov::Invalidate(const RECT* rect, BOOL erase) {
  if (HostIsLive() && m_nRedrawMode) ::InvalidateRect(m_pHost->m_hWnd, rect, erase);
}

// With redraw mode 0 Invalidate does nothing, so the host is sent WM_NCPAINT instead of being
// updated.
void CODTxtMov::Update() {
  if (!HostIsLive()) return;
  if (m_nRedrawMode)
    ::UpdateWindow(m_pHost->m_hWnd);
  else
    ::SendMessageA(m_pHost->m_hWnd, WM_NCPAINT, 0, 0);
}
