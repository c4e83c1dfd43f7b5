/*
 * Runs the dialog that buys table money with the second balance. An entry method sets the rate,
 * and for an offer the minimum, in m_rules before DoModal; OnInitDialog fills the controls from
 * them, OnAmountChange keeps the cost line current, and OnOK has the rules judge the amount before
 * it sends the request. Whether m_pOffer is set separates an answered offer from a dialog opened
 * by rate: it changes the message sent and what Cancel does. The offer message must outlive the
 * modal call.
 */
#include "gamewnd/dialogs/DlgExchange.h"

#include <climits>
#include <cstring>

#include "client/GameMsgBuild.h"
#include "client/GameMsgView.h"
#include "client/GameProtocol.h"
#include "mahjong/MahJongPlayer.h"
#include "platform/services/QMResource.h"
#include "platform/services/ThemePaths.h"
#include "platform/ui/QMMessageBox.h"
#include "platform/ui/SkinLayout.h"

namespace {

// Takes 64 bits because costs and maxima can exceed an int, and clamps for the int placeholder:
// 3,000,000,000 is shown as 2,147,483,647.
CString Formatted(UINT format, long long value) {
  CString f, text;
  f.LoadString(format);
  text.Format(f, (int)(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgExchange, CQMSkinDialog)
  ON_WM_DESTROY()
  ON_EN_CHANGE(IDC_EXCHANGE_AMOUNT, OnAmountChange)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgExchange::CDlgExchange(IClientFrame* pFrame, CWnd* pParent)
    : CQMSkinDialog(IDD, pParent),
      m_nAmount(0),
      m_pFrame(pFrame),
      m_pOffer(NULL),
      m_crEditText(0x808080),
      m_hEditBrush(NULL) {
  SetSkinName("Exchange");
}

INT_PTR CDlgExchange::DoModalForOffer(const CQMMessage* pOffer) {
  EXCHANGE_OFFER_MSG offer;
  if (!pOffer || !ReadGameMsg(*pOffer, GAME_MAX_PLAYERS, &offer)) return IDCANCEL;
  if (offer.nRate == 0) return IDCANCEL;
  // The rate goes first because SetRate resets the minimum to rate / 100; in the other order the
  // offer's own minimum would be lost.
  m_rules.SetRate(offer.nRate);
  m_rules.SetMinimum(offer.nMinimum);
  m_pOffer = pOffer;
  return DoModal();
}

INT_PTR CDlgExchange::DoModalWithRate(int nRate) {
  if (nRate < 1) return IDCANCEL;
  m_rules.SetRate(nRate);
  // Clears an offer left from an earlier run, so Cancel does not close the frame and the request
  // is not marked as an answer.
  m_pOffer = NULL;
  return DoModal();
}

// A missing frame or player counts as a balance of 0. The maximum is then 0 too, so CheckAmount
// refuses whatever is entered.
int CDlgExchange::OwnBalance() const {
  if (!m_pFrame) return 0;
  const PLAYER_INFO* info = m_pFrame->GetPlayerInfo(m_pFrame->GetLaunchChair());
  return info ? info->nBalance2 : 0;
}

void CDlgExchange::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EXCHANGE_AMOUNT, m_wndAmount);
  DDX_Text(pDX, IDC_EXCHANGE_AMOUNT, m_nAmount);
}

BOOL CDlgExchange::OnInitDialog() {
  const char* section = GetSkinSection();
  m_wndOK.LoadSkin(this, IDOK, section, "IDOK", 0, 0, TRUE);
  m_wndCancel.LoadSkin(this, IDCANCEL, section, "IDCANCEL", 0, 0, TRUE);
  SetDefID(IDOK);
  GotoDlgCtrl(&m_wndOK);

  // The common section's colour is the fallback for the dialog's own section, and grey is the
  // fallback for both.
  m_crEditText = QMGetIniColor(SKIN_COMMON_SECTION, "ctrlcolor", 0x808080, g_szThemeFile);
  m_crEditText = QMGetIniColor(section, "ctrlcolor", m_crEditText, g_szThemeFile);
  // The control brush is the same colour: the edit gets a field of its own.
  m_hEditBrush = ::GetSysColorBrush(COLOR_WINDOW);

  SetDlgItemText(IDC_GAMEDLG_TEXT2, Formatted(IDS_EXCHANGE_BALANCE, OwnBalance()));
  SetDlgItemText(IDC_GAMEDLG_TEXT3, Formatted(IDS_EXCHANGE_MINIMUM, m_pOffer ? m_rules.Minimum() : 0));
  m_crTitle = RGB(255, 255, 255);
  m_crCtrlText = RGB(255, 255, 255);
  m_wndLink.SubclassDlgItem(IDC_GAMEDLG_LINK, this);
  m_wndLink.m_crText = m_crCtrlText;
  m_wndLink.m_crLink = RGB(255, 214, 102);  // links read on the dark body
  const char* notice = m_pFrame ? m_pFrame->GetNoticeText() : "";
  CString text = notice ? notice : "";
  // The frame's notice wins; the resource text stands in when it is null or empty.
  if (text.IsEmpty()) text.LoadString(IDS_EXCHANGE_NOTICE);
  m_wndLink.SetWindowText(text);
  m_wndCaptionBar.ShowButton(0, 0);

  m_nAmount = m_rules.InitialAmount();
  if (CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL) CenterWindow(frame);
  // DDX_Control attaches m_wndAmount during this call, so the text limit and OnAmountChange have
  // to come after it.
  UpdateData(FALSE);
  m_wndAmount.SendMessage(EM_LIMITTEXT, AMOUNT_MAX_CHARS, 0);
  OnAmountChange();
  return FALSE;  // the focus is on OK
}

// Reads a signed number, so -5 comes through as a value and is later refused as below the minimum.
// Empty, non-numeric or overflowing text returns FALSE and leaves *pAmount untouched.
BOOL CDlgExchange::ReadAmount(int* pAmount) {
  BOOL ok = FALSE;
  const int value = (int)::GetDlgItemInt(m_hWnd, IDC_EXCHANGE_AMOUNT, &ok, TRUE);
  if (ok) *pAmount = value;
  return ok;
}

// OK is enabled by the presence of text, not by a valid number: unreadable text shows a cost of 0,
// and OnOK then returns without doing anything.
void CDlgExchange::OnAmountChange() {
  const BOOL hasText = m_wndAmount.m_hWnd && m_wndAmount.GetWindowTextLength() > 0;
  m_wndOK.EnableWindow(hasText);
  if (!hasText) return;
  int amount = 0;
  if (!ReadAmount(&amount)) amount = 0;
  SetDlgItemText(IDC_GAMEDLG_TEXT1, Formatted(IDS_EXCHANGE_COST, m_rules.Cost(amount)));
}

void CDlgExchange::OnOK() {
  int amount = 0;
  if (!ReadAmount(&amount)) return;
  m_nAmount = amount;
  // Both refusals return with the dialog open, so the player can correct the amount.
  const CExchangeRules::Check check = m_rules.CheckAmount(amount, OwnBalance());
  if (check.verdict == CExchangeRules::EXCHANGE_BELOW_MINIMUM) {
    QMAlertText(Formatted(IDS_EXCHANGE_MIN, check.shown), MB_ICONEXCLAMATION, 0);
    return;
  }
  if (check.verdict == CExchangeRules::EXCHANGE_ABOVE_MAXIMUM) {
    QMAlertText(Formatted(IDS_EXCHANGE_MAX, check.shown), MB_ICONEXCLAMATION, 0);
    return;
  }
  // Without the game object nothing is sent and the dialog stays.
  if (!m_pFrame || !m_pFrame->GetTableInfo()) return;
  // At rate 1000 the unit is 10, so 57 becomes 50. The player is told and the 50 is sent without a
  // second press of OK.
  if (check.verdict == CExchangeRules::EXCHANGE_ROUNDED) {
    m_nAmount = check.amount;
    QMAlertText(Formatted(IDS_EXCHANGE_ROUNDED, check.amount), MB_ICONEXCLAMATION, 0);
  }
  const CMsgWriter msg = BuildExchange((uint32_t)check.amount, m_pOffer != NULL);
  m_pFrame->SendGameMsg(msg.Data());
  EndDialog(IDOK);
}

void CDlgExchange::OnCancel() {
  if (m_pOffer && m_pFrame) {
    CWnd* frame = m_pFrame->GetFrameWnd();
    // Posted rather than sent, so the frame handles the close after this handler has returned and
    // ended the dialog.
    if (frame && frame->m_hWnd) frame->PostMessage(WM_CLOSE);
  }
  EndDialog(IDCANCEL);
}

HBRUSH CDlgExchange::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CQMSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Handles are compared because pWnd may be a temporary wrapper. The second test stops two null
  // handles from matching before the edit is attached.
  if (pWnd && pWnd->m_hWnd == m_wndAmount.m_hWnd && m_wndAmount.m_hWnd) {
    pDC->SetTextColor(m_crEditText);
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    // A system colour brush belongs to Windows and must not be deleted here or in OnDestroy.
    return m_hEditBrush;
  }
  return brush;
}

void CDlgExchange::OnDestroy() { CQMSkinDialog::OnDestroy(); }
