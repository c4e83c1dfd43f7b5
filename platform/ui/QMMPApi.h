// The exports of the platform's music-player library "QMMPDll.dll", shared
// by the library and its binding: names, calling convention (the C one) and
// argument lists. Only the first four are called by the program.
#pragma once

#include <windows.h>

#define QMMP_CALL __cdecl

extern "C" {
// Nonzero when the library can play.
typedef int(QMMP_CALL* QMMPInitFn)();
// Nonzero while it can play.
typedef int(QMMP_CALL* QMMPIsValidFn)();
// Starts a music file; value bit 0 repeats it. Nonzero when it started.
typedef int(QMMP_CALL* QMMPPlayFileFn)(const char* name, int value);
// Stops everything playing; nonzero.
typedef int(QMMP_CALL* QMMPCloseAllFn)();
typedef int(QMMP_CALL* QMMPStopPlayNameFn)(const char* name);
typedef int(QMMP_CALL* QMMPStopPlayIDFn)(int id);
typedef int(QMMP_CALL* QMMPDeleteMusicFn)(const char* name);
typedef int(QMMP_CALL* QMMPSetVolumeFn)(int volume);
typedef int(QMMP_CALL* QMMPSetMuteFn)(int mute);
typedef int(QMMP_CALL* QMMPGetMuteFn)();
typedef int(QMMP_CALL* QMMPSetVolumeFFn)(float volume);
typedef int(QMMP_CALL* QMMPSetVolumeDFn)(double volume);
}

inline constexpr const char QMMP_LIBRARY[] = "QMMPDll.dll";
// In the order they are bound; "QMMPInit" is required.
enum {
  QMMP_INIT,
  QMMP_IS_VALID,
  QMMP_PLAY_FILE,
  QMMP_STOP_PLAY_NAME,
  QMMP_STOP_PLAY_ID,
  QMMP_CLOSE_ALL,
  QMMP_DELETE_MUSIC,
  QMMP_SET_VOLUME,
  QMMP_SET_MUTE,
  QMMP_GET_MUTE,
  QMMP_SET_VOLUME_F,
  QMMP_SET_VOLUME_D,
  QMMP_EXPORT_COUNT
};
inline constexpr const char* const QMMP_EXPORTS[QMMP_EXPORT_COUNT] = {
    "QMMPInit",     "QMMPIsValid", "QMMPPlayFile", "QMMPStopPlayName", "QMMPStopPlayID",  "QMMPCloseAll",
    "QMMPDeleteMusic", "QMMPSetVolume", "QMMPSetMute", "QMMPGetMute", "QMMPSetVolumeF", "QMMPSetVolumeD"};
// The name buffer handed to "QMMPPlayFile": longer names are refused.
enum { QMMP_NAME_BYTES = 260 };
