/*
 * Keeps at most one dialog object per form and passes each question on to the one that exists.
 * Show creates the object on first use and reuses it afterwards, so a later call updates the same
 * dialog. Close deletes both and nulls the pointers, which lets it run again from the destructor.
 */
#include "platform/ui/WaitDialog.h"

#include "base/LogFile.h"
#include "platform/services/ThemePaths.h"
#include "platform/ui/QMSkinWaitDlg.h"
#include "platform/ui/QMWaitDlg.h"

namespace {
bool g_loggedSkinned = false;
}  // namespace

CWaitDialog::CWaitDialog(CWnd* pCenterWnd) : m_pCenterWnd(pCenterWnd), m_pSkinned(NULL), m_pPlain(NULL) {}

CWaitDialog::~CWaitDialog() { Close(); }

void CWaitDialog::Close() {
  delete m_pSkinned;
  m_pSkinned = NULL;
  delete m_pPlain;
  m_pPlain = NULL;
}

BOOL CWaitDialog::Show(LPCSTR lpszText, BOOL bShowCancel, BOOL bShowTitle) {
  // An existing plain dialog wins even when g_dwSkinUI is set, so the form does not change between
  // calls until Close.
  if (!m_pPlain && g_dwSkinUI) {
    if (!m_pSkinned) m_pSkinned = new CQMSkinWaitDlg(NULL, FALSE, m_pCenterWnd, NULL);
    if (m_pSkinned->Show(lpszText, bShowCancel, bShowTitle)) return TRUE;
    // IsCancelled asks m_pSkinned first, so a failed one left here would answer for the plain
    // dialog.
    delete m_pSkinned;
    m_pSkinned = NULL;
    if (!g_loggedSkinned) {
      g_loggedSkinned = true;
      g_LogFile.Log("【CWaitDialog】the skinned wait dialog could not be shown; the plain one is used");
    }
  }
  if (!m_pPlain) m_pPlain = new CQMWaitDlg(NULL, FALSE, m_pCenterWnd);
  return m_pPlain->Show(lpszText, bShowCancel);
}

BOOL CWaitDialog::ShowById(UINT nIDText, BOOL bShowCancel, BOOL bShowTitle) {
  CString text;
  text.LoadString(nIDText);
  return Show(text, bShowCancel, bShowTitle);
}

BOOL CWaitDialog::IsCancelled() const {
  if (m_pSkinned) return m_pSkinned->IsCancelled();
  return m_pPlain ? m_pPlain->IsCancelled() : FALSE;
}

CWnd* CWaitDialog::GetWindow() const {
  if (m_pSkinned && m_pSkinned->GetSafeHwnd()) return m_pSkinned;
  if (m_pPlain && m_pPlain->GetSafeHwnd()) return m_pPlain;
  return NULL;
}
