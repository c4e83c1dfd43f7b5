/*
 * Releases a sound object through its holder and builds the path of its library.
 */
#include "platform/ui/SoundObject.h"

#include <cstring>

int ReleaseSoundObject(ISoundObject** ppHolder) {
  if (!ppHolder || !*ppHolder) return 0;
  ISoundObject* object = *ppHolder;
  *ppHolder = nullptr;
  try {
    object->Release();
  } catch (...) {
    return 0;
  }
  return 1;
}

bool MakeSoundDllPath(const char* pszPlatformPath, char* pszBuffer, size_t room) {
  if (!room) return false;
  pszBuffer[0] = 0;
  const size_t n = pszPlatformPath ? strnlen(pszPlatformPath, room) : 0;
  // The tail's size of 21 includes its terminating zero, so 260 bytes of room take a folder of at
  // most 239.
  if (!n || n + sizeof SOUND_DLL_TAIL > room) return false;
  std::memcpy(pszBuffer, pszPlatformPath, n);
  std::memcpy(pszBuffer + n, SOUND_DLL_TAIL, sizeof SOUND_DLL_TAIL);
  return true;
}
