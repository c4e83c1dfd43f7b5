// CDialog: creation from templates through the creation hook (so that the
// object sees WM_NCCREATE and WM_CREATE), the modal run on the window's own
// modal loop, and the dialog procedure.
#include <exception>

#include "framework/afxdlg.h"
#include "framework/afximpl.h"
#include "framework/dlgimpl.h"
#include "base/LogFile.h"

namespace {
// Creates dialogs and runs them modally while keeping window and object in step. DoModal finds the
// template, disables the owner, and has CreateDlgIndirect build the window under the creation
// hook; during creation AfxDlgProc calls OnInitDialog. The loop then runs until EndDialog stores a
// result, after which DoModal enables the owner and destroys the window. This per-thread handle
// names the dialog whose control notifications OnWndMsg swallows for the moment.
thread_local HWND t_hWndLockoutNotify = NULL;

// A numeric template ID travels in the pointer itself, so it must be told apart before printing;
// formatting it as a string would read from an invalid address.
void LogTemplateName(const char* where, LPCSTR name) {
  if (IS_INTRESOURCE(name))
    g_LogFile.Log("【%s】dialog template %u not found", where, (unsigned)(UINT_PTR)name);
  else
    g_LogFile.Log("【%s】dialog template \"%s\" not found", where, name);
}
}  // namespace

HWND AfxGetLockoutNotifyWindow() { return t_hWndLockoutNotify; }
// Returns the previous handle so that a caller can put it back afterwards and nested use keeps the
// outer lockout.
HWND AfxSetLockoutNotifyWindow(HWND hWnd) {
  HWND old = t_hWndLockoutNotify;
  t_hWndLockoutNotify = hWnd;
  return old;
}

// AfxDlgProc relies on this runtime class for its IsKindOf check before it casts to CDialog.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL),
      m_nIDHelp(0),
      m_lpDialogTemplate(NULL),
      m_pParentWnd(NULL),
      m_bModal(FALSE),
      m_bInitFailed(FALSE) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName),
      m_nIDHelp(0),
      m_lpDialogTemplate(NULL),
      m_pParentWnd(pParentWnd),
      m_bModal(FALSE),
      m_bInitFailed(FALSE) {
  // A numeric template ID doubles as the help ID; a template named by a string leaves the help ID
  // at 0.
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)),
      m_nIDHelp(nIDTemplate),
      m_lpDialogTemplate(NULL),
      m_pParentWnd(pParentWnd),
      m_bModal(FALSE),
      m_bInitFailed(FALSE) {}

CDialog::~CDialog() {}

// A template in memory takes precedence over a named resource and goes with the default resource
// module. For a named one, *phInst becomes the module that holds it, which the creation call then
// needs.
LPCDLGTEMPLATE CDialog::FindTemplate(HINSTANCE* phInst) const {
  *phInst = AfxGetResourceHandle();
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  if (!m_lpszTemplateName) return NULL;
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, (LPCSTR)RT_DIALOG);
  HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
  if (!hRes) return NULL;
  // A template must hold at least its fixed header to be handed on.
  if (::SizeofResource(hInst, hRes) < sizeof(DLGTEMPLATE)) return NULL;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
  if (!hGlobal) return NULL;
  *phInst = hInst;
  return (LPCDLGTEMPLATE)::LockResource(hGlobal);
}

// Common path of modal and modeless creation. It refuses an object that already has a window,
// since one object can stand for only one.
BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (m_hWnd || !lpDialogTemplate) return FALSE;
  m_bInitFailed = FALSE;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
  // Unhooked straight after the call, whether or not it succeeded, so that a later window is not
  // attached to this object.
  AfxUnhookWindowCreate();
  if (!hWnd) {
    g_LogFile.Log("【CDialog::Create】the dialog window could not be created, error %lu",
                  (unsigned long)::GetLastError());
    return FALSE;
  }
  // Attaches the window here if the hook did not do so during creation.
  if (m_hWnd != hWnd && !m_hWnd) SubclassWindow(hWnd);
  // AfxDlgProc sets this flag when OnInitDialog threw. The window exists by then, so it is
  // destroyed and creation reported as failed.
  if (m_bInitFailed) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  HINSTANCE hInst = NULL;
  LPCDLGTEMPLATE lpTemplate = FindTemplate(&hInst);
  if (!lpTemplate) {
    LogTemplateName("CDialog::Create", lpszTemplateName);
    return FALSE;
  }
  return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

// Only the template pointer is stored, so the memory behind it must stay valid until DoModal has
// created the window.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_lpszTemplateName = NULL;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != NULL;
}

