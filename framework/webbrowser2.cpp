/*
 * Drives the system's web browser control by dispatch id, as a thin layer over the control hosting
 * that CWnd provides. Create builds the control from the browser's class id and has to succeed
 * first; after that commands go out through InvokeHelper and state is read through GetProperty.
 * Each getter starts its result at an empty string, zero or FALSE before the read fills it in.
 */
#include "framework/webbrowser2.h"

#include <exdisp.h>

namespace {
// Dispatch ids of the browser's automation interface.
const DISPID BROWSER_DISPID_NAVIGATE = 0x68;
const DISPID BROWSER_DISPID_REFRESH = 0x69;
const DISPID BROWSER_DISPID_STOP = 0x6A;
const DISPID BROWSER_DISPID_LOCATION_URL = 0xD3;
const DISPID BROWSER_DISPID_BUSY = 0xD4;
const DISPID BROWSER_DISPID_READY_STATE = DISPID_READYSTATE;
}  // namespace

const CLSID& CWebBrowser2::GetClsid() { return CLSID_WebBrowser; }

BOOL CWebBrowser2::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CWebBrowser2::Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                            VARIANT* Headers) {
  // Names the types of the five arguments in order; the call is decoded by this table, so both
  // lists must change together.
  static const BYTE params[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
  InvokeHelper(BROWSER_DISPID_NAVIGATE, DISPATCH_METHOD, VT_EMPTY, NULL, params, URL, Flags, TargetFrameName,
               PostData, Headers);
}

void CWebBrowser2::Stop() { InvokeHelper(BROWSER_DISPID_STOP, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }

void CWebBrowser2::Refresh() { InvokeHelper(BROWSER_DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }

CString CWebBrowser2::GetLocationURL() {
  CString url;
  GetProperty(BROWSER_DISPID_LOCATION_URL, VT_BSTR, &url);
  return url;
}

long CWebBrowser2::GetReadyState() {
  long state = 0;
  GetProperty(BROWSER_DISPID_READY_STATE, VT_I4, &state);
  return state;
}

BOOL CWebBrowser2::GetBusy() {
  BOOL busy = FALSE;
  GetProperty(BROWSER_DISPID_BUSY, VT_BOOL, &busy);
  return busy;
}
