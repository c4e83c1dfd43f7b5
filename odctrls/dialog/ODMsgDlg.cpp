/*
 * Shows a message box on the skinned dialog and returns the chosen button's answer. The
 * constructor turns the box type into a button layout; OnInitDialog then attaches the template's
 * controls, shows and centres the buttons of that layout, and starts the count-down if one was
 * asked for. OnCommand looks clicks up in the same layout, so placing and answering follow one
 * table. A one-second timer counts down in the caption and ends the dialog with -1.
 */
#include "odctrls/dialog/ODMsgDlg.h"

#include <string>

#include "odctrls/ODCtrl.h"
#include "odctrls/tooltip/TipDevice.h"
#include "odctrls/res/ODCtrlResIds.h"

IMPLEMENT_DYNAMIC(CODMsgDlg, CODDialog)

BEGIN_MESSAGE_MAP(CODMsgDlg, CODDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CODMsgDlg::CODMsgDlg(const char* text, const char* title, UINT type, int seconds, CWnd* parent)
    : m_strText(text ? text : ""), m_strTitle(title ? title : ""), m_nType(type), m_nCount(seconds), m_nButtons(0) {
  m_pParentWnd = parent;
  m_nButtons = MessageButtons(type, m_layout);
}

INT_PTR CODMsgDlg::DoModal() { return DoModalOnTemplate(DialogID); }

BOOL CODMsgDlg::Create(CWnd* parent) { return CreateOnTemplate(DialogID, parent); }

int CODMsgDlg::ButtonId(int slot) const {
  const int ids[4] = {Btn1ID, Btn2ID, Btn3ID, Btn4ID};
  return slot >= 0 && slot < 4 ? ids[slot] : 0;
}

BOOL CODMsgDlg::OnInitDialog() {
  SetWindowText(m_strTitle);
  if (::GetDlgItem(m_hWnd, TextID)) {
    m_text.SubclassDlgItem(TextID, this);
    m_text.SetTransparent(TRUE);
    m_text.SetBorderWidth(0);
    m_text.SetWindowText(m_strText);
  }
  // Every button starts hidden, so a slot the type does not use stays out of sight; a slot the
  // template lacks is passed over.
  for (int slot = 0; slot < 4; ++slot) {
    HWND button = ::GetDlgItem(m_hWnd, ButtonId(slot));
    if (!button) continue;
    m_buttons[slot].SubclassDlgItem(ButtonId(slot), this);
    m_buttons[slot].ShowWindow(SW_HIDE);
  }
  const BOOL result = CODDialog::OnInitDialog();

  // The type's buttons, centred in a row where the template's first button
  // stands.
  RECT client, first = {0, 0, 0, 0};
  GetClientRect(&client);
  if (HWND b = ::GetDlgItem(m_hWnd, ButtonId(0))) {
    ::GetWindowRect(b, &first);
    ScreenToClient(&first);
  }
  const int gap = 8;
  int total = 0;
  for (int i = 0; i < m_nButtons; ++i) {
    CODButton& b = m_buttons[m_layout[i].slot];
    if (!b.m_hWnd) continue;
    RECT r;
    b.GetWindowRect(&r);
    // The gap counts from the second button on: two buttons 75 wide make 75 + 8 + 75 = 158, so in
    // a client 300 wide the row starts at 71.
    total += (r.right - r.left) + (total ? gap : 0);
  }
  int x = (client.right - total) / 2;
  CWnd* focus = nullptr;
  for (int i = 0; i < m_nButtons; ++i) {
    CODButton& b = m_buttons[m_layout[i].slot];
    if (!b.m_hWnd) continue;
    if (m_layout[i].caption != MESSAGE_CAPTION_OWN) {
      char caption[64] = {0};
      // The string ids must run in the same order as the MESSAGE_CAPTION values, since one offset
      // serves both; if the load fails the template's caption stays.
      if (::LoadStringA(TipResourceModule(), IDS_OD_ABORT + m_layout[i].caption - MESSAGE_CAPTION_ABORT, caption,
                        sizeof caption) > 0)
        b.SetWindowText(caption);
    }
    RECT r;
    b.GetWindowRect(&r);
    b.SetWindowPos(NULL, x, first.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    b.ShowWindow(SW_SHOW);
    x += (r.right - r.left) + gap;
    if (!focus) focus = &b;
  }
  if (focus) {
    SetDefID(static_cast<UINT>(focus->GetDlgCtrlID()));
    GotoDlgCtrl(focus);
  }
  // Without an icon the text takes the icon's room.
  HWND image = ::GetDlgItem(m_hWnd, ImageID);
  if (image && m_icon.IsLocked() && m_text.m_hWnd) {
    RECT i, t;
    ::GetWindowRect(image, &i);
    m_text.GetWindowRect(&t);
    ScreenToClient(&i);
    ScreenToClient(&t);
    m_text.MoveWindow(i.left, t.top, t.right - i.left, t.bottom - t.top);
  }
  if (m_nCount > 0) {
    SetTimer(TIMER_COUNT, 1000, NULL);
    ShowCount();
  }
  CenterWindow();
  // FALSE tells Windows that the focus is already set; TRUE would let it set the focus itself.
  return focus ? FALSE : result;
}

void CODMsgDlg::OnSkinApplied() {
  const char* icons[4] = {IconWarning, IconInformation, IconQuestion, IconStop};
  const int which = MessageIcon(m_nType);
  m_icon.Reset();
  if (which >= 0) ODLoadSkinImage(icons[which], &m_icon);
}

void CODMsgDlg::DrawClient(CDC* pDC, const RECT&) {
  HWND part = ::GetDlgItem(m_hWnd, ImageID);
  if (!part || m_icon.IsLocked()) return;
  RECT r;
  ::GetWindowRect(part, &r);
  ScreenToClient(&r);
  SIZE s;
  m_icon.GetSize(&s);
  RECT at = {r.left, r.top, r.left + s.cx, r.top + s.cy};
  m_icon.Draw(pDC, &at, 0);
}

BOOL CODMsgDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (lParam && HIWORD(wParam) == BN_CLICKED) {
    for (int i = 0; i < m_nButtons; ++i)
      if (ButtonId(m_layout[i].slot) == id && ::IsWindowVisible(reinterpret_cast<HWND>(lParam))) {
        // The answer comes from the layout, not from the control id: slot 0 gives IDOK in an OK
        // box and IDRETRY in a Retry and Cancel box.
        EndDialog(m_layout[i].result);
        return TRUE;
      }
  }
  if (id == IDCANCEL) {  // Escape or the close button
    // A result of 0, as for Yes and No, means that only a button may answer: the command is
    // swallowed and the dialog stays.
    if (const int answer = MessageCloseResult(m_nType)) EndDialog(answer);
    return TRUE;
  }
  return CODDialog::OnCommand(wParam, lParam);
}

void CODMsgDlg::ShowCount() {
  const std::string title = CountdownTitle(m_nCount, static_cast<const char*>(m_strTitle));
  CODTxtMov& text = m_caption.m_text;
  TXTMOV_ITEM item;
  bool has = false;
  text.WithModel([&](CTxtMovModel& m) { has = m.GetItem(0, 0, &item); });
  if (has) {
    // The item is read, changed and written back, so that its other settings survive the new text.
    item.text = title;
    text.SetItem(0, 0, &item);
  } else {
    text.SetText(title.c_str());
  }
  PaintNonClient();
}

void CODMsgDlg::OnTimer(UINT id) {
  if (id == TIMER_COUNT) {
    --m_nCount;
    // From 3 seconds the ticks leave 2, 1 and 0, and the third one ends the dialog.
    if (m_nCount <= 0) {
      KillTimer(TIMER_COUNT);
      EndDialog(-1);
    }
    ShowCount();
  }
  CODDialog::OnTimer(id);
}
