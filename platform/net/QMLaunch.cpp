// QMGetLaunchInfo: the launch block from the process's command line or
// from the launcher's named file mapping.
#include <winsock2.h>
#include <windows.h>

#include <cstdlib>

#include "base/LogFile.h"
#include "platform/net/QMSocket.h"

int QMGetLaunchInfo() {
  // Direct arguments take precedence; once the count marks a launch command line, a parse failure
  // is final and no mapping is tried.
  if (IsLaunchCommandLine(__argc)) return LaunchInfoFromArgs(__argc, __argv, &g_LaunchInfo) ? 1 : 0;
  // Otherwise exactly one argument is expected beside the program name, and it names the mapping.
  if (__argc != 2) return 0;
  HANDLE hMap = ::OpenFileMappingA(FILE_MAP_READ, FALSE, __argv[1]);
  if (!hMap) {
    g_LogFile.Log("【QMGetLaunchInfo】no launch block named \"%s\" (%lu)", __argv[1], ::GetLastError());
    return 0;
  }
  int ok = 0;
  if (const void* view = ::MapViewOfFile(hMap, FILE_MAP_READ, 0, 0, sizeof(LAUNCH_INFO))) {
    // Must run while the view is mapped, as it reads from that memory.
    ok = LaunchInfoFromBlock(view, sizeof(LAUNCH_INFO), &g_LaunchInfo) ? 1 : 0;
    ::UnmapViewOfFile(view);
  } else {
    g_LogFile.Log("【QMGetLaunchInfo】the launch block \"%s\" cannot be read (%lu)", __argv[1], ::GetLastError());
  }
  ::CloseHandle(hMap);
  return ok;
}
