// The Windows test programs' main: GoogleTest's own, and then, before the
// process ends, it waits until every thread of the process has started.
// Ending a process while one of its threads is still starting crashes Wine
// (a segfault of the whole process, after every test passed). GoogleTest
// starts such threads itself: the first thread-local value a thread uses
// (SCOPED_TRACE, for one) starts a thread that watches for its end.
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Threads that have run the loader's start-up (their thread attach), less
// those that have ended.
std::atomic<long> g_started(0);

void NTAPI CountThreads(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH) ++g_started;
  if (reason == DLL_THREAD_DETACH) --g_started;
}

// The threads of this process, started or not, this one included.
long ThreadsOfProcess() {
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  long n = 0;
  THREADENTRY32 te = {};
  te.dwSize = sizeof te;
  for (BOOL more = ::Thread32First(snap, &te); more; more = ::Thread32Next(snap, &te))
    if (te.th32OwnerProcessID == ::GetCurrentProcessId()) ++n;
  ::CloseHandle(snap);
  return n;
}

// Bounded: a thread made to skip the thread attach is never counted.
void WaitForStartingThreads() {
  for (int i = 0; i < 1000 && ThreadsOfProcess() > 1 + g_started.load(); ++i) ::Sleep(5);
}

}  // namespace

// Called by the loader for every thread's start and end (the program's TLS
// callbacks, between the C runtime's .CRT$XLA and .CRT$XLZ).
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK veko_count_threads = CountThreads;

int main(int argc, char** argv) {
  std::printf("Running main() from %s\n", __FILE__);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  WaitForStartingThreads();
  return result;
}
