// The system's web browser control hosted in a window.
#pragma once

#include "framework/afxdisp.h"

class CWebBrowser2 : public CWnd {
public:
  static const CLSID& GetClsid();

  using CWnd::Create;
  // Creates the browser as a child control of pParentWnd.
  BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Any of the optional arguments may be NULL. Throws COleDispatchException*.
  void Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers);
  void Stop();
  void Refresh();
  CString GetLocationURL();
  long GetReadyState();
  BOOL GetBusy();
};
