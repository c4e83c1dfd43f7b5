// CWnd's side of control hosting: creating a control in a window, calling it
// through its dispatch interface, and closing it with the window.
#include "framework/afxdisp.h"

#include "base/LogFile.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile*, BOOL, BSTR bstrLicKey) {
  if (m_hWnd || m_pCtrlSite || !pParentWnd || !pParentWnd->GetSafeHwnd()) return FALSE;
  if (!AfxControlContainerEnabled()) {
    g_LogFile.Log("【CWnd::CreateControl】control hosting is not enabled");
    return FALSE;
  }
  HRESULT hr = S_OK;
  COleControlSite* site =
      COleControlSite::CreateControl(clsid, dwStyle, rect, pParentWnd->GetSafeHwnd(), nID, bstrLicKey, &hr);
  if (!site) {
    g_LogFile.Log("【CWnd::CreateControl】control %u not created (0x%08lX)", nID, static_cast<unsigned long>(hr));
    return FALSE;
  }
  // Subclassed like any other child, so the object hears of the window's end
  // even when the parent takes it down.
  if (!SubclassWindow(site->GetWindow())) {
    site->DestroyControl();
    site->Release();
    return FALSE;
  }
  m_pCtrlSite = site;
  if (lpszWindowName && *lpszWindowName) ::SetWindowTextA(m_hWnd, lpszWindowName);
  return TRUE;
}

BOOL CWnd::CreateControl(LPCSTR pszClass, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (!pszClass) return FALSE;
  WCHAR name[256];
  if (!MultiByteToWideChar(CP_ACP, 0, pszClass, -1, name, 256)) return FALSE;
  CLSID clsid;
  // A class id in braces, or a program id.
  if (FAILED(name[0] == L'{' ? CLSIDFromString(name, &clsid) : CLSIDFromProgID(name, &clsid))) return FALSE;
  return CreateControl(clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

namespace {

// Without a control, the empty driver throws the dispatch exception.
COleDispatchDriver& AfxDriverOf(COleControlSite* site) {
  static COleDispatchDriver s_none;
  return site ? site->m_dispDriver : s_none;
}

}  // namespace

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  AfxDriverOf(m_pCtrlSite).InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  va_end(args);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  va_list args;
  va_start(args, vtProp);
  AfxDriverOf(m_pCtrlSite).SetPropertyV(dwDispID, vtProp, args);
  va_end(args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  AfxDriverOf(m_pCtrlSite).GetProperty(dwDispID, vtProp, pvProp);
}

IUnknown* CWnd::GetControlUnknown() { return m_pCtrlSite ? m_pCtrlSite->GetControlUnknown() : NULL; }

const AFX_EVENTSINKMAP* CWnd::GetEventSinkMap() const { return NULL; }

BOOL AfxDestroyControl(CWnd* pWnd) {
  COleControlSite* site = pWnd->m_pCtrlSite;
  if (!site) return FALSE;
  pWnd->m_pCtrlSite = NULL;
  // The control's own procedure sees its window out.
  HWND hWnd = pWnd->UnsubclassWindow();
  // Closing the control takes its window down; one that is left behind goes
  // the ordinary way.
  site->DestroyControl();
  site->Release();
  if (hWnd && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);
  return hWnd != NULL;
}
