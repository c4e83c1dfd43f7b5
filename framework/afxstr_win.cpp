// The CString members that need Windows: string resources and system strings.
#include "framework/afxres.h"
#include "framework/afxstr.h"

#include <oleauto.h>

#include <new>

BOOL CString::LoadString(UINT nID) {
  // A string table entry holds at most 65535 characters; the buffer grows
  // until the string fits.
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA((nID >> 4) + 1), (LPCSTR)RT_STRING);
  for (int size = 256; size <= 0x40000; size *= 4) {
    char* buf = GetBuffer(size);
    int n = ::LoadStringA(hInst, nID, buf, size + 1);
    if (n < size) {
      ReleaseBuffer(n < 0 ? 0 : n);
      return n > 0;
    }
  }
  ReleaseBuffer();
  return TRUE;
}

AFX_BSTR CString::AllocSysString() const {
  int n = ::MultiByteToWideChar(CP_ACP, 0, m_pchData, m_nDataLength, NULL, 0);
  BSTR b = ::SysAllocStringLen(NULL, (UINT)n);
  if (!b) throw std::bad_alloc();
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, m_pchData, m_nDataLength, b, n);
  return b;
}

AFX_BSTR CString::SetSysString(AFX_BSTR* pbstr) const {
  BSTR b = AllocSysString();
  if (pbstr) {
    ::SysFreeString(*pbstr);
    *pbstr = b;
  }
  return b;
}
