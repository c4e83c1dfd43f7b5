// What a running process holds, as the system reports it, for the soak's
// figures: private bytes, handle count, GDI and user objects, and the times of
// each of its threads.
//
//   e2e_procstat PID      (0: the probe itself)
//
// Prints "private N", "handles N", "gdi N", "user N" (as the system reports
// them; Wine 8 reports 0 for each), "system_handles N" (the process's entries
// in the system's handle list), "windows N" (its top-level and child
// windows), then one line
// "thread TID CREATED USER KERNEL" per thread (times in 100 ns units); exit
// code 1 when the process cannot be opened.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The system's handle list (NtQuerySystemInformation class 16), for a count
// of the process's handles where GetProcessHandleCount says nothing.
struct HandleEntry {
  ULONG pid;
  BYTE type;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
typedef LONG(WINAPI* QuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);

long SystemHandleCount(DWORD pid) {
  QuerySystemInformation query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  for (ULONG size = 1 << 16; size <= (1u << 26); size *= 2) {
    void* buf = std::malloc(size);
    if (!buf) return -1;
    ULONG got = 0;
    LONG status = query(16, buf, size, &got);
    if (status == 0) {
      ULONG n = *static_cast<ULONG*>(buf);
      const HandleEntry* e = reinterpret_cast<const HandleEntry*>(static_cast<char*>(buf) + sizeof(void*));
      long count = 0;
      for (ULONG i = 0; i < n && sizeof(void*) + (i + 1) * sizeof(HandleEntry) <= size; ++i)
        if (e[i].pid == pid) ++count;
      std::free(buf);
      return count;
    }
    std::free(buf);
    if (status != LONG(0xC0000004)) return -1;  // anything but "buffer too small"
  }
  return -1;
}

// Windows (user objects Wine can show) of the process: top-level and child.
struct WindowCount {
  DWORD pid;
  long n;
};

BOOL CALLBACK CountChild(HWND hwnd, LPARAM p) {
  WindowCount* c = reinterpret_cast<WindowCount*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == c->pid) ++c->n;
  return TRUE;
}

BOOL CALLBACK CountTop(HWND hwnd, LPARAM p) {
  CountChild(hwnd, p);
  EnumChildWindows(hwnd, CountChild, p);
  return TRUE;
}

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
  if (!pid) pid = GetCurrentProcessId();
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
  std::printf("system_handles %ld\n", SystemHandleCount(pid));
  WindowCount windows = {pid, 0};
  EnumWindows(CountTop, reinterpret_cast<LPARAM>(&windows));
  std::printf("windows %ld\n", windows.n);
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
