// What a running process holds, as the system reports it, for the soak's
// figures: private bytes, handle count, GDI and user objects, and the times of
// each of its threads.
//
//   e2e_procstat PID
//
// Prints "private N", "handles N", "gdi N", "user N", then one line
// "thread TID CREATED USER KERNEL" per thread (times in 100 ns units); exit
// code 1 when the process cannot be opened.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>

namespace {

unsigned long long Ticks(const FILETIME& t) {
  return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_procstat PID\n");
    return 2;
  }
  DWORD pid = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) {
    std::fprintf(stderr, "e2e_procstat: cannot open process %lu (%lu)\n", pid, GetLastError());
    return 1;
  }
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
    std::printf("private %lu\n", static_cast<unsigned long>(memory.PrivateUsage));
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles)) std::printf("handles %lu\n", handles);
  std::printf("gdi %lu\n", GetGuiResources(process, GR_GDIOBJECTS));
  std::printf("user %lu\n", GetGuiResources(process, GR_USEROBJECTS));
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
      if (entry.th32OwnerProcessID != pid) continue;
      HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
      if (!thread) continue;
      FILETIME created, exited, kernel, user;
      if (GetThreadTimes(thread, &created, &exited, &kernel, &user))
        std::printf("thread %lu %llu %llu %llu\n", entry.th32ThreadID, Ticks(created), Ticks(user), Ticks(kernel));
      CloseHandle(thread);
    }
    CloseHandle(snapshot);
  }
  CloseHandle(process);
  return 0;
}
