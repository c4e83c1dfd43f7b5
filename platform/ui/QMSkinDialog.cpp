/*
 * Gives a dialog a frame, caption and window shape taken from a picture and a layout file. When
 * skinned, the whole window is client area: OnCreate loads the settings and pictures, OnPaint
 * draws the frame, and OnNcHitTest tells the system which part the pointer is on.
 * OnWindowPosChanged keeps m_rects in screen coordinates for the hit test, the caption clicks and
 * OnActivate, while OnSize places the caption buttons and renews the shape. Without a skin,
 * painting and hit testing go to the default handling.
 */
#include "platform/ui/QMSkinDialog.h"

#include <cstring>
#include <string>

#include "base/LogFile.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/ui/SkinLayoutFile.h"
#include "res/resource.h"

// OnNcHitTest returns the layout code's hit values to the system by a plain cast, so the two sets
// must agree.
static_assert(SKIN_HIT_CAPTION == HTCAPTION && SKIN_HIT_CLOSE == HTCLOSE && SKIN_HIT_MAX_BUTTON == HTMAXBUTTON &&
                  SKIN_HIT_TOP_LEFT == HTTOPLEFT && SKIN_HIT_BOTTOM_RIGHT == HTBOTTOMRIGHT &&
                  SKIN_HIT_SYS_MENU == HTSYSMENU && SKIN_HIT_ERROR == HTERROR,
              "hit codes are the system's");

// Built on the first call and shared by all skinned dialogs, so a picture is turned into a region
// once per name.
QMFrameRegionCache& QMGetFrameRegionCache() {
  static QMFrameRegionCache cache;
  return cache;
}

IMPLEMENT_DYNAMIC(CQMSkinDialog, CDialog)

BEGIN_MESSAGE_MAP(CQMSkinDialog, CDialog)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCMOUSEMOVE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_WM_ACTIVATE()
  ON_WM_GETMINMAXINFO()
  ON_WM_COPYDATA()
  ON_COMMAND(QM_CMD_CLOSE, OnCloseButton)
  ON_COMMAND(QM_CMD_MAXIMIZE, OnMaximizeButton)
END_MESSAGE_MAP()

CQMSkinDialog::CQMSkinDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd),
      m_crTitle(RGB(255, 255, 255)),
      m_crCtrlText(RGB(255, 255, 255)),
      m_bWasVisible(TRUE),
      m_nCellWidth(0),
      m_nCellHeight(0),
      m_hCtrlBrush(NULL),
      m_bShowTitle(TRUE),
      m_bShaped(TRUE),
      m_bResizable(FALSE),
      m_szSection{0},
      m_nBorderWidth(4),
      m_nCaptionHeight(20),
      m_bModal(FALSE),
      m_nMaxIndex(0),
      m_bUseMaximize(FALSE),
      m_hFrameRegion(NULL),
      m_bOwnFrameRegion(FALSE) {}

CQMSkinDialog::~CQMSkinDialog() {
  // A region held by the cache may be in use by other dialogs and is left alone; this deletes just
  // the one the cache refused.
  if (m_bOwnFrameRegion && m_hFrameRegion) ::DeleteObject(m_hFrameRegion);
}

// Call this before the window is created, because OnCreate reads its settings from this section.
// An overlong name is cut to fit the buffer, and a null name leaves the bare prefix.
void CQMSkinDialog::SetSkinName(LPCSTR lpszName) {
  std::snprintf(m_szSection, sizeof(m_szSection), "%s%s", SKIN_SECTION_PREFIX, lpszName ? lpszName : "");
}

INT_PTR CQMSkinDialog::DoModal() {
  // OnCopyData reads this flag, which is set only while the modal loop runs.
  m_bModal = TRUE;
  const INT_PTR result = CDialog::DoModal();
  m_bModal = FALSE;
  return result;
}

void CQMSkinDialog::GetInnerRect(RECT* pRect) const {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  *pRect = SkinInnerRect(client, IsSkinned() != FALSE, m_nBorderWidth, m_nCaptionHeight, m_bShowTitle != FALSE);
}

