// The settings dialog of the table: the sound scheme (from the scheme
// files' names), the listen mode (each player's own voice, or the chosen
// scheme for the table's calls), the prop tips and the prop animations.
// OK writes the choices into the caller's record; Cancel leaves it alone.
#pragma once

#include "client/GameProtocol.h"
#include "gamewnd/dialogs/GameDialogRules.h"
#include "odctrls/combo/ODComboBox.h"
#include "platform/ui/CoolButton.h"
#include "platform/ui/QMSkinDialog.h"

class CDlgConfig : public CQMSkinDialog {
 public:
  enum { IDD = IDD_GAME_CONFIG };
  // The record is the caller's; in look-on mode the scheme cannot be chosen.
  CDlgConfig(SETTINGS_RECORD* pRecord, CWnd* pParent, bool bLookOn = false);

  int m_nListenMode;   // radio index of the group 1022
  int m_nShowItemTip;  // check 1027
  int m_nShowFlash;    // check 1028

  CODComboBox& SchemeList() { return m_wndScheme; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  SETTINGS_RECORD* m_pRecord;
  bool m_bLookOn;
  // The sound-scheme list: the skinned combo box in the place of the
  // template's.
  CODComboBox m_wndScheme;
  CCoolButton m_wndOK;
  CCoolButton m_wndCancel;
};
