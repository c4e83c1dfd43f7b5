/*
 * Attaches to an existing static window and draws its text through m_text, whose hover state also
 * decides the cursor, the tooltip and what a click opens. PreSubclassWindow copies the window's
 * text and font into m_text, and ApplySkin turns the skin fields into the border, gradient, image
 * and cursors. Two window timers drive the text and the image. OnPaint composes background, text
 * and border in a memory DC. The mouse handlers first give m_text the pointer position and then
 * ask it what lies there.
 */
#include "odctrls/static/ODStatic.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODMemDC.h"
#include "odctrls/static/BorderFill.h"

namespace {

const char kProp[] = "ODStatic";
// These ids go to SetHost in PreSubclassWindow, and OnTimer tells the two animations apart by
// them, so they must stay distinct.
enum { TIMER_TEXT = 1, TIMER_BACKGROUND = 2 };

}  // namespace

IMPLEMENT_DYNAMIC(CODStatic, CStatic)

BEGIN_MESSAGE_MAP(CODStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_SETCURSOR()
  ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CODStatic::CODStatic()
    : m_rcBorder{1, 1, 1, 1},
      m_hFocusCursor(NULL),
      m_hNormalCursor(NULL),
      m_bStopOnFocus(1),
      m_bTracking(0),
      m_bWasRunning(0),
      m_bTransparent(0),
      m_nOwnBorder(-1) {}

void CODStatic::SetTransparent(BOOL on) {
  m_bTransparent = on ? 1 : 0;
  if (m_hWnd) Invalidate(FALSE);
}

// A negative width falls back to the skin's. ApplySkin runs in full, so the image and the cursors
// are reloaded too.
void CODStatic::SetBorderWidth(int width) {
  m_nOwnBorder = width;
  ApplySkin();
}

// The window goes while the members still exist, because OnDestroy and OnNcDestroy run inside
// DestroyWindow and use them.
CODStatic::~CODStatic() {
  if (m_hWnd) DestroyWindow();
}

void CODStatic::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  // Without SS_NOTIFY a static sends no STN_CLICKED and is transparent to hit tests, so neither
  // clicks nor mouse moves would arrive.
  ModifyStyle(0, SS_NOTIFY);
  // WM_GETFONT answers 0 when the parent uses the system font; the stock GUI font then stands in.
  HFONT font = reinterpret_cast<HFONT>(GetParent() ? GetParent()->SendMessage(WM_GETFONT) : 0);
  if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  ::GetObjectA(font, sizeof m_text.m_font, &m_text.m_font);
  m_text.SetHost(this, TIMER_TEXT, 1);
  m_bkImage.SetHost(this, TIMER_BACKGROUND, 1);
  // The caption was set before this class was attached, so OnSetText never saw it and it is
  // fetched here.
  CString text;
  GetWindowText(text);
  m_text.SetText(text);
  ApplySkin();
  if (!m_tip.GetSafeHwnd() && m_tip.Create(this, FALSE)) m_tip.AddTool(this, m_strTip, NULL, 0);
  SetCtrlProps(m_hWnd, kProp, CTRL_PROP_VALUE);
}

// Can run before a window is attached: starting the image and repainting are skipped then, and
// PreSubclassWindow calls it again.
void CODStatic::ApplySkin() {
  // An own width of -1 with a skin width of 3 gives 3; an own width of 0 gives no border; a
  // negative skin width counts as 0.
  const int w = std::max(m_nOwnBorder >= 0 ? m_nOwnBorder : BorderWidth, 0);
  m_rcBorder = RECT{w, w, w, w};
  m_bStopOnFocus = TxtMovStopOnFocus;
  m_gradient.m_nDirection = BkMode == 1 ? CGradientBands::GRADIENT_TOP : CGradientBands::GRADIENT_LEFT;
  m_gradient.SetColors2(BkStartColor, BkEndColor);
  m_bkImage.Reset();
  // Both an empty name and the text "0,0" mean no image. After Reset the image then stays
  // unloaded.
  if (BkImg[0] && std::string(BkImg) != "0,0") ODLoadSkinImage(BkImg, &m_bkImage);
  m_bkImage.SetMode(CODAnimImage::MODE_STRETCHED);
  if (m_hWnd && !m_bkImage.IsLocked()) m_bkImage.EnsureStarted();
  // The control owns both handles. The old ones are freed before the new ones are stored, and a
  // skin without a cursor leaves NULL, which OnMouseMove replaces with a system cursor.
  if (m_hFocusCursor) ::DestroyCursor(m_hFocusCursor);
  if (m_hNormalCursor) ::DestroyCursor(m_hNormalCursor);
  m_hFocusCursor = FocusCursor ? ODLoadThemeCursor(FocusCursor) : NULL;
  m_hNormalCursor = NormalCursor ? ODLoadThemeCursor(NormalCursor) : NULL;
  m_text.ApplyTheme();
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CODStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An id of 0 equals WM_NULL, so without the second test any WM_NULL would reload the skin.
  // LoadSkin comes first because ApplySkin reads the fields.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
  }
  return CStatic::DefWindowProc(message, wParam, lParam);
}

