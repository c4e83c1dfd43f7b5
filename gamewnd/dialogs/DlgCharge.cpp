/*
 * Shows a top-up offer as four formatted lines and a link, and sends the acceptance when OK is
 * pressed. DoModalWithOffer reads the message once to refuse one it cannot use, then keeps just
 * the pointer; OnInitDialog reads it again and lets ChargeTexts choose the numbers. The offer
 * message must therefore stay alive until DoModal returns.
 */
#include "gamewnd/dialogs/DlgCharge.h"

#include <cstring>

#include "client/GameMsgBuild.h"
#include "client/GameMsgView.h"
#include "client/GameProtocol.h"
#include "gamewnd/dialogs/ExchangeRules.h"

namespace {

// Both numbers are handed to the format in each case; a string with a single placeholder ignores
// the surplus one.
void SetFormatted(CWnd* dlg, int id, UINT format, int a, int b = 0) {
  CString f, text;
  f.LoadString(format);
  text.Format(f, a, b);
  dlg->SetDlgItemText(id, text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCharge, CQMSkinDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCharge::CDlgCharge(IClientFrame* pFrame, CWnd* pParent)
    : CQMSkinDialog(IDD, pParent), m_pFrame(pFrame), m_pOffer(NULL) {
  SetSkinName("Charge");
}

INT_PTR CDlgCharge::DoModalWithOffer(const CQMMessage* pOffer) {
  CHARGE_OFFER_MSG offer;
  if (!pOffer || !ReadGameMsg(*pOffer, GAME_MAX_PLAYERS, &offer)) return IDCANCEL;
  m_pOffer = pOffer;
  return DoModal();
}

BOOL CDlgCharge::OnInitDialog() {
  m_wndOK.LoadSkin(this, IDOK, GetSkinSection(), "IDOK", 0, 0, TRUE);
  SetDefID(IDOK);
  GotoDlgCtrl(&m_wndOK);

  CHARGE_OFFER_MSG offer;
  // A failed second read leaves a zeroed offer, so ChargeTexts works on defined values.
  if (!m_pOffer || !ReadGameMsg(*m_pOffer, GAME_MAX_PLAYERS, &offer)) std::memset(&offer, 0, sizeof offer);
  const TABLE_INFO* table = m_pFrame ? m_pFrame->GetTableInfo() : NULL;
  const CHARGE_TEXTS t = ChargeTexts(offer, table ? table->nChargeNumber : 0);
  SetFormatted(this, IDC_GAMEDLG_TEXT1, IDS_CHARGE_TABLE, t.nTable);
  SetFormatted(this, IDC_GAMEDLG_TEXT2, IDS_CHARGE_TIMES_LEFT, t.nTimesLeft);
  SetFormatted(this, IDC_GAMEDLG_TEXT3, IDS_CHARGE_AMOUNT, t.nAmount);
  SetFormatted(this, IDC_GAMEDLG_TEXT4, IDS_CHARGE_RULE, t.nRuleTimes, t.nRuleAmount);

  m_crTitle = RGB(255, 255, 255);
  m_crCtrlText = RGB(255, 255, 255);
  m_wndLink.SubclassDlgItem(IDC_GAMEDLG_LINK, this);
  m_wndLink.m_crText = m_crCtrlText;
  m_wndLink.m_crLink = RGB(255, 214, 102);  // links read on the dark body
  CString link;
  link.LoadString(IDS_CHARGE_LINK);
  m_wndLink.SetWindowText(link);
  m_wndCaptionBar.ShowButton(0, 0);
  if (CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL) CenterWindow(frame);

  // The resize keeps the top left corner, so the shortened dialog stays where the full one was
  // centred.
  if (t.bModeFlag) {
    CRect inner;
    GetInnerRect(&inner);
    SetWindowPos(NULL, 0, 0, inner.Width(), MODE_FLAG_HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return FALSE;  // the focus is on OK
}

void CDlgCharge::OnOK() {
  const CMsgWriter msg = BuildCharge();
  // Without a frame nothing is sent, but the dialog still ends with IDOK.
  if (m_pFrame) m_pFrame->SendGameMsg(msg.Data());
  EndDialog(IDOK);
}

void CDlgCharge::OnDestroy() { CQMSkinDialog::OnDestroy(); }
