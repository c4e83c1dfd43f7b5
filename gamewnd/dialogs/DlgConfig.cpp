/*
 * Edits the caller's settings record through a dialog. OnInitDialog copies the record into the
 * members and UpdateData(FALSE) puts them in the controls; OnOK reads them back and passes them to
 * ApplyConfigChoices. The scheme list carries each scheme's number as item data, because schemes
 * without a name are left out and positions then differ from numbers.
 */
#include "gamewnd/dialogs/DlgConfig.h"

#include <windows.h>

namespace {

// The scheme files of the current folder.
class CSchemeFiles : public ISchemeNames {
 public:
  // The empty default covers a missing file or key; BuildSchemeList skips such a scheme.
  std::string SchemeName(int n) override {
    char name[256] = {0};
    ::GetPrivateProfileStringA("config", "name", "", name, sizeof name, SchemeFilePath(n).c_str());
    return name;
  }
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgConfig, CQMSkinDialog)
END_MESSAGE_MAP()

CDlgConfig::CDlgConfig(SETTINGS_RECORD* pRecord, CWnd* pParent, bool bLookOn)
    : CQMSkinDialog(IDD, pParent),
      m_nListenMode(0),
      m_nShowItemTip(0),
      m_nShowFlash(1),
      m_pRecord(pRecord),
      m_bLookOn(bLookOn) {
  SetSkinName("Config");
}

void CDlgConfig::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_CONFIG_LISTEN_OWN, m_nListenMode);
  DDX_Check(pDX, IDC_CONFIG_ITEM_TIP, m_nShowItemTip);
  DDX_Check(pDX, IDC_CONFIG_FLASH, m_nShowFlash);
}

BOOL CDlgConfig::OnInitDialog() {
  m_wndOK.LoadSkin(this, IDOK, GetSkinSection(), "IDOK", 0, 0, TRUE);
  m_wndCancel.LoadSkin(this, IDCANCEL, GetSkinSection(), "IDCANCEL", 0, 0, TRUE);
  SetDefID(IDOK);
  GotoDlgCtrl(&m_wndOK);
  m_wndCaptionBar.ShowButton(0, 0);
  m_wndScheme.CreateFromDlgItem(IDC_CONFIG_SCHEME, this);

  CSchemeFiles files;
  int selected = -1;
  const std::vector<SCHEME_ITEM> items = BuildSchemeList(&files, m_pRecord ? m_pRecord->Language : 0, &selected);
  if (m_wndScheme.m_hWnd) {
    for (const SCHEME_ITEM& item : items) {
      const int index = m_wndScheme.AddString(item.name.c_str());
      // With schemes 0 and 2 named, scheme 2 sits at index 1 but keeps 2 as its data, which OnOK
      // reads back.
      if (index >= 0) m_wndScheme.SetItemData(index, (DWORD)item.nScheme);
    }
    if (selected >= 0) m_wndScheme.SetCurSel(selected);
    if (m_bLookOn) m_wndScheme.EnableWindow(FALSE);
  }
  if (m_pRecord) {
    m_nListenMode = ListenModeRadio(m_pRecord->ListenMode);
    m_nShowItemTip = (int)m_pRecord->ShowItemTip;
    m_nShowFlash = (int)m_pRecord->ShowFlash;
  }
  // Must follow the copying above, since it moves the members into the controls.
  UpdateData(FALSE);
  if (GetParent()) CenterWindow();
  return FALSE;  // the focus is on OK
}

void CDlgConfig::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The scheme starts as -1, which makes ApplyConfigChoices leave Language as it was.
  CONFIG_CHOICES choices = {-1, m_nListenMode, m_nShowItemTip, m_nShowFlash};
  const int index = m_wndScheme.m_hWnd ? m_wndScheme.GetCurSel() : CB_ERR;
  if (index != CB_ERR) choices.nScheme = (int)m_wndScheme.GetItemData(index);
  if (m_pRecord) ApplyConfigChoices(choices, m_pRecord);
  EndDialog(IDOK);
}
