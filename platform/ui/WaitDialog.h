// The wait dialog as the logon uses it: the skinned form once the skinned
// dialogs' paths are set up, else the plain one. A skinned dialog that
// cannot be created (a missing layout key or picture) logs once for the
// process and the plain form is shown in its place, so the user still sees
// what the program is waiting for.
#pragma once

#include "framework/afxwin.h"

class CQMSkinWaitDlg;
class CQMWaitDlg;

class CWaitDialog {
 public:
  // Nothing is shown until the first Show.
  explicit CWaitDialog(CWnd* pCenterWnd = NULL);
  ~CWaitDialog();

  // 0 when neither form could be shown. The title only shows on the
  // skinned form (the plain one has a caption exactly with its cancel
  // button).
  BOOL Show(LPCSTR lpszText, BOOL bShowCancel, BOOL bShowTitle);
  BOOL ShowById(UINT nIDText, BOOL bShowCancel, BOOL bShowTitle);
  // Whether the user pressed cancel (or Escape) since the last Show.
  BOOL IsCancelled() const;
  // The window shown, or NULL.
  CWnd* GetWindow() const;
  // Destroys the window (the destructor does too).
  void Close();

 private:
  CWnd* m_pCenterWnd;
  CQMSkinWaitDlg* m_pSkinned;
  CQMWaitDlg* m_pPlain;
};
