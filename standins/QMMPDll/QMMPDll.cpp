// The platform's music-player library: plays music files through MCI, each
// under an alias of its own so that several may sound at once, and writes
// every call to "QMMPDll.log" beside itself. Without an audio device the
// files fail to open or play and nothing is heard; the calls still answer.
#include <windows.h>
#include <mmsystem.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "standins/StandinLog.h"
#include "platform/ui/QMMPApi.h"

namespace {

HMODULE g_hModule = nullptr;
char g_logPath[MAX_PATH];
std::mutex g_lock;
bool g_bInit = false;
// Aliases qmmp0 to qmmp63, open while their file plays.
const int ALIASES = 64;
bool g_open[ALIASES];

void CloseAlias(int i) {
  char command[32];
  std::snprintf(command, sizeof command, "close qmmp%d", i);
  mciSendStringA(command, nullptr, 0, nullptr);
  g_open[i] = false;
}

// A free alias, after closing those whose file has finished; -1 when all
// still play.
int FreeAlias() {
  int free = -1;
  for (int i = 0; i < ALIASES; ++i) {
    if (g_open[i]) {
      char command[32], mode[32] = "";
      std::snprintf(command, sizeof command, "status qmmp%d mode", i);
      if (mciSendStringA(command, mode, sizeof mode, nullptr) != 0 || std::strcmp(mode, "playing") != 0)
        CloseAlias(i);
    }
    if (!g_open[i] && free < 0) free = i;
  }
  return free;
}

void Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  standin::AppendLogLine(g_logPath, format, ap);
  va_end(ap);
}

void SetLogPath() { standin::SetLogPathBeside(g_hModule, "QMMPDll.log", g_logPath); }

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_hModule = instance;
    SetLogPath();
  }
  return TRUE;
}

__declspec(dllexport) int QMMP_CALL QMMPInit() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_bInit = true;
  Log("QMMPInit: %u output devices", waveOutGetNumDevs());
  return 1;
}

__declspec(dllexport) int QMMP_CALL QMMPIsValid() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_bInit ? 1 : 0;
}

__declspec(dllexport) int QMMP_CALL QMMPPlayFile(const char* name, int value) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_bInit || !name) return 0;
  const size_t len = strnlen(name, QMMP_NAME_BYTES);
  if (len == 0 || len >= QMMP_NAME_BYTES) {
    Log("QMMPPlayFile: refused a name of %u bytes or more", static_cast<unsigned>(len));
    return 0;
  }
  const int alias = FreeAlias();
  if (alias < 0) {
    Log("QMMPPlayFile \"%s\" %d: %d files already play", name, value, ALIASES);
    return 0;
  }
  char command[QMMP_NAME_BYTES + 64];
  std::snprintf(command, sizeof command, "open \"%s\" alias qmmp%d", name, alias);
  MCIERROR rc = mciSendStringA(command, nullptr, 0, nullptr);
  if (rc == 0) {
    g_open[alias] = true;
    std::snprintf(command, sizeof command, "play qmmp%d%s", alias, (value & 1) ? " repeat" : "");
    rc = mciSendStringA(command, nullptr, 0, nullptr);
    if (rc != 0 && (value & 1)) {
      // Not every device repeats: played once instead.
      std::snprintf(command, sizeof command, "play qmmp%d", alias);
      rc = mciSendStringA(command, nullptr, 0, nullptr);
    }
  }
  Log("QMMPPlayFile \"%s\" %d: %s", name, value, rc == 0 ? "playing" : "silent");
  return rc == 0 ? 1 : 0;
}

__declspec(dllexport) int QMMP_CALL QMMPCloseAll() {
  std::lock_guard<std::mutex> hold(g_lock);
  int closed = 0;
  for (int i = 0; i < ALIASES; ++i) {
    if (!g_open[i]) continue;
    CloseAlias(i);
    ++closed;
  }
  Log("QMMPCloseAll: %d closed", closed);
  return 1;
}

// Present for the binding; the program never calls them.
__declspec(dllexport) int QMMP_CALL QMMPStopPlayName(const char*) { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPStopPlayID(int) { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPDeleteMusic(const char*) { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPSetVolume(int) { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPSetMute(int) { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPGetMute() { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPSetVolumeF(float) { return 0; }
__declspec(dllexport) int QMMP_CALL QMMPSetVolumeD(double) { return 0; }
}