INT_PTR CDialog::DoModal() {
  HINSTANCE hInst = NULL;
  LPCDLGTEMPLATE lpTemplate = FindTemplate(&hInst);
  if (!lpTemplate) {
    LogTemplateName("CDialog::DoModal", m_lpszTemplateName);
    return -1;
  }
  if (m_hWnd) return -1;  // already open
  if (!AfxGetThread()) {
    g_LogFile.Log("【CDialog::DoModal】no thread object to run the dialog's loop");
    return -1;
  }

  // The owner (and the top-level window above it) cannot be used while the
  // dialog runs.
  HWND hWndTop = NULL;
  HWND hWndParent = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop)->GetSafeHwnd();
  BOOL bEnableParent = FALSE;
  if (hWndParent && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    // Records that this call did the disabling. An owner that was already disabled, for instance
    // by an outer dialog, is not enabled at the end.
    bEnableParent = TRUE;
  }
  BOOL bEnableTop = FALSE;
  if (hWndTop && hWndTop != hWndParent && ::IsWindowEnabled(hWndTop)) {
    ::EnableWindow(hWndTop, FALSE);
    bEnableTop = TRUE;
  }

  m_bModal = TRUE;
  // Result and loop flag are set before creation, because OnInitDialog runs inside it and may call
  // EndDialog; setting them later would erase that result.
  m_nModalResult = -1;
  m_bContinueModal = TRUE;  // OnInitDialog may already end the dialog
  INT_PTR nResult = -1;
  if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst)) {
    // If OnInitDialog already ended the dialog, the loop is skipped and the stored result
    // returned.
    if (m_bContinueModal) {
      DWORD dwFlags = MLF_SHOWONIDLE;
      if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
      nResult = RunModalLoop(dwFlags);
    } else {
      nResult = m_nModalResult;
    }
    // Hidden first, and the owner enabled before the window goes, so that
    // activation returns to the owner.
    if (m_hWnd)
      ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  m_bModal = FALSE;
  m_bContinueModal = FALSE;
  // Reached after a failed creation as well, so the owner does not stay disabled; nResult is then
  // still -1.
  if (bEnableTop) ::EnableWindow(hWndTop, TRUE);
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  if (m_hWnd) DestroyWindow();
  return nResult;
}

BOOL CDialog::ContinueModal() {
  // A dialog destroyed while it runs ends its loop as well.
  return CWnd::ContinueModal() && m_hWnd && ::IsWindow(m_hWnd);
}

void CDialog::EndDialog(int nResult) {
  // Only the loop ends here. DoModal still has work to do with the window and destroys it itself
  // once the loop has returned.
  if (m_bModal) EndModalLoop(nResult);
  if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // The last argument, 1, says that wParam holds a control handle and not a direction.
  if (HWND hWndCtrl = pWndCtrl->GetSafeHwnd()) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)hWndCtrl, 1);
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    g_LogFile.Log("【CDialog::OnInitDialog】the controls could not be filled; the dialog ends");
    EndDialog(-1);
    return FALSE;
  }
  // TRUE lets the dialog manager give the focus to the first suitable control; an override that
  // sets the focus itself returns FALSE.
  return TRUE;
}

void CDialog::OnOK() {
  // When the transfer from the controls fails, the dialog stays open so that the input can be
  // corrected.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // Has to come before Default, which leads to OnInitDialog by way of the dialog procedure.
  PreInitDialog();
  return Default();  // the dialog manager calls AfxDlgProc, which runs OnInitDialog
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle((HFONT)wParam));
  return Default();
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // While UpdateData fills the controls, their notifications are not handled.
  if ((message == WM_COMMAND && lParam) || message == WM_NOTIFY) {
    if (m_hWnd && t_hWndLockoutNotify == m_hWnd) {
      if (pResult) *pResult = 0;
      return TRUE;
    }
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (!m_hWnd) return FALSE;
  const UINT m = pMsg->message;
  // Only keyboard and mouse messages go to the dialog manager; WM_TIMER, for example, lies outside
  // both ranges and returns FALSE.
  if ((m < WM_KEYFIRST || m > WM_KEYLAST) && (m < WM_MOUSEFIRST || m > WM_MOUSELAST)) return FALSE;
  // Tab, arrows, Return and Escape move between the controls; the dialog
  // manager answers FALSE for windows outside this dialog.
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  // FALSE leaves other messages to the dialog manager's default handling; the class's own handlers
  // are reached through the message map.
  if (message != WM_INITDIALOG) return FALSE;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // With no CDialog attached there is no OnInitDialog to run, and TRUE asks for the default focus.
  if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) return TRUE;
  // The dialog manager's frames cannot be unwound: nothing leaves here.
  char text[256] = {0};
  try {
    return static_cast<CDialog*>(pWnd)->OnInitDialog();
  } catch (CException* e) {
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
  } catch (const std::exception& e) {
    lstrcpynA(text, e.what(), sizeof(text));
  } catch (...) {
    lstrcpynA(text, "unknown exception", sizeof(text));
  }
  AfxLogException("CDialog::OnInitDialog", text);
  // The exception ends here, so this flag is what tells CreateDlgIndirect to destroy the window
  // and return FALSE.
  static_cast<CDialog*>(pWnd)->m_bInitFailed = TRUE;
  return FALSE;
}
