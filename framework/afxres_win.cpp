// The program's module and the resource module that strings, dialog
// templates, bitmaps and menus are loaded from.
#include "framework/afxres.h"

namespace {
HINSTANCE g_hInstance = NULL;
HINSTANCE g_hResource = NULL;
}  // namespace

HINSTANCE AfxGetInstanceHandle() {
  if (!g_hInstance) g_hInstance = ::GetModuleHandleA(NULL);
  return g_hInstance;
}

void AfxSetInstanceHandle(HINSTANCE hInstance) { g_hInstance = hInstance; }

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
  HINSTANCE res = AfxGetResourceHandle();
  if (::FindResourceA(res, lpszName, lpszType)) return res;
  return AfxGetInstanceHandle();
}
