// Dialogs made from templates of the resource module: modal (DoModal, with
// the library's own loop, so that every message of the thread keeps being
// dispatched and walks the PreTranslateMessage tree) and modeless (Create);
// and the data exchange between a dialog's controls and its members.
#pragma once

#include "framework/afxwin.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // Modeless: the template is taken from the resource module (or the
  // program when the resource module lacks it); a NULL parent means the
  // main window. FALSE when the template is missing or creation failed.
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
  // For DoModal on an in-memory template instead of a resource.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);

  // Modal: disables the owner, runs until EndDialog and answers its result;
  // -1 when the template is missing or the window could not be created.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  void SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont*) {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL ContinueModal() override;

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  // Called before the dialog procedure sees WM_INITDIALOG.
  virtual void PreInitDialog() {}

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 public:
  LPCSTR m_lpszTemplateName;  // a name, or an id made with MAKEINTRESOURCE
  UINT m_nIDHelp;
  LPCDLGTEMPLATE m_lpDialogTemplate;
  CWnd* m_pParentWnd;

 private:
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  LPCDLGTEMPLATE FindTemplate(HINSTANCE* phInst) const;
  BOOL m_bModal;
  BOOL m_bInitFailed;  // OnInitDialog threw: the window is not kept
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// The dialog procedure of every CDialog: WM_INITDIALOG goes to the object's
// OnInitDialog; everything else is handled by the window's message map
// before the dialog manager sees it. An exception out of OnInitDialog is
// logged and the creation fails (DoModal -1, Create FALSE).
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// One run of DoDataExchange. CWnd::UpdateData(TRUE) reads the controls
// into the members, UpdateData(FALSE) writes the members into the controls;
// a value that does not convert (or a missing control) answers FALSE with
// the focus on that control, and a dialog's controls send no notifications
// to it meanwhile.
class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl;
  BOOL m_bEditLastControl;

  // The control nIDC of the dialog; a missing control fails the exchange.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange as failed: the focus goes to the last control (its
  // text selected when it is an edit) and UpdateData answers FALSE.
  [[noreturn]] void Fail();
};

// Attaches rControl to the dialog's control nIDC (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Window text. The numeric forms accept blanks around an optional sign and
// digits; anything else, or a value out of range, fails.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
// Check box state (0, 1 or 2).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Index of the checked radio button in the group that starts at nIDC; -1
// when none is checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Selection index of a list box or combo box; -1 for none.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Text limit of an edit control, after its DDX_Text.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
