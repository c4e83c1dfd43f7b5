// Custom resources from the resource module.
#include "framework/afxres_load.h"

#include "framework/afxres.h"

namespace {
BOOL LoadFound(HINSTANCE hInst, HRSRC hRes, const BYTE** ppData, DWORD* pnSize) {
  // SizeofResource gives 0 on failure, so an empty resource counts as none and the later steps are
  // skipped.
  DWORD n = hRes ? ::SizeofResource(hInst, hRes) : 0;
  HGLOBAL hGlobal = n ? ::LoadResource(hInst, hRes) : NULL;
  const BYTE* p = hGlobal ? (const BYTE*)::LockResource(hGlobal) : NULL;
  *ppData = p;
  *pnSize = p ? n : 0;
  return p != NULL;
}
}  // namespace

BOOL AfxLoadResourceData(LPCSTR lpszName, LPCSTR lpszType, const BYTE** ppData, DWORD* pnSize) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszName, lpszType);
  // The handle alone does not prove a hit: a resource in neither module arrives as a NULL hRes and
  // ends as FALSE.
  return LoadFound(hInst, ::FindResourceA(hInst, lpszName, lpszType), ppData, pnSize);
}

BOOL AfxLoadResourceData(HINSTANCE hInst, LPCSTR lpszName, LPCSTR lpszType, WORD wLanguage, const BYTE** ppData,
                         DWORD* pnSize) {
  // FindResourceExA takes the type before the name.
  return LoadFound(hInst, ::FindResourceExA(hInst, lpszType, lpszName, wLanguage), ppData, pnSize);
}
