// The charge dialog: the platform offers to top up the table money; OK
// accepts with PM_CHARGE. Its texts come from the offer and the table's
// charge number; with the offer's mode flag it shows only its first lines.
#pragma once

#include "base/QMMessage.h"
#include "client/IClientFrame.h"
#include "platform/ui/CoolButton.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/QMSkinDialog.h"

class CDlgCharge : public CQMSkinDialog {
 public:
  enum { IDD = IDD_CHARGE, MODE_FLAG_HEIGHT = 110 };
  CDlgCharge(IClientFrame* pFrame, CWnd* pParent = NULL);

  // Runs the dialog for a PM_CHARGE_OFFER; an offer too short for its
  // fields is logged and answered IDCANCEL without a dialog.
  INT_PTR DoModalWithOffer(const CQMMessage* pOffer);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  IClientFrame* m_pFrame;
  const CQMMessage* m_pOffer;
  CQMHyperLink m_wndLink;
  CCoolButton m_wndOK;
};
