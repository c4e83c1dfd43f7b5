// The exports of a library that serves controls, over the table of classes
// the library defines (g_serverClasses).
#include "standins/OleControl/OleControl.h"

extern const olectl::CONTROL_CLASS g_serverClasses[];
extern const size_t g_serverClassCount;

extern "C" BOOL WINAPI DllMain(HINSTANCE inst, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    olectl::g_hModule = inst;
    DisableThreadLibraryCalls(inst);
  }
  return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  return olectl::GetClassObject(g_serverClasses, g_serverClassCount, clsid, riid, ppv);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return olectl::CanUnloadNow(); }

extern "C" HRESULT WINAPI DllRegisterServer() {
  return olectl::RegisterClasses(g_serverClasses, g_serverClassCount);
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  return olectl::UnregisterClasses(g_serverClasses, g_serverClassCount);
}