// Replaces the rows in m_text only; the window's caption stays as it was, so GetWindowText does
// not return this text.
void CODStatic::SetLinkText(const char* text, const char* link, const char* tip) {
  m_text.Clear();
  const int row = m_text.AddRow(0, 0, 0.0f, 0);
  m_text.AddItem(row, text ? text : "", link ? link : "", tip ? tip : "", 0, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR,
                 TXTMOV_NO_COLOR, NULL);
  if (m_hWnd) Invalidate(FALSE);
}

void CODStatic::SetDefaultTip(const char* tip) {
  m_strDefaultTip = tip ? tip : "";
  UpdateTip();
}

// ------------------------------------------------------------------ painting

BOOL CODStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CODStatic::OnPaint() {
  // Constructed before the early return, since BeginPaint validates the update region; otherwise
  // WM_PAINT would keep coming.
  CPaintDC paint(this);
  RECT client;
  GetClientRect(&client);
  if (!paint.RectVisible(&client)) return;
  CODMemDCEx dc(&paint, &client, FALSE);
  // A client of 100 by 20 with a border of 2 leaves 2,2 to 98,18.
  RECT inner = {client.left + m_rcBorder.left, client.top + m_rcBorder.top, client.right - m_rcBorder.right,
                client.bottom - m_rcBorder.bottom};
  DrawBackground(&dc, inner);
  DrawContent(&dc, inner);
  DrawBorder(&dc, client);
}

void CODStatic::DrawBackground(CDC* pDC, const RECT& inner) {
  CWnd* parent = GetParent();
  if (m_bTransparent && parent) {
    // The parent draws its background where the control lies.
    RECT at;
    GetWindowRect(&at);
    parent->ScreenToClient(&at);
    // Shifting the origin makes the parent's coordinates fit this DC: for a control at 30,40 the
    // parent's point 30,40 lands on 0,0. The old origin is put back before the text is drawn.
    POINT old;
    ::OffsetViewportOrgEx(pDC->m_hDC, -at.left, -at.top, &old);
    parent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->m_hDC));
    ::SetViewportOrgEx(pDC->m_hDC, old.x, old.y, NULL);
    return;
  }
  if (!m_bkImage.IsLocked())
    m_bkImage.Draw(pDC, &inner, 0);
  else
    m_gradient.Draw(pDC, inner, 0, -1, 0);
}

// The text 2 pixels in from the sides; SS_CENTERIMAGE centres it
// vertically, as a static's single line.
void CODStatic::DrawContent(CDC* pDC, const RECT& inner) {
  pDC->SetBkMode(TRANSPARENT);
  // The clip to the inner rectangle must be undone afterwards, or DrawBorder could not paint
  // outside it.
  const int saved = pDC->SaveDC();
  ::IntersectClipRect(pDC->m_hDC, inner.left, inner.top, inner.right, inner.bottom);
  const int vertical = (GetStyle() & SS_CENTERIMAGE) ? 1 : 0;
  m_text.WithModel([vertical](CTxtMovModel& m) { m.m_nVertAlign = vertical; });
  RECT text = {inner.left + 2, inner.top, inner.right - 2, inner.bottom};
  m_text.Draw(pDC, &text);
  pDC->RestoreDC(saved);
}

void CODStatic::DrawBorder(CDC* pDC, const RECT& c) { FillBorder(pDC, c, m_rcBorder, BorderColor); }

// ------------------------------------------------------------------ behaviour

