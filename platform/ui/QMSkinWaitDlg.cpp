/*
 * Shows a line of text in a modeless dialog whose window, once created, is reused by later calls
 * to Show. Each Show clears the cancel flag, hides the window, measures the text, resizes and
 * places everything, then shows the result. Cancelling closes nothing: it sets m_bCancelled, which
 * the owner has to poll through IsCancelled.
 */
#include "platform/ui/QMSkinWaitDlg.h"

#include "base/LogFile.h"
#include "platform/ui/MsgBoxParts.h"
#include "platform/ui/QMWaitDlg.h"
#include "platform/ui/SkinLayoutFile.h"
#include "platform/ui/WaitAboutLayout.h"

BEGIN_MESSAGE_MAP(CQMSkinWaitDlg, CQMSkinDialog)
  ON_COMMAND(IDC_WAIT_CANCEL, OnCancelCommand)
  ON_COMMAND(QM_CMD_CLOSE, OnCancelCommand)
END_MESSAGE_MAP()

CQMSkinWaitDlg::CQMSkinWaitDlg(LPCSTR lpszText, BOOL bShowCancel, CWnd* pCenterWnd, LPCSTR lpszSkinName)
    : CQMSkinDialog(IDD, pCenterWnd),
      m_bShowCancel(bShowCancel),
      m_bCancelled(FALSE),
      m_bCreated(FALSE),
      m_hIcon(NULL),
      m_pCenterWnd(pCenterWnd),
      m_pFont(NULL) {
  SetSkinName(lpszSkinName ? lpszSkinName : "Wait");
  // The window is created while the constructor runs, so OnInitDialog and OnPostPaint are this
  // class's own, even when a class derived from it is being built.
  if (lpszText) Show(lpszText, FALSE, FALSE);
}

CQMSkinWaitDlg::~CQMSkinWaitDlg() {
  // The window goes before the icon, because OnPostPaint draws with m_hIcon.
  if (m_bCreated && m_hWnd) DestroyWindow();
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

BOOL CQMSkinWaitDlg::OnInitDialog() {
  m_wndIcon.SubclassDlgItem(IDC_WAIT_ICON, this);
  m_wndText.SubclassDlgItem(IDC_WAIT_TEXT, this);
  m_wndText.m_crText = m_crCtrlText;
  m_wndCancel.LoadSkin(this, IDC_WAIT_CANCEL, GetSkinSection(), "IDCANCEL", 0, 0, TRUE);
  const std::string icon = SkinReadString(CSkinLayoutFile(), GetSkinSection(), "Icon", SKIN_DIALOG_ONLY, "");
  if (!icon.empty()) {
    m_hIcon = (HICON)::LoadImageA(NULL, SkinPicturePath(icon).c_str(), IMAGE_ICON, 64, 64, LR_LOADFROMFILE);
    if (!m_hIcon) g_LogFile.Log("【CQMSkinWaitDlg】the icon \"%s\" could not be loaded", icon.c_str());
  }
  return TRUE;
}

BOOL CQMSkinWaitDlg::ShowById(UINT nIDText, BOOL bShowCancel, BOOL bShowTitle) {
  CString text;
  text.LoadString(nIDText);
  return Show(text, bShowCancel, bShowTitle);
}

BOOL CQMSkinWaitDlg::Show(LPCSTR lpszText, BOOL bShowCancel, BOOL bShowTitle) {
  m_bShowCancel = bShowCancel;
  m_bCancelled = FALSE;
  SetShowTitle(bShowCancel || bShowTitle);
  if (!m_bCreated) {
    if (!Create(IDD, NULL)) {
      g_LogFile.Log("【CQMSkinWaitDlg】the skinned wait dialog could not be created");
      return FALSE;
    }
    // Set only after success, so a failed creation is tried again by the next Show.
    m_bCreated = TRUE;
  }
  ShowWindow(SW_HIDE);
  m_strText = lpszText ? lpszText : "";
  m_wndText.SetWindowText(m_strText);

  CRect window, inner, iconRect, button;
  GetWindowRect(&window);
  GetInnerRect(&inner);
  m_wndIcon.GetWindowRect(&iconRect);
  m_wndCancel.GetWindowRect(&button);
  const CSize text = MeasureTextExtent(&m_wndText, m_pFont, m_strText);
  // The first argument is the frame's thickness: a 300 x 120 window with a 290 x 90 inner area
  // gives 10 x 30.
  const SkinWaitLayout layout =
      SkinWaitLayOut(CSize(window.Width() - inner.Width(), window.Height() - inner.Height()), text,
                     bShowCancel != FALSE, CSize(button.Width(), button.Height()),
                     CSize(iconRect.Width(), iconRect.Height()));
  SetWindowPos(NULL, 0, 0, layout.window.cx, layout.window.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  m_wndCaptionBar.ShowButton(SW_HIDE, 0);

  GetInnerRect(&inner);
  CRect r = layout.icon;
  r.OffsetRect(inner.left, inner.top);
  // The control is placed even when a loaded icon replaces it, because OnPostPaint takes the
  // drawing position from its rectangle.
  PlaceControl(&m_wndIcon, r, m_hIcon == NULL);
  r = layout.text;
  r.OffsetRect(inner.left, inner.top);
  PlaceControl(&m_wndText, r, TRUE);
  if (bShowCancel) {
    r = layout.cancel;
    r.OffsetRect(inner.left, inner.top);
    PlaceControl(&m_wndCancel, r, TRUE);
  } else {
    m_wndCancel.ShowWindow(SW_HIDE);
  }
  CenterWindow(m_pCenterWnd);
  ShowWindow(SW_SHOW);
  // Paints at once, so the text appears even if the caller goes straight into work that handles no
  // messages.
  UpdateWindow();
  return TRUE;
}

void CQMSkinWaitDlg::OnPostPaint(CDC* pDC) {
  if (!m_hIcon) return;
  CRect r;
  m_wndIcon.GetWindowRect(&r);
  ScreenToClient(&r);
  ::DrawIconEx(pDC->GetSafeHdc(), r.left, r.top, m_hIcon, 32, 32, 0, NULL, DI_NORMAL);
}
