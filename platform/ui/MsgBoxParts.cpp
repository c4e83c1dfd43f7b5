/*
 * Drives a message box from its flags to its result, working on the dialog and controls that the
 * caller hands in. InitButtons has to come first: it sets the button count that LayoutInput and
 * OnButton rely on, and the default answer with which an expired count-down ends. m_pFont must be
 * set before the text is measured. The box then ends through OnButton or OnTick, and both stop the
 * timer before they store the result and close the dialog.
 */
#include "platform/ui/MsgBoxParts.h"

#include <string>
#include <vector>

namespace {
// Holds the window's device context with the font selected from construction to destruction, so
// the lines of a text are measured under one font. Without a usable font the context's current one
// applies.
class WndMeasure : public IMsgBoxMeasure {
 public:
  WndMeasure(CWnd* pWnd, CFont* pFont) : m_pWnd(pWnd), m_dc(::GetDC(pWnd->GetSafeHwnd())), m_old(NULL) {
    if (m_dc && pFont && pFont->GetSafeHandle()) m_old = ::SelectObject(m_dc, pFont->GetSafeHandle());
  }
  ~WndMeasure() override {
    // The old font goes back before the context is released, so the dialog's font does not stay
    // selected in it.
    if (m_old) ::SelectObject(m_dc, m_old);
    if (m_dc) ::ReleaseDC(m_pWnd->GetSafeHwnd(), m_dc);
  }
  CSize Measure(const std::string& line) override {
    SIZE size = {0, 0};
    if (m_dc) ::GetTextExtentPoint32A(m_dc, line.data(), (int)line.size(), &size);
    return CSize(size.cx, size.cy);
  }

 private:
  CWnd* m_pWnd;
  HDC m_dc;
  HGDIOBJ m_old;
};

CSize WindowSize(CWnd* pWnd) {
  // A control that is absent or has no window counts as 0 x 0 in the layout.
  if (!pWnd || !pWnd->GetSafeHwnd()) return CSize(0, 0);
  CRect r;
  pWnd->GetWindowRect(&r);
  return CSize(r.Width(), r.Height());
}
}  // namespace

