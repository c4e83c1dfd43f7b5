// The exchange dialog: the player turns part of the second balance into
// table money, answering a platform offer (PM_EXCHANGE_OFFER) or opened from
// the exchange notice with the frame's rate. OK checks the amount against
// the minimum and the most the balance buys, rounds it down to a multiple
// of the unit and sends PM_EXCHANGE; cancelling an offer closes the game.
#pragma once

#include "base/QMMessage.h"
#include "client/IClientFrame.h"
#include "gamewnd/dialogs/ExchangeRules.h"
#include "platform/ui/CoolButton.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/QMSkinDialog.h"

class CDlgExchange : public CQMSkinDialog {
 public:
  enum { IDD = IDD_EXCHANGE, AMOUNT_MAX_CHARS = 7 };
  CDlgExchange(IClientFrame* pFrame, CWnd* pParent = NULL);

  // For an offer: rate and minimum from it; 2 without a dialog when its
  // rate is 0 or it is too short for its fields (logged).
  INT_PTR DoModalForOffer(const CQMMessage* pOffer);
  // From the frame's command: 2 without a dialog for a rate below 1.
  INT_PTR DoModalWithRate(int nRate);
  void SetRate(int nRate) { m_rules.SetRate(nRate); }
  void SetMinimum(int nValue) { m_rules.SetMinimum(nValue); }

  int m_nAmount;  // exchanged with the edit 1008

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAmountChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int OwnBalance() const;
  // The edit's number, FALSE when it holds none.
  BOOL ReadAmount(int* pAmount);

  CExchangeRules m_rules;
  IClientFrame* m_pFrame;
  const CQMMessage* m_pOffer;
  CQMHyperLink m_wndLink;
  CCoolButton m_wndOK;
  CCoolButton m_wndCancel;
  CEdit m_wndAmount;
  COLORREF m_crEditText;
  HBRUSH m_hEditBrush;
};