// Returning -1 makes the window's creation fail. That happens when the default handling fails or
// when the active background or the close button cannot be loaded; the other settings have
// fallbacks.
int CQMSkinDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (Default() == -1) return -1;
  if (!IsSkinned()) return 0;
  const CSkinLayoutFile ini;
  const char* section = m_szSection;

  const SkinBackgroundNames names = SkinReadBackgrounds(ini, section);
  if (!m_bmpActive.LoadBitmapFile(SkinPicturePath(names.active).c_str())) {
    g_LogFile.Log("【CQMSkinDialog】%s: the background picture \"%s\" (key backgrdbmp) could not be loaded",
                  section, names.active.c_str());
    return -1;
  }
  // A missing inactive picture is no error: the bitmap is left empty and OnPaint then uses the
  // active one.
  if (!m_bmpInactive.LoadBitmapFile(SkinPicturePath(names.inactive).c_str())) m_bmpInactive.DeleteObject();
  SIZE size = {0, 0};
  m_bmpActive.GetSize(&size);
  // The picture is a grid of three by three cells, so one of 90 by 60 pixels has cells of 30 by
  // 20. GetFrameRegion uses them to cut out the corners.
  m_nCellWidth = size.cx / 3;
  m_nCellHeight = size.cy / 3;

  m_bShaped = SkinReadInt(ini, section, "AnomalyFrame", SKIN_DIALOG_THEN_COMMON, 1) != 0;
  m_bResizable = SkinReadInt(ini, section, "Resize", SKIN_DIALOG_ONLY, 0) != 0;
  m_bUseMaximize = SkinReadInt(ini, section, "usetitlemax", SKIN_DIALOG_THEN_COMMON, 0) != 0;

  if (m_bShaped) {
    QMFrameRegionCache& cache = QMGetFrameRegionCache();
    // Dialogs with the same active picture share one region. It is computed from the bitmap when
    // the cache has none under that name.
    m_hFrameRegion = (HRGN)cache.Find(names.active.c_str());
    if (!m_hFrameRegion) {
      m_hFrameRegion = BitmapToRegionAt((HBITMAP)m_bmpActive.GetSafeHandle(), 0, 0);
      // A name the cache cannot hold leaves the region with this dialog.
      if (m_hFrameRegion && !cache.Add(names.active.c_str(), m_hFrameRegion)) m_bOwnFrameRegion = TRUE;
    }
  }

  m_hCtrlBrush = ::CreateSolidBrush(ini.ReadColor(section, "ctrlcolor", SKIN_DIALOG_THEN_COMMON, 0x808080));
  m_crCtrlText = ini.ReadColor(section, "ctrltextcolor", SKIN_DIALOG_THEN_COMMON, 0xFFFFFF);
  m_nBorderWidth = SkinReadInt(ini, section, "BorderWidth", SKIN_DIALOG_THEN_COMMON, 4);
  m_nCaptionHeight = SkinReadInt(ini, section, "CaptionHeight", SKIN_DIALOG_THEN_COMMON, 20);

  const std::string title = SkinReadString(ini, section, "title", SKIN_DIALOG_THEN_COMMON, "");
  if (!title.empty()) SetWindowText(title.c_str());
  std::string face = SkinReadString(ini, section, "titlefont", SKIN_DIALOG_THEN_COMMON, "");
  // With no font named in the layout file, the face name comes from the string resources.
  if (face.empty()) {
    CString s;
    s.LoadString(IDS_TITLE_FONT);
    face = (LPCSTR)s;
  }
  m_fontTitle.CreateFont(12, 6, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
  m_crTitle = ini.ReadColor(section, "titlecolor", SKIN_DIALOG_THEN_COMMON, 0xFFFFFF);

  m_wndCaptionBar.SetOwner(this);
  m_nMaxIndex = 0;
  // Added before the close button so that its index is 0, the value in m_nMaxIndex that
  // SetUseSecond is given. The second picture, shown while maximized, is optional.
  if (m_bUseMaximize && m_wndCaptionBar.AddButton(QM_CMD_MAXIMIZE, section, "titlemax", 0, 0, 0, HTMAXBUTTON)) {
    const std::string restore = SkinReadString(ini, NULL, "titlerestore", SKIN_COMMON_ONLY, "");
    if (!restore.empty()) m_wndCaptionBar.LoadSecondPicture(SkinPicturePath(SkinPictureFile(restore)).c_str(), 0);
  }
  if (!m_wndCaptionBar.AddButton(QM_CMD_CLOSE, section, "titleclose", 0, 0, 0, HTCLOSE)) {
    g_LogFile.Log("【CQMSkinDialog】%s: the close button picture (key titleclose) is missing or not a BMP", section);
    return -1;
  }
  // Uses the width from the creation data; OnSize repeats the placing with the actual window
  // width.
  LayOutCaptionButtons(lpCreateStruct->cx);
  ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, QM_SKIN_DIALOG_MARKER);
  return 0;
}

