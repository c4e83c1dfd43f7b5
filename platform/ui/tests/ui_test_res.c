/* The user-interface tests' resource module holds resources only. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID lpReserved) {
  UNREFERENCED_PARAMETER(hModule);
  UNREFERENCED_PARAMETER(dwReason);
  UNREFERENCED_PARAMETER(lpReserved);
  return TRUE;
}