void PlaceControl(CWnd* pCtrl, const CRect& rect, BOOL show) {
  if (!pCtrl || !pCtrl->GetSafeHwnd()) return;
  pCtrl->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  pCtrl->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CMsgBoxParts::CMsgBoxParts(LPCSTR text, UINT flags, int seconds, BOOL replyMode)
    : m_strText(text ? text : ""),
      m_nFlags(flags & ~MSG_BOX_SECOND_FIELD),
      m_nSeconds(seconds > 0 ? seconds : 0),
      m_nButtons(0),
      m_nAnswer{IDOK, 0, 0},
      m_nDefault(IDOK),
      m_pFont(NULL),
      m_bSecondField(FALSE),
      m_bReplyMode(replyMode),
      m_nResult(IDOK),
      m_bTimer(FALSE),
      m_bEndingWithReply(FALSE) {}

CMsgBoxParts::CMsgBoxParts(UINT stringId, UINT flags, int seconds, BOOL replyMode)
    : CMsgBoxParts((LPCSTR)NULL, flags, seconds, replyMode) {
  m_strText.LoadString(stringId);
}

// A button without a window is skipped and its answer stays as it was: after construction, IDOK
// for button 0 and 0 for the other two.
void CMsgBoxParts::InitButtons(CDialog*, CWnd* const buttons[3]) {
  const MsgBoxButtonSet& set = MsgBoxButtons(m_nFlags);
  m_nButtons = set.count;
  for (int i = 0; i < 3; ++i) {
    if (!buttons[i] || !buttons[i]->GetSafeHwnd()) continue;
    if (i < set.count) {
      CString caption;
      caption.LoadString(set.captions[i]);
      buttons[i]->SetWindowText(caption);
      buttons[i]->ShowWindow(SW_SHOW);
      m_nAnswer[i] = set.answers[i];
    } else {
      buttons[i]->ShowWindow(SW_HIDE);
      m_nAnswer[i] = 0;
    }
  }
  m_nDefault = MsgBoxDefaultOf(m_nFlags, set).defaultAnswer;
  m_nResult = m_nDefault;
}

void CMsgBoxParts::ApplyDefault(CDialog* pBox, CWnd* const buttons[3]) {
  const MsgBoxDefault d = MsgBoxDefaultOf(m_nFlags, MsgBoxButtons(m_nFlags));
  if (d.defaultIndex >= 0 && buttons[d.defaultIndex])
    pBox->SendMessage(DM_SETDEFID, (WPARAM)buttons[d.defaultIndex]->GetDlgCtrlID(), 0);
  CWnd* pFocus = buttons[d.focusIndex];
  // WM_NEXTDLGCTL, unlike a bare SetFocus, also keeps the dialog's default-button border in step
  // with the focus.
  if (pFocus && pFocus->GetSafeHwnd())
    pBox->SendMessage(WM_NEXTDLGCTL, (WPARAM)pFocus->GetSafeHwnd(), TRUE);
}

CSize CMsgBoxParts::MeasureText(CWnd* pMeasureWnd) const {
  WndMeasure measure(pMeasureWnd, m_pFont);
  return MsgBoxTextSize(MsgBoxSplitLines((LPCSTR)m_strText), measure);
}

MsgBoxLayoutInput CMsgBoxParts::LayoutInput(CWnd* pMeasureWnd, CWnd* pIcon, BOOL hasIcon, CWnd* pButton,
                                              CWnd* pCountdown) const {
  MsgBoxLayoutInput in;
  in.text = MeasureText(pMeasureWnd);
  in.hasIcon = hasIcon != FALSE;
  in.icon = WindowSize(pIcon);
  in.button = WindowSize(pButton);
  in.buttonCount = m_nButtons;
  in.countdown = WindowSize(pCountdown);
  in.replyMode = m_bReplyMode != FALSE;
  in.secondField = m_bSecondField != FALSE;
  return in;
}

void CMsgBoxParts::PlaceReplyFields(CDialog* pBox, const CRect& rect) {
  CWnd* pField1 = pBox->GetDlgItem(IDC_MSGBOX_REPLY1);
  CWnd* pField2 = pBox->GetDlgItem(IDC_MSGBOX_REPLY2);
  if (!m_bReplyMode) {
    if (pField1) pField1->ShowWindow(SW_HIDE);
    if (pField2) pField2->ShowWindow(SW_HIDE);
    return;
  }
  CWnd* pShown = m_bSecondField ? pField2 : pField1;
  CWnd* pHidden = m_bSecondField ? pField1 : pField2;
  PlaceControl(pShown, rect, TRUE);
  if (pHidden) pHidden->ShowWindow(SW_HIDE);
}

void CMsgBoxParts::StartCountdown(CDialog* pBox, CWnd* pCountdown) {
  if (m_nSeconds <= 0) return;
  // When no timer can be had m_bTimer stays FALSE, and the box then waits for a button.
  m_bTimer = pBox->SetTimer(1, 1000) != 0;
  if (pCountdown) {
    CString s;
    s.Format("%d", m_nSeconds);
    pCountdown->SetWindowText(s);
  }
}

void CMsgBoxParts::StopCountdown(CDialog* pBox) {
  if (!m_bTimer) return;
  pBox->KillTimer(1);
  m_bTimer = FALSE;
}

void CMsgBoxParts::OnTick(CDialog* pBox, CWnd* pCountdown, UINT_PTR nIDEvent) {
  // KillTimer leaves a tick that is already queued, so one can still arrive after the stop;
  // m_bTimer is FALSE by then and the tick is dropped.
  if (nIDEvent != 1 || !m_bTimer || m_nSeconds <= 0) return;
  // With 3 seconds the control shows 3 at the start, then 2, 1 and 0, and the third tick ends the
  // box.
  --m_nSeconds;
  if (pCountdown) {
    CString s;
    s.Format("%d", m_nSeconds);
    pCountdown->SetWindowText(s);
  }
  if (m_nSeconds > 0) return;
  StopCountdown(pBox);
  HWND hCapture = ::GetCapture();
  // A button held down with the mouse owns the capture, so it is let go before the box ends. A
  // capture held outside this box is left alone.
  if (hCapture && (hCapture == pBox->m_hWnd || ::IsChild(pBox->m_hWnd, hCapture))) ::ReleaseCapture();
  m_nResult = m_nDefault;
  pBox->EndDialog(m_nDefault);
}

void CMsgBoxParts::OnButton(CDialog* pBox, int k) {
  if (k < 0 || k >= m_nButtons) return;
  StopCountdown(pBox);
  m_nResult = m_nAnswer[k];
  if (!m_bReplyMode) {
    pBox->EndDialog(m_nResult);
    return;
  }
  // SendMessage returns only after the command has been handled, so the flag covers just that
  // handling. A posted command would find it cleared again.
  m_bEndingWithReply = TRUE;
  pBox->SendMessage(WM_COMMAND, IDOK, 0);
  m_bEndingWithReply = FALSE;
}
