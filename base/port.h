// The few operating-system services the portable layers need, behind plain
// functions so that they build and test on the host as well. (Text in the
// program's code page is walked with GbkText.h.)
#pragma once

#include <cstdint>

struct PORT_LOCAL_TIME {
  int year, month, day, hour, minute, second, millisecond;
};

unsigned long PortProcessId();
unsigned long PortThreadId();
void PortGetLocalTime(PORT_LOCAL_TIME* t);
void PortSleep(unsigned milliseconds);
// atoi's reading (leading blanks, a sign, digits), saturating at the int
// range instead of overflowing.
int PortAtoi(const char* text);
// Moves `from` over `to`, replacing it, and has the move on disk before it
// answers; false when the move failed (then `to` is untouched).
bool PortReplaceFile(const char* from, const char* to);
// Ends the process at once with this exit code.
[[noreturn]] void PortExitProcess(int code);
