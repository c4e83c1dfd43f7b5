/*
 * Builds the About box in OnInitDialog: skin and subclass the controls, load the icon, size the
 * window, move the controls inside the skin, then fill in the texts. The icon control serves only
 * as a placeholder, since OnPostPaint draws the icon itself at that control's position. m_hIcon
 * belongs to the dialog from loading until OnDestroy.
 */
#include "platform/ui/QMAboutDlg.h"

#include "platform/services/ResourceIdentity.h"
#include "platform/ui/WaitAboutLayout.h"

BEGIN_MESSAGE_MAP(CQMAboutDlg, CQMSkinDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CQMAboutDlg::CQMAboutDlg(int nIconId, CWnd* pParentWnd)
    : CQMSkinDialog(IDD, pParentWnd), m_nIconId(nIconId), m_hIcon(NULL) {
  SetSkinName("About");
}

BOOL CQMAboutDlg::OnInitDialog() {
  m_wndOK.LoadSkin(this, IDOK, GetSkinSection(), "IDOK", 0, 0, TRUE);
  m_wndText1.SubclassDlgItem(IDC_ABOUT_TEXT1, this);
  m_wndText2.SubclassDlgItem(IDC_ABOUT_TEXT2, this);
  CWnd* pIcon = GetDlgItem(IDC_ABOUT_ICON);

  LPCSTR name = MAKEINTRESOURCEA(m_nIconId);
  // Loaded without LR_SHARED, so the handle is the dialog's own and OnDestroy has to free it.
  if (HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON))
    m_hIcon = (HICON)::LoadImageA(module, name, IMAGE_ICON, 32, 32, 0);
  if (m_hIcon && pIcon) pIcon->SendMessage(STM_SETICON, (WPARAM)m_hIcon, 0);

  // The size does not depend on the template: 332 x 85 inside the skin.
  const CSize size = AboutBoxSize(m_nBorderWidth, m_nCaptionHeight);
  SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // The template places the controls relative to the inner area.
  CRect inner;
  GetInnerRect(&inner);
  CWnd* const controls[] = {pIcon, &m_wndText1, &m_wndText2, &m_wndOK};
  for (CWnd* pCtrl : controls) {
    if (!pCtrl || !pCtrl->GetSafeHwnd()) continue;
    CRect r;
    pCtrl->GetWindowRect(&r);
    ScreenToClient(&r);
    // Shifts by the inner area's origin: a control at (10, 5) with an inner origin of (4, 24)
    // moves to (14, 29).
    pCtrl->SetWindowPos(NULL, r.left + inner.left, r.top + inner.top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_wndText1.m_crText = m_crCtrlText;
  m_wndText2.m_crText = m_crCtrlText;

  m_strText1.Format("%s\n%s %s Build%s", g_szFileDescription, g_szProductName, g_szVersion, g_szSpecialBuild);
  m_strText2.Format("%s\n%s", g_szCompanyName, g_szLegalCopyright);
  if (m_hIcon && pIcon) pIcon->ShowWindow(SW_HIDE);  // drawn by OnPostPaint

  // Centring comes after the resize because it works from the window's final size.
  if (GetParent()) CenterWindow();
  m_wndText1.SetWindowText(m_strText1);
  m_wndText2.SetWindowText(m_strText2);
  CString format, title;
  format.LoadString(IDS_ABOUT_TITLE);
  title.Format(format, g_szProductName);
  SetWindowText(title);
  return TRUE;
}

void CQMAboutDlg::OnPostPaint(CDC* pDC) {
  CWnd* pIcon = GetDlgItem(IDC_ABOUT_ICON);
  if (!m_hIcon || !pIcon) return;
  CRect r;
  // A hidden window keeps its rectangle, so it still gives the place to draw at.
  pIcon->GetWindowRect(&r);
  ScreenToClient(&r);
  ::DrawIconEx(pDC->GetSafeHdc(), r.left, r.top, m_hIcon, 32, 32, 0, NULL, DI_NORMAL);
}

void CQMAboutDlg::OnDestroy() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = NULL;
  CQMSkinDialog::OnDestroy();
}
