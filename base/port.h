// The few operating-system services the rules engine needs, behind plain
// functions so that the engine builds and tests on the host as well.
#pragma once

#include <cstdint>

struct PortLocalTime {
  int year, month, day, hour, minute, second, millisecond;
};

unsigned long PortProcessId();
unsigned long PortThreadId();
void PortGetLocalTime(PortLocalTime* t);
void PortSleep(unsigned milliseconds);
// Lead byte of a double-byte character in the ANSI code page (936).
bool PortIsLeadByte(unsigned char c);
// strchr that never matches the trail byte of a double-byte character.
const char* PortMbsChr(const char* s, int c);
// atoi's reading (leading blanks, a sign, digits), saturating at the int
// range instead of overflowing.
int PortAtoi(const char* text);
// ASCII case-insensitive comparison, like _stricmp.
int PortStrICmp(const char* a, const char* b);
// Moves `from` over `to`, replacing it, and has the move on disk before it
// answers; false when the move failed (then `to` is untouched).
bool PortReplaceFile(const char* from, const char* to);
// Ends the process at once with this exit code.
[[noreturn]] void PortExitProcess(int code);