// The margins are read from the layout file at each call, which includes each resize of a skinned
// dialog. The right margin and the buttons' total width fix where the group starts.
void CQMSkinDialog::LayOutCaptionButtons(int windowWidth) {
  const CSkinLayoutFile ini;
  const int right = SkinReadInt(ini, m_szSection, "SysBtnRight", SKIN_DIALOG_THEN_COMMON, 6);
  const int top = SkinReadInt(ini, m_szSection, "SysBtnTop", SKIN_DIALOG_THEN_COMMON, 3);
  RECT bounds;
  m_wndCaptionBar.GetBounds(&bounds);
  m_wndCaptionBar.Layout(SkinCaptionButtonsLeft(windowWidth, bounds.right - bounds.left, right), top);
}

void CQMSkinDialog::OnPaint() {
  if (!IsSkinned()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  OnPrePaint(&dc);
  CRect window;
  GetWindowRect(&window);
  // The window's size serves as the client size because OnNcCalcSize gives the whole window to the
  // client area.
  const CRect client(0, 0, window.Width(), window.Height());
  m_wndCaptionBar.ExcludeButtons(&dc);
  // The inactive picture needs both another active window and a loaded bitmap. GetActiveWindow
  // gives NULL while another program is in front, which counts as inactive too.
  const BOOL inactive = ::GetActiveWindow() != m_hWnd && m_bmpInactive.GetSafeHandle();
  (inactive ? m_bmpInactive : m_bmpActive).DrawFrame(&dc, &client, 0, TRUE);
  m_wndCaptionBar.Draw(&dc);
  if (m_bShowTitle) {
    CString text;
    GetWindowText(text);
    dc.SetTextColor(m_crTitle);
    dc.SetBkMode(TRANSPARENT);
    // If the title font could not be made, the DC's own font is used and there is nothing to put
    // back afterwards.
    CFont* pOld = m_fontTitle.GetSafeHandle() ? dc.SelectObject(&m_fontTitle) : NULL;
    SIZE ts = {0, 0};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), text, text.GetLength(), &ts);
    const CPoint at = SkinTitlePosition(window.Width(), m_nCaptionHeight, ts.cx, ts.cy);
    ::TextOutA(dc.GetSafeHdc(), at.x, at.y, text, text.GetLength());
    if (pOld) dc.SelectObject(pOld);
  }
  OnPostPaint(&dc);
}

// TRUE tells the system that the background is done, so it is not filled before OnPaint draws the
// frame over it.
BOOL CQMSkinDialog::OnEraseBkgnd(CDC*) { return IsSkinned() ? TRUE : (BOOL)Default(); }

void CQMSkinDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
  // Skinned: the whole window is the client area.
  if (!IsSkinned()) Default();
}

void CQMSkinDialog::OnNcPaint() {
  // Skipping the default keeps the system from drawing its own border and caption over the
  // picture.
  if (!IsSkinned()) Default();
}

// With the window at 100,200 the screen point 110,225 becomes 10,25. In a skinned dialog this is
// also the client position.
CPoint CQMSkinDialog::ToWindow(CPoint screen) const {
  CRect window;
  ::GetWindowRect(m_hWnd, &window);
  return CPoint(screen.x - window.left, screen.y - window.top);
}

UINT CQMSkinDialog::OnNcHitTest(CPoint point) {
  if (!IsSkinned()) return (UINT)Default();
  const CPoint local = ToWindow(point);
  // The caption buttons are tested in window coordinates, but the frame test takes the screen
  // point because m_rects is in screen coordinates.
  const int bar = m_wndCaptionBar.HitTest(local.x, local.y);
  const int hit = SkinFrameHitTest(m_rects, point, m_bResizable != FALSE, IsZoomed() != FALSE, bar);
  return hit == SKIN_HIT_DEFAULT ? (UINT)Default() : (UINT)hit;
}

