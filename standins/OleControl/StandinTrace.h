// What the prop stand-ins show and record: a log of every call, one line
// each, in a file of the current folder that tests read; and a rectangle
// that flashes over the screen for a moment (an effect being played).
#pragma once

#include <windows.h>

namespace olectl {

// The log's file: the one the environment variable names, else fallback
// in the current folder (found once per library).
const char* LogFileNamed(const char* env, const char* fallback);

// Appends one line (printf-style; outside text goes as an argument, never
// as the format) to the file; a failed write is dropped.
void LogCall(const char* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The class of the flashing rectangles; their title is the text shown.
extern const char FLASH_CLASS[];
// How long a flash stays, and how often it blinks.
const UINT FLASH_MS = 1200, FLASH_BLINK_MS = 150;

// A rectangle of the screen that blinks in colour, with a text, owned by
// owner (may be NULL), and goes by itself after FLASH_MS; it takes no
// input and no focus. The window, or NULL.
HWND FlashRect(HWND owner, const RECT& screen, const char* text, COLORREF colour);

}  // namespace olectl
