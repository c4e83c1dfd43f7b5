// The holder of the platform's sound library "QMSound.dll", loaded by its
// full path below the platform's folder (the registry's shared "path"), and
// the object its factory makes.
#pragma once

#include <windows.h>

#include "platform/ui/SoundObject.h"

class CQMSoundLoader {
 public:
  CQMSoundLoader() : m_hModule(NULL) {}
  ~CQMSoundLoader() {}
  CQMSoundLoader(const CQMSoundLoader&) = delete;
  CQMSoundLoader& operator=(const CQMSoundLoader&) = delete;

  // Loads the library on first use and returns what "CreateSoundObject"
  // makes of the three values; NULL when the path, the library or the
  // export is missing.
  ISoundObject* CreateSound(LPCSTR lpszProduct, DWORD dwValue, HWND hMainWnd);
  void Free();
  BOOL IsLoaded() const { return m_hModule != NULL; }

  HMODULE m_hModule;
};

// The library's path: the string value "path" of HKCU
// "Software\Quillmarsh\Game\Share" followed by "\QMSound\QMSound.dll", into
// a buffer of 260 bytes. 0 when the key or value cannot be read or the path
// does not fit.
BOOL QMGetSoundDllPath(char* pszBuffer);

// The application's request for the object: below platform version
// 2.6.0.13 nothing is loaded and *ppObject stays NULL; otherwise the object
// is made once with the product name "VEKO", the value 0x1000000 and the main
// window. Always 1: a missing library leaves the object NULL with one log
// line, and start-up goes on.
BOOL QMMakeSoundObject(CQMSoundLoader& loader, DWORD dwPlatformVersion, HWND hMainWnd, ISoundObject** ppObject);
