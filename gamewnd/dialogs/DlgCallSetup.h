// The call set-up panel: a modeless skinned dialog with the two options a
// ready-hand declaration carries (win only on a self-drawn tile, kong
// allowed after the declaration), placed at the theme's point beside the
// table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/IClientFrame.h"
#include "platform/ui/QMSkinDialog.h"

class CDlgCallSetup : public CQMSkinDialog {
 public:
  enum { IDD = IDD_CALL_SETUP };
  CDlgCallSetup(IClientFrame* pFrame, CWnd* pParent);

  // The modeless panel, hidden, owned by the frame window. FALSE when the
  // template or the skin is missing.
  BOOL Create();
  // 0 hides; otherwise: the main window restored when iconic, the panel
  // moved to the theme point, both boxes cleared (the win restriction
  // ticked and disabled when the table's option word asks for it), shown.
  void ShowAt(int nShow);
  // Writes both options into the GM_CALL request being built (header
  // first, size bytes; nothing when it is too short).
  void GetChoices(uint8_t* pRequest, size_t nSize);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 private:
  IClientFrame* m_pFrame;
};
