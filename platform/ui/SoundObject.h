// The program's side of the platform's sound object, apart from the system:
// ending the object, the library's path, and whether a platform version has
// the object at all. No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/ISoundObject.h"

// Clears the holder first, then calls Release; an exception out of Release
// is caught and swallowed. 1 when Release returned; 0 for a null holder or
// object, or after an exception.
int ReleaseSoundObject(ISoundObject** ppHolder);

// The library's file below the platform's folder.
inline constexpr const char SOUND_DLL_TAIL[] = "\\QMSound\\QMSound.dll";
// The platform's folder followed by SOUND_DLL_TAIL into a buffer of room
// bytes (260 for the program): false, with the buffer empty, for an empty
// folder or one that leaves no room for the tail.
bool MakeSoundDllPath(const char* pszPlatformPath, char* pszBuffer, size_t room);

inline bool PlatformHasSoundObject(uint32_t nPlatformVersion) {
  return nPlatformVersion >= SOUND_OBJECT_MIN_VERSION;
}