void CQMSkinDialog::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  if (IsSkinned()) {
    CRect window;
    GetWindowRect(&window);
    // Computed from a corner at 0,0 and then shifted to the window's place, so a plain move must
    // renew them as well as a resize.
    m_rects = SkinComputeHitRects(window.Width(), window.Height(), m_nBorderWidth, m_nCaptionHeight);
    m_rects.Offset(window.left, window.top);
  }
  (void)lpwndpos;
  // The default handling of this message is what sends WM_SIZE and WM_MOVE; without it OnSize
  // would not be called.
  Default();
}

void CQMSkinDialog::OnNcMouseMove(UINT nHitTest, CPoint point) {
  const CPoint local = ToWindow(point);
  if (!m_wndCaptionBar.OnNcMouseMove((int)nHitTest, local.x, local.y)) Default();
}

void CQMSkinDialog::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  const CPoint local = ToWindow(point);
  // The caption buttons get the click first, so one that lies in the caption still works when the
  // dialog is maximized.
  if (m_wndCaptionBar.OnNcLButtonDown((int)nHitTest, local.x, local.y)) return;
  if (m_rects.caption.PtInRect(point) && IsZoomed()) {
    // A maximized dialog is not dragged: it only becomes the active window.
    SetForegroundWindow();
    SetActiveWindow();
    return;
  }
  Default();
}

void CQMSkinDialog::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  const CPoint local = ToWindow(point);
  if (!m_wndCaptionBar.OnNcLButtonUp((int)nHitTest, local.x, local.y)) Default();
}

void CQMSkinDialog::OnNcLButtonDblClk(UINT nHitTest, CPoint) {
  // FALSE leaves the button's picture alone here; the size change from ShowWindow reaches OnSize,
  // which sets it.
  if (nHitTest == HTCAPTION && m_bUseMaximize) ToggleMaximize(FALSE);
  // Every other non-client double-click is swallowed.
}

// Posted, so the present click is dealt with before the dialog begins to close.
void CQMSkinDialog::OnCloseButton() { PostMessage(WM_CLOSE); }

void CQMSkinDialog::OnMaximizeButton() { ToggleMaximize(TRUE); }

void CQMSkinDialog::ToggleMaximize(BOOL bFromButton) {
  if (!m_bUseMaximize) return;
  ANIMATIONINFO saved = {sizeof(ANIMATIONINFO), 0};
  // The minimize and maximize animation is a setting of the whole system. It is read first,
  // switched off around ShowWindow, and put back only if the read succeeded.
  const BOOL haveSaved = ::SystemParametersInfoA(SPI_GETANIMATION, sizeof(saved), &saved, 0);
  ANIMATIONINFO off = {sizeof(ANIMATIONINFO), 0};
  ::SystemParametersInfoA(SPI_SETANIMATION, sizeof(off), &off, 0);
  const int cmd = IsZoomed() ? SW_RESTORE : SW_MAXIMIZE;
  if (CWinApp* pApp = AfxGetApp()) pApp->m_nCmdShow = cmd;
  ShowWindow(cmd);
  if (bFromButton) m_wndCaptionBar.SetUseSecond(cmd == SW_MAXIMIZE, m_nMaxIndex);
  if (haveSaved) ::SystemParametersInfoA(SPI_SETANIMATION, sizeof(saved), &saved, 0);
}

// The maximized place comes from the work area, the part of the primary screen not taken by the
// taskbar, and from the screen height. This also applies without a skin.
void CQMSkinDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  RECT work = {0, 0, 0, 0};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const SkinMaxPlace place = SkinMaximizedPlace(work, ::GetSystemMetrics(SM_CYSCREEN));
  lpMMI->ptMaxPosition = place.position;
  lpMMI->ptMaxSize.x = place.size.cx;
  lpMMI->ptMaxSize.y = place.size.cy;
  lpMMI->ptMinTrackSize.x = place.minTrack.cx;
  lpMMI->ptMinTrackSize.y = place.minTrack.cy;
}

void CQMSkinDialog::OnSize(UINT, int cx, int) {
  Default();
  if (!IsSkinned()) return;
  CRect window;
  GetWindowRect(&window);
  LayOutCaptionButtons(window.Width());
  // SetWindowRgn takes over the region, so it must not be deleted here and a new one is built each
  // time. NULL leaves the window's shape as it is.
  if (HRGN region = GetFrameRegion()) SetWindowRgn(region, TRUE);
  if (m_bUseMaximize) m_wndCaptionBar.SetUseSecond(IsZoomed(), m_nMaxIndex);
  (void)cx;
  Invalidate();
}

