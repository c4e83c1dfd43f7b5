/*
 * Finds the sound library through the registry, loads it on demand and has its factory make the
 * sound object. The loader keeps the module handle between calls until Free unloads it; objects
 * from the library must not be used after that, as their code is gone.
 */
#include "platform/ui/QMSoundLoader.h"

#include "base/LogFile.h"
#include "platform/services/QMResource.h"
#include "platform/services/SettingReaders.h"

BOOL QMGetSoundDllPath(char* pszBuffer) {
  pszBuffer[0] = 0;
  char value[MAX_PATH];
  if (!SystemRegistrySource().GetString(SHARE_REG_KEY, "path", value, MAX_PATH)) return FALSE;
  return MakeSoundDllPath(value, pszBuffer, MAX_PATH) ? TRUE : FALSE;
}

ISoundObject* CQMSoundLoader::CreateSound(LPCSTR lpszProduct, DWORD dwValue, HWND hMainWnd) {
  if (!m_hModule) {
    char path[MAX_PATH];
    if (!QMGetSoundDllPath(path)) return NULL;
    m_hModule = ::LoadLibraryA(path);
    if (!m_hModule) return NULL;
  }
  CreateSoundObjectFn create =
      reinterpret_cast<CreateSoundObjectFn>(reinterpret_cast<void*>(::GetProcAddress(m_hModule, "CreateSoundObject")));
  if (!create) return NULL;
  return create(lpszProduct, dwValue, hMainWnd);
}

void CQMSoundLoader::Free() {
  if (m_hModule) ::FreeLibrary(m_hModule);
  m_hModule = NULL;
}

BOOL QMMakeSoundObject(CQMSoundLoader& loader, DWORD dwPlatformVersion, HWND hMainWnd, ISoundObject** ppObject) {
  // An object already made is kept, so the caller must set *ppObject to NULL before the first
  // call.
  if (!PlatformHasSoundObject(dwPlatformVersion) || *ppObject) return TRUE;
  *ppObject = loader.CreateSound("VEKO", 0x1000000, hMainWnd);
  if (!*ppObject) g_LogFile.Log("【QMMakeSoundObject】没有声音对象(QMSound.dll)，继续启动");
  return TRUE;
}
