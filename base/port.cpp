/*
 * Implements the operating-system services twice, over kernel32 on Windows and over POSIX calls
 * elsewhere, and chooses one set at compile time. PortAtoi is shared by both builds.
 */
#include "base/port.h"

#include <climits>
#include <chrono>
#include <ctime>
#include <thread>

#ifdef _WIN32
// Kernel services, declared here so the engine needs no Windows header.
extern "C" {
// GetLocalTime writes into this struct, so it must match SYSTEMTIME: eight 16-bit words in this
// order.
struct PortSystemTime {
  unsigned short wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId(void);
__declspec(dllimport) unsigned long __stdcall GetCurrentThreadId(void);
__declspec(dllimport) void __stdcall GetLocalTime(PortSystemTime*);
__declspec(dllimport) void __stdcall Sleep(unsigned long);
__declspec(dllimport) int __stdcall MoveFileExA(const char*, const char*, unsigned long);
__declspec(dllimport) __attribute__((noreturn)) void __stdcall ExitProcess(unsigned);
}
const unsigned long MOVE_FILE_REPLACE_EXISTING = 0x1;
// With this flag the call does not return until the file has been moved on disk.
const unsigned long MOVE_FILE_WRITE_THROUGH = 0x8;

unsigned long PortProcessId() { return GetCurrentProcessId(); }
unsigned long PortThreadId() { return GetCurrentThreadId(); }
void PortGetLocalTime(PORT_LOCAL_TIME* t) {
  PortSystemTime st;
  GetLocalTime(&st);
  t->year = st.wYear;
  t->month = st.wMonth;
  t->day = st.wDay;
  t->hour = st.wHour;
  t->minute = st.wMinute;
  t->second = st.wSecond;
  t->millisecond = st.wMilliseconds;
}
void PortSleep(unsigned milliseconds) { Sleep(milliseconds); }
bool PortReplaceFile(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVE_FILE_REPLACE_EXISTING | MOVE_FILE_WRITE_THROUGH) != 0;
}
void PortExitProcess(int code) { ExitProcess(static_cast<unsigned>(code)); }
#else
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>

unsigned long PortProcessId() { return static_cast<unsigned long>(getpid()); }
unsigned long PortThreadId() { return static_cast<unsigned long>(syscall(SYS_gettid)); }
void PortGetLocalTime(PORT_LOCAL_TIME* t) {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Taken from the same `now` as the seconds, so both describe one instant.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&secs, &tm);
  // tm counts years from 1900 and months from 0.
  t->year = tm.tm_year + 1900;
  t->month = tm.tm_mon + 1;
  t->day = tm.tm_mday;
  t->hour = tm.tm_hour;
  t->minute = tm.tm_min;
  t->second = tm.tm_sec;
  t->millisecond = static_cast<int>(ms);
}
void PortSleep(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
bool PortReplaceFile(const char* from, const char* to) {
  if (std::rename(from, to) != 0) return false;
  // The new directory entry reaches the disk with the folder's sync.
  std::string dir(to);
  size_t slash = dir.find_last_of('/');
  // Keeps the slash, so "/a/b.ini" gives "/a/" and "/b.ini" gives "/"; a bare name means the
  // current folder.
  dir = slash == std::string::npos ? "." : dir.substr(0, slash + 1);
  int fd = open(dir.c_str(), O_RDONLY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return true;
}
// Unlike exit, _exit runs no atexit handlers and flushes no stdio buffers.
void PortExitProcess(int code) { _exit(code); }
#endif

int PortAtoi(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Clamped after each digit, so v * 10 cannot overflow however long the text is. The limit is
    // one above INT_MAX because "-2147483648" needs that magnitude; without a sign, the last check
    // brings it down to 2147483647.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}