void CODStatic::OnTimer(UINT id) {
  if (id == TIMER_TEXT) m_text.ThreadLoop();
  if (id == TIMER_BACKGROUND) m_bkImage.Tick();
  Default();
}

void CODStatic::OnMouseMove(UINT, CPoint point) {
  // TME_LEAVE reports one leave and then ends, so it is armed on the first move of each hover. The
  // running state is also taken only here; on a later move the text may already be stopped.
  if (!m_bTracking) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bTracking = 1;
    m_bWasRunning = m_text.IsRunning();
    if (m_bStopOnFocus && m_bWasRunning) m_text.SetRunning(FALSE);
  }
  // Must precede GetHoverText, which here and in UpdateTip is asked about the new position.
  m_text.SetMousePos(TRUE, &point);
  CString link;
  if (m_text.GetHoverText(&link, 1) && !link.IsEmpty()) {
    if (!m_hFocusCursor && FocusCursor) m_hFocusCursor = ODLoadThemeCursor(FocusCursor);
    ::SetCursor(m_hFocusCursor ? m_hFocusCursor : ::LoadCursorA(NULL, IDC_HAND));
  } else {
    ::SetCursor(m_hNormalCursor ? m_hNormalCursor : ::LoadCursorA(NULL, IDC_ARROW));
  }
  UpdateTip();
  Invalidate(FALSE);
  Default();
}

// The hover ends where the pointer leaves: the links lose their hover colour
// and a stopped moving text goes on.
LRESULT CODStatic::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = 0;
  m_text.SetMousePos(FALSE, NULL);
  if (m_bStopOnFocus && m_bWasRunning) m_text.SetRunning(TRUE);
  m_bWasRunning = 0;
  UpdateTip();
  Invalidate(FALSE);
  return 0;
}

// TRUE stops the default handling, which would set the class cursor before each move and undo the
// choice made in OnMouseMove.
BOOL CODStatic::OnSetCursor(CWnd*, UINT, UINT) { return TRUE; }

// The hovered item's own tip wins over the default one; an item with an empty tip gets the
// default.
void CODStatic::UpdateTip() {
  CString extra;
  if (m_text.GetHoverText(&extra, 2) && !extra.IsEmpty())
    m_strTip = extra;
  else
    m_strTip = m_strDefaultTip;
  m_tip.UpdateTipText(m_strTip, this, 0);
}

INT_PTR CODStatic::OpenLink(const char* link) {
  return reinterpret_cast<INT_PTR>(::ShellExecuteA(m_hWnd, "open", link, NULL, NULL, SW_SHOWNORMAL));
}

void CODStatic::ReportFailedLink(const char* link) {
  ::MessageBeep(0);
  CString text;
  text.Format("Unable to execute file %s\n", link);  // the link is an argument, never the format
  ::MessageBoxA(m_hWnd, text, NULL, MB_OK | MB_ICONWARNING);
}

void CODStatic::OnClicked() {
  CString link;
  if (!m_text.GetHoverText(&link, 1) || link.IsEmpty()) return;
  // ShellExecute reports success by a value above 32. Only then is the link marked as visited.
  if (OpenLink(link) <= 32) {
    ReportFailedLink(link);
    return;
  }
  m_text.MarkVisited();
  Invalidate(FALSE);
}

void CODStatic::OnDestroy() {
  Default();
  if (m_hFocusCursor) ::DestroyCursor(m_hFocusCursor);
  if (m_hNormalCursor) ::DestroyCursor(m_hNormalCursor);
  // Cleared so that a later ApplySkin does not destroy the same cursors twice.
  m_hFocusCursor = m_hNormalCursor = NULL;
}

// m_text takes the text before Default stores the caption, so an exception from SetText leaves the
// caption unchanged. It is caught here to keep it out of the window procedure, and 0 reports the
// failure.
LRESULT CODStatic::OnSetText(WPARAM, LPARAM lParam) {
  try {
    const char* text = reinterpret_cast<const char*>(lParam);
    m_text.SetText(text ? text : "");
    Default();
    Invalidate(FALSE);
    return 1;
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
}

void CODStatic::OnNcDestroy() {
  // Has to come before the base call, which detaches the object and clears m_hWnd.
  RemoveCtrlProps(m_hWnd, kProp);
  CStatic::OnNcDestroy();
}