// Builds the window's shape as a new region that the caller owns. An unshaped dialog gets a plain
// rectangle, and a shaped one without a picture region gets NULL. Otherwise the four corners are
// cut from the picture's region, moved to their places and joined by rectangular bands, so the
// corners fit any size without stretching.
HRGN CQMSkinDialog::GetFrameRegion() {
  CRect window;
  GetWindowRect(&window);
  const int W = window.Width(), H = window.Height();
  if (!m_bShaped) return ::CreateRectRgn(0, 0, W, H);
  if (!m_hFrameRegion) return NULL;
  const SkinRegionPlan plan = SkinFrameRegionPlan(W, H, m_nCellWidth, m_nCellHeight);
  HRGN result = ::CreateRectRgn(0, 0, 0, 0);
  HRGN piece = ::CreateRectRgn(0, 0, 0, 0);
  HRGN part = ::CreateRectRgn(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const SkinRegionPiece& p = plan.corners[i];
    ::SetRectRgn(part, p.source.left, p.source.top, p.source.right, p.source.bottom);
    ::CombineRgn(piece, m_hFrameRegion, part, RGN_AND);
    ::OffsetRgn(piece, p.dx, p.dy);
    // The first corner is also clipped to the window's box; the remaining corners are joined as
    // the plan places them.
    if (i == 0) {
      ::SetRectRgn(part, 0, 0, W, H);
      ::CombineRgn(piece, piece, part, RGN_AND);
    }
    ::CombineRgn(result, result, piece, RGN_OR);
  }
  for (const CRect& band : plan.bands) {
    ::SetRectRgn(part, band.left, band.top, band.right, band.bottom);
    ::CombineRgn(result, result, part, RGN_OR);
  }
  ::DeleteObject(piece);
  ::DeleteObject(part);
  return result;
}

// The frame may use another picture when activation changes, so the caption and three borders are
// redrawn. The rectangles are turned from screen into client coordinates first; the inside of the
// dialog is not invalidated.
void CQMSkinDialog::OnActivate(UINT, CWnd*, BOOL) {
  if (IsSkinned()) {
    for (const CRect* r : {&m_rects.caption, &m_rects.left, &m_rects.right, &m_rects.bottom}) {
      CRect local = *r;
      ScreenToClient(&local);
      InvalidateRect(&local, TRUE);
    }
  }
  Default();
}

HBRUSH CQMSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (!IsSkinned()) return brush;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crCtrlText);
  // A hollow brush paints nothing, so the dialog's background keeps the picture drawn by OnPaint.
  if (nCtlColor == CTLCOLOR_DLG) return (HBRUSH)::GetStockObject(HOLLOW_BRUSH);
  // The same brush is returned each time, because the system does not delete a brush it gets from
  // this message.
  return m_hCtrlBrush ? m_hCtrlBrush : brush;
}

void CQMSkinDialog::OnDestroy() {
  if (m_hCtrlBrush) ::DeleteObject(m_hCtrlBrush);
  // Cleared so that a colour request arriving after this gets the base class's brush, not a
  // deleted one.
  m_hCtrlBrush = NULL;
  m_fontTitle.DeleteObject();
  Default();
}

BOOL CQMSkinDialog::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  // The upper 24 bits must match, and the low byte is the command. An unknown command with
  // matching upper bits changes nothing but is still answered TRUE.
  if (!pCopyDataStruct || (pCopyDataStruct->dwData & 0xFFFFFF00u) != 0xEBEBEB00u) return FALSE;
  if (pCopyDataStruct->dwData == QM_COPY_DATA_HIDE) {
    // Remembers whether the dialog was showing, so that the show command does not reveal one that
    // was already hidden. A modal dialog is shown regardless, as its loop is waiting for the user.
    m_bWasVisible = (GetStyle() & WS_VISIBLE) != 0;
    ShowWindow(SW_HIDE);
  } else if (pCopyDataStruct->dwData == QM_COPY_DATA_SHOW) {
    if (m_bWasVisible || m_bModal) ShowWindow(SW_SHOW);
  }
  return TRUE;
}
