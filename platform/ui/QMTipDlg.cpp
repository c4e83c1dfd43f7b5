/*
 * Shows a web page in a browser control inside a bitmap frame, with the window cut to the shape of
 * the corner pictures. QMShowTip drives it: it makes the dialog object once, then calls Open,
 * SetTitle and Navigate. The order matters, because Open rebuilds both windows and resets the
 * title, and Navigate refuses to work without them.
 */
#include "platform/ui/QMTipDlg.h"

#include <exdisp.h>
#include <exdispid.h>

#include "base/LogFile.h"
#include "base/QMMessage.h"
#include "framework/afxdisp.h"
#include "platform/draw/BitmapHelpers.h"

namespace {

const char TIP_TITLE[] = "温馨提示";
const char TIP_TITLE_PREFIX[] = "温馨提示 - ";
const char BLANK_PAGE[] = "about:blank";

// Navigates without letting a failed call out.
void NavigateBrowser(CWebBrowser2& browser, LPCSTR url) {
  try {
    browser.Navigate(url, NULL, NULL, NULL, NULL);
  } catch (CException* e) {
    g_LogFile.Log("【CQMTipDlg】浏览器无法打开页面");
    e->Delete();
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CQMTipDlg, CQMFrameDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CQMTipDlg, CQMFrameDialog)
  ON_EVENT(CQMTipDlg, IDC_TIP_BROWSER, DISPID_WINDOWCLOSING, OnWindowClosing, VTS_BOOL VTS_PBOOL)
END_EVENTSINK_MAP()

CQMTipDlg::CQMTipDlg(CWnd* pParentWnd)
    : CQMFrameDialog(IDD_QM_TIP, pParentWnd), m_strTitle(TIP_TITLE), m_rcBrowser(0, 0, 0, 0), m_nWidth(0),
      m_nHeight(0), m_pTipParent(pParentWnd) {
  m_bDrawCaption = FALSE;
  m_titleFont.CreateFont(12, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "宋体");
}

CQMTipDlg::~CQMTipDlg() {
  if (m_browser.GetSafeHwnd()) m_browser.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

int CQMTipDlg::Open(int nWidth, int nHeight) {
  // The browser is a child of the dialog, so it is destroyed first, while its parent still exists.
  if (m_browser.GetSafeHwnd()) m_browser.DestroyWindow();
  if (m_hWnd) DestroyWindow();
  // Every tip shows its own title.
  m_strTitle = TIP_TITLE;
  // The close button's state from the previous window must not carry over to the new one.
  m_bCloseHover = m_bClosePressed = FALSE;
  if (!Create(IDD_QM_TIP, NULL)) return 0;
  if (!LoadFrameBitmaps()) {
    g_LogFile.Log("【CQMTipDlg::Open】资源模块缺少提示窗口的边框图片");
    DestroyWindow();
    return 0;
  }
  // Needs the window and the frame pictures, so it follows LoadFrameBitmaps; without either it
  // does nothing.
  BuildRegion();
  if (!m_browser.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_TIP_BROWSER)) {
    g_LogFile.Log("【CQMTipDlg::Open】无法创建浏览器控件");
    DestroyWindow();
    return 0;
  }
  Resize(nWidth, nHeight);
  return 1;
}

void CQMTipDlg::Resize(int nWidth, int nHeight) {
  if (!m_hWnd || !m_browser.GetSafeHwnd()) return;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  // A change of size also sends WM_SIZE, and OnSize then rebuilds the region to match.
  SetWindowPos(&wndTop, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  CenterWindow(m_pTipParent);
  const CSize* s = m_layout.m_sizes;
  // What the four borders leave over. With borders of 4 left, right and bottom and 28 on top, a
  // 400 x 300 window gives (4, 28, 396, 296), a page of 392 x 268.
  m_rcBrowser = CRect(s[FRAME_LEFT].cx, s[FRAME_TOP].cy, nWidth - s[FRAME_RIGHT].cx, nHeight - s[FRAME_BOTTOM].cy);
  // A window smaller than its own borders would give a negative width or height; 0 is used
  // instead.
  const int w = m_rcBrowser.Width() > 0 ? m_rcBrowser.Width() : 0;
  const int h = m_rcBrowser.Height() > 0 ? m_rcBrowser.Height() : 0;
  m_browser.SetWindowPos(NULL, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQMTipDlg::SetTitle(LPCSTR lpszTitle) {
  if (!lpszTitle || !*lpszTitle) return;
  m_strTitle = CString(TIP_TITLE_PREFIX) + lpszTitle;
  if (!m_hWnd) return;
  SetWindowText(m_strTitle);
  DrawFrame();
}

int CQMTipDlg::Navigate(LPCSTR lpszAddress) {
  if (!m_hWnd || !m_browser.GetSafeHwnd()) return 0;
  std::string url;
  if (!lpszAddress || !TipAddressAllowed(lpszAddress, &url)) {
    g_LogFile.Log("【CQMTipDlg::Navigate】不打开这个地址：%s", lpszAddress ? lpszAddress : "");
    return 0;
  }
  // The address written by TipAddressAllowed is opened and remembered, not the caller's text. A
  // refused address has already returned, so it neither changes the page nor shows the window.
  NavigateBrowser(m_browser, url.c_str());
  m_strAddress = url.c_str();
  if (!IsWindowVisible()) ShowWindow(SW_SHOW);
  if (!m_browser.IsWindowVisible()) m_browser.ShowWindow(SW_SHOW);
  return 1;
}

void CQMTipDlg::DrawFrame() {
  // The frame comes first because the title is drawn over it with a transparent background.
  CQMFrameDialog::DrawFrame();
  if (!m_hWnd || !HasFrameBitmaps()) return;
  HDC dc = ::GetWindowDC(m_hWnd);
  if (!dc) return;
  const CSize size = WindowSize();
  RECT rc = {0, 8, size.cx, size.cy};
  HGDIOBJ old = ::SelectObject(dc, m_titleFont.GetSafeHandle());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::DrawTextA(dc, m_strTitle, m_strTitle.GetLength(), &rc, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
}

void CQMTipDlg::BuildRegion() {
  if (!m_hWnd || !HasFrameBitmaps()) return;
  const CSize size = WindowSize();
  HRGN region = ::CreateRectRgn(0, 0, size.cx, size.cy);
  // Each corner's key is one of its own corner pixels: the outer one.
  struct Corner {
    int piece, keyX, keyY;
  } corners[] = {{FRAME_TOP_LEFT, 0, 0},
                 {FRAME_TOP_RIGHT, -1, 0},
                 {FRAME_BOTTOM_RIGHT, -1, -1},
                 {FRAME_BOTTOM_LEFT, 0, -1}};
  // Each corner's whole box is cut out of the rectangle, then the picture's own shape is moved
  // there and added back. For a 10 x 8 top-right piece in a window 400 wide, with its offset at
  // (390, 0), the box is 390 to 400 by 0 to 8. If no shape can be made, the corner stays cut out.
  for (const Corner& c : corners) {
    const CPoint at = m_layout.CornerOffset(c.piece, size.cx, size.cy);
    const CSize& s = m_layout.m_sizes[c.piece];
    HRGN cut = ::CreateRectRgn(at.x, at.y, at.x + s.cx, at.y + s.cy);
    ::CombineRgn(region, region, cut, RGN_DIFF);
    ::DeleteObject(cut);
    if (HRGN shape = BitmapToRegionAt(m_hBitmaps[c.piece], c.keyX, c.keyY)) {
      ::OffsetRgn(shape, at.x, at.y);
      ::CombineRgn(region, region, shape, RGN_OR);
      ::DeleteObject(shape);
    }
  }
  // The window owns the region from here on.
  if (!SetWindowRgn(region, TRUE)) ::DeleteObject(region);
}

void CQMTipDlg::OnSize(UINT nType, int cx, int cy) {
  // The region depends on the window's size, so it is rebuilt after every resize.
  CQMFrameDialog::OnSize(nType, cx, cy);
  BuildRegion();
}

void CQMTipDlg::OnCancel() {
  // Leaving the page unloads it, so it does not go on running behind a hidden window.
  if (m_browser.GetSafeHwnd()) NavigateBrowser(m_browser, BLANK_PAGE);
  m_strAddress = BLANK_PAGE;
  EndDialog(IDCANCEL);
}

void CQMTipDlg::OnWindowClosing(BOOL, BOOL* pCancel) {
  // The page asked to close its window: the browser stays, the tip closes.
  if (pCancel) *pCancel = TRUE;
  OnCancel();
}

int QMShowTip(CWnd** ppTipWnd, CWnd* pOwner, const TIP_MSG& tip) {
  if (!ppTipWnd || tip.address.empty()) return 0;
  CQMTipDlg* dlg = dynamic_cast<CQMTipDlg*>(*ppTipWnd);
  if (!dlg) {
    if (*ppTipWnd) return 0;  // something else holds the place
    // The object is stored in *ppTipWnd before Open is tried, so after a failed Open the next tip
    // reuses it.
    dlg = new CQMTipDlg(pOwner);
    *ppTipWnd = dlg;
  }
  if (!dlg->Open(tip.nWidth, tip.nHeight)) return 0;
  dlg->SetTitle(tip.title.c_str());
  return dlg->Navigate(tip.address.c_str());
}

int QMShowTip(CWnd** ppTipWnd, CWnd* pOwner, const CQMMessage& msg) {
  TIP_MSG tip;
  if (!ReadTipMsg(msg, &tip)) return 0;
  return QMShowTip(ppTipWnd, pOwner, tip);
}
