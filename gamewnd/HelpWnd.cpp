/*
 * Shows the local help pages in a browser control inside a shaped pop-up. Create leads to
 * OnCreate, which makes the back image first and then the close button, the browser and the link
 * on top of it. ShowFan navigates and then shows the window; the close button only hides it, so
 * the controls live on for the next call. The link erases itself with m_linkBack, a piece that
 * Draw cuts from the back image before writing the text.
 */
#include "gamewnd/HelpWnd.h"

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "gamewnd/HelpAddress.h"
#include "platform/services/QMResource.h"
#include "platform/services/ThemePaths.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CHelpWnd, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCHITTEST()
  ON_COMMAND(IDC_HELPWND_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CHelpLink, CQMHyperLink)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CHelpLink::OnEraseBkgnd(CDC* pDC) {
  // Until Draw has made the piece there is nothing to copy, so the control's default erasing runs.
  if (!m_pOwner || !m_pOwner->m_linkBack.IsValid()) return (BOOL)Default();
  const CBackImage& b = m_pOwner->m_linkBack;
  b.CopyTo(pDC->GetSafeHdc(), 0, 0, b.m_nWidth, b.m_nHeight, 0, 0);
  return TRUE;
}

CHelpWnd::CHelpWnd(IClientFrame* pFrame) : CGameWnd(pFrame), m_rcLink(0, 0, 0, 0) { m_link.m_pOwner = this; }

CHelpWnd::~CHelpWnd() {
  // Destroyed here, while the object is still a CHelpWnd: in a base destructor the message map
  // would be the base's and OnDestroy would not run.
  if (m_hWnd) DestroyWindow();
}

BOOL CHelpWnd::Create() { return CreatePopup("HelpWnd"); }

int CHelpWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Answering -1 here, as at each failure below, makes the window's creation fail, and so Create
  // answers FALSE.
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CHelpWnd::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeHelpWndKeys& k = theme->HelpWnd;
  // Shape, size and back image from the picture; white text, no background.
  if (!ShapeToBitmap(theme->Bitmap(TI_HELPWND), 20)) return -1;
  // Both settings belong to the back image's DC, which is why they follow ShapeToBitmap; Draw
  // relies on them and does not set them again.
  SetBkMode(m_back.m_hDC, TRANSPARENT);
  SetTextColor(m_back.m_hDC, RGB(255, 255, 255));

  if (!m_btnClose.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(k.ptBtnClose.x, k.ptBtnClose.y,
                                                                        k.ptBtnClose.x + 1, k.ptBtnClose.y + 1),
                         this, IDC_HELPWND_CLOSE))
    return -1;
  m_btnClose.SetBitmap(theme->Bitmap(TI_HELPWNDBTNCLOSE), 4, -1, 0);

  if (!m_browser.Create(NULL, WS_CHILD | WS_VISIBLE, *AsRect(k.rcHelp), this, IDC_HELPWND_BROWSER)) {
    g_LogFile.Log("【CHelpWnd::OnCreate】浏览器控件无法创建");
    return -1;
  }
  // The theme gives only the corner; the size is fixed at 110 x 30. The same rectangle places the
  // link, cuts its background and decides the hit test, so it must be set before Draw.
  m_rcLink.SetRect(k.ptBtnView.x, k.ptBtnView.y, k.ptBtnView.x + 110, k.ptBtnView.y + 30);
  if (!m_link.Create("", WS_CHILD | WS_VISIBLE, m_rcLink, this, IDC_HELPWND_LINK)) return -1;
  m_link.m_crText = RGB(255, 255, 255);
  m_link.m_crLink = RGB(255, 255, 255);
  SetLinkText();
  Draw();
  return 0;
}

void CHelpWnd::OnDestroy() {
  // With the images gone, a later Draw stops at its validity check.
  m_back.Free();
  m_linkBack.Free();
  CGameWnd::OnDestroy();
}

CString CHelpWnd::GetGameTitle() const {
  CString resource;
  resource.LoadString(IDS_HELP_SITE);
  CString lang = QMGetLangURL("MahJong");
  std::string address = HelpLinkAddress((LPCSTR)m_strLink, (LPCSTR)lang, (LPCSTR)resource);
  return CString(address.c_str());
}

void CHelpWnd::SetLinkText() {
  // An address may be set before the window exists: m_strLink keeps it, and OnCreate calls this
  // again once the link is made.
  if (!m_link.m_hWnd) return;
  CString format, text;
  format.LoadString(IDS_HELP_LINK);
  text.Format(format, (LPCSTR)GetGameTitle());
  m_link.SetWindowText(text);
  m_link.Invalidate();
}

void CHelpWnd::SetTitle(LPCSTR lpszText) {
  m_strLink = lpszText ? lpszText : "";
  SetLinkText();
}

void CHelpWnd::Navigate(int nFan) {
  // Stored before the attempt, so it holds the address even when the browser refuses it.
  m_strLastUrl = HelpPageAddress(g_szModuleDir, nFan);
  try {
    m_browser.Navigate(m_strLastUrl.c_str(), NULL, NULL, NULL, NULL);
  } catch (CException* e) {
    // A failure is only logged and the exception freed, so ShowFan still goes on to show the
    // window.
    g_LogFile.Log("【CHelpWnd::Navigate】浏览器无法打开帮助页面");
    e->Delete();
  }
}

void CHelpWnd::ShowFan(int nFan) {
  if (!m_hWnd) return;
  Navigate(nFan);
  const ThemePoint& at = m_pFrame->GetTheme()->HelpWnd.ptWnd;
  SetWindowPos(NULL, at.x, at.y, m_back.m_nWidth, m_back.m_nHeight, SWP_SHOWWINDOW | SWP_NOZORDER);
}

void CHelpWnd::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CHelpWnd::OnCloseButton() { Hide(); }

void CHelpWnd::ApplyTheme(CGameTheme* pTheme) {
  if (pTheme && m_btnClose.m_hWnd) m_btnClose.SetBitmap(pTheme->Bitmap(TI_HELPWNDBTNCLOSE), 4, 0, 250);
}

UINT CHelpWnd::OnNcHitTest(CPoint point) {
  CPoint at = point;
  ScreenToClient(&at);
  // The point arrives in screen coordinates, hence the conversion. Inside the link the default
  // answer stands so that it can be clicked; elsewhere the body passes for a caption, which lets
  // the system drag the window.
  if (m_rcLink.PtInRect(at)) return (UINT)Default();
  return HTCAPTION;
}

void CHelpWnd::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  {
    // The block ends the lock right after the theme's copy; the remaining drawing uses only the
    // window's own DCs.
    CSpriteLock lock(m_pFrame);
    theme->BitBlt(m_back.m_hDC, 0, 0, m_back.m_nWidth, m_back.m_nHeight, theme->Bitmap(TI_HELPWND), 0, 0, SRCCOPY);
  }
  // The link shows the picture behind it (without the text it covers).
  if (m_linkBack.Create(m_rcLink.Width(), m_rcLink.Height()))
    m_back.CopyTo(m_linkBack.m_hDC, 0, 0, m_rcLink.Width(), m_rcLink.Height(), m_rcLink.left, m_rcLink.top);
  CString text;
  text.LoadString(IDS_HELP_TEXT);
  HGDIOBJ old = SelectObject(m_back.m_hDC, theme->m_hFont);
  TextOutA(m_back.m_hDC, m_rcLink.left, m_rcLink.top + 2, text, text.GetLength());
  SelectObject(m_back.m_hDC, old);
}
