/*
 * Builds a message box on a skinned dialog, leaving text, buttons, countdown and replies to m_box.
 * The constructors only store the values and name the skin; the window work waits for
 * OnInitDialog, which binds the controls, loads icon and buttons, computes the layout, resizes the
 * window around it and then starts the countdown. Later button and timer messages are passed on to
 * m_box along with this dialog.
 */
#include "platform/ui/QMSkinMsgBox.h"

#include "base/LogFile.h"
#include "platform/ui/SkinLayoutFile.h"

BEGIN_MESSAGE_MAP(CQMSkinMsgBox, CQMSkinDialog)
  ON_COMMAND_RANGE(IDC_MSGBOX_BUTTON1, IDC_MSGBOX_BUTTON3, OnButton)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CQMSkinMsgBox::CQMSkinMsgBox(LPCSTR lpszText, UINT nFlags, int nSeconds)
    : CQMSkinDialog(IDD, NULL), m_box(lpszText, nFlags, nSeconds, FALSE), m_hIcon(NULL), m_bIconOwned(FALSE) {
  SetSkinName("MsgBox");
}

CQMSkinMsgBox::CQMSkinMsgBox(UINT nIDText, UINT nFlags, int nSeconds)
    : CQMSkinDialog(IDD, NULL), m_box(nIDText, nFlags, nSeconds, FALSE), m_hIcon(NULL), m_bIconOwned(FALSE) {
  SetSkinName("MsgBox");
}

CQMSkinMsgBox::CQMSkinMsgBox(BOOL bReplyMode, LPCSTR lpszText, UINT nFlags, int nSeconds)
    : CQMSkinDialog(IDD, NULL), m_box(lpszText, nFlags, nSeconds, bReplyMode), m_hIcon(NULL), m_bIconOwned(FALSE) {
  SetSkinName("MsgBox");
}

CQMSkinMsgBox::~CQMSkinMsgBox() {
  // Only an icon loaded from a file is destroyed. The one from LoadIcon is shared by the system
  // and must be left alone.
  if (m_bIconOwned && m_hIcon) ::DestroyIcon(m_hIcon);
}

void CQMSkinMsgBox::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_MSGBOX_ICON, m_wndIcon);
  DDX_Control(pDX, IDC_MSGBOX_COUNTDOWN, m_wndCountdown);
  DDX_Control(pDX, IDC_MSGBOX_TEXT, m_wndText);
  DDX_Text(pDX, IDC_MSGBOX_TEXT, m_box.m_strText);
  DDX_Text(pDX, IDC_MSGBOX_REPLY1, m_box.m_strReply1);
  DDX_Text(pDX, IDC_MSGBOX_REPLY2, m_box.m_strReply2);
}

BOOL CQMSkinMsgBox::OnInitDialog() {
  // This runs DoDataExchange, which also attaches the control members, so it has to come before
  // any of them is used.
  if (!UpdateData(FALSE)) {
    g_LogFile.Log("【CQMSkinMsgBox】template %d lacks a control of the box", IDD);
    EndDialog(-1);
    return FALSE;
  }
  // The icon: a file named by the kind's key in the box's own section, or
  // the system's icon when the key is empty.
  const MsgBoxIcon kind = MsgBoxIconOf(m_box.m_nFlags);
  const std::string file = SkinReadString(CSkinLayoutFile(), GetSkinSection(), kind.skinKey, SKIN_DIALOG_ONLY, "");
  if (!file.empty()) {
    // A named file that fails to load leaves m_hIcon NULL: the system icon is not tried, and the
    // layout is told there is no icon.
    m_hIcon = (HICON)::LoadImageA(NULL, SkinPicturePath(file).c_str(), IMAGE_ICON, 64, 64, LR_LOADFROMFILE);
    m_bIconOwned = m_hIcon != NULL;
  } else {
    m_hIcon = ::LoadIconA(NULL, MAKEINTRESOURCEA(kind.systemIcon));
  }
  m_wndIcon.ShowWindow(SW_HIDE);  // drawn by OnPostPaint at 32 x 32

  const MsgBoxButtonSet& set = MsgBoxButtons(m_box.m_nFlags);
  for (int i = 0; i < set.count; ++i)
    m_wndButton[i].LoadSkin(this, IDC_MSGBOX_BUTTON1 + i, GetSkinSection(), set.keys[i], 0, 0, TRUE);
  // The buttons the set does not use are attached too, since InitButtons is handed all three.
  for (int i = set.count; i < 3; ++i) m_wndButton[i].SubclassDlgItem(IDC_MSGBOX_BUTTON1 + i, this);
  CWnd* const buttons[3] = {&m_wndButton[0], &m_wndButton[1], &m_wndButton[2]};
  m_box.InitButtons(this, buttons);
  m_wndText.m_crText = m_crCtrlText;

  MsgBoxLayoutInput in =
      m_box.LayoutInput(&m_wndText, &m_wndIcon, m_hIcon != NULL, &m_wndButton[0], &m_wndCountdown);
  in.icon = CSize(32, 32);
  MsgBoxLayoutResult layout = MsgBoxSkinLayout(in);

  CRect inner, window;
  GetInnerRect(&inner);
  GetWindowRect(&window);
  // Window minus inner size is the frame's thickness. With a window 300 wide, an inner width of
  // 290 and a layout 200 wide, the new width is 210.
  SetWindowPos(NULL, 0, 0, window.Width() - inner.Width() + layout.size.cx,
               window.Height() - inner.Height() + layout.size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Read again because the resize changed it. Layout rectangles count from the inner area's
  // corner, so a left of 10 with inner.left 4 lands at 14.
  GetInnerRect(&inner);
  const CPoint origin(inner.left, inner.top);
  auto at = [&](CRect r) {
    r.OffsetRect(origin);
    return r;
  };
  m_rcIcon = at(layout.icon);
  PlaceControl(&m_wndText, at(layout.text), TRUE);
  for (int i = 0; i < m_box.m_nButtons; ++i) PlaceControl(&m_wndButton[i], at(layout.buttons[i]), TRUE);
  PlaceControl(&m_wndCountdown, at(layout.countdown), m_box.m_nSeconds > 0);
  m_box.PlaceReplyFields(this, at(layout.replyField));
  m_wndCaptionBar.ShowButton(SW_HIDE, 0);
  m_box.StartCountdown(this, &m_wndCountdown);
  CenterWindow(AfxGetMainWnd());
  m_box.ApplyDefault(this, buttons);
  // FALSE keeps the dialog manager from moving the focus to its own default control.
  return FALSE;
}

void CQMSkinMsgBox::OnPostPaint(CDC* pDC) {
  if (m_hIcon) ::DrawIconEx(pDC->GetSafeHdc(), m_rcIcon.left, m_rcIcon.top, m_hIcon, 32, 32, 0, NULL, DI_NORMAL);
}

void CQMSkinMsgBox::OnOK() {
  if (!m_box.EndingWithReply()) return;
  // The reply fields are copied back into m_box before the dialog ends, while the controls still
  // exist.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CQMSkinMsgBox::OnButton(UINT nID) { m_box.OnButton(this, (int)(nID - IDC_MSGBOX_BUTTON1)); }

void CQMSkinMsgBox::OnTimer(UINT nIDEvent) {
  Default();
  m_box.OnTick(this, &m_wndCountdown, nIDEvent);
}
