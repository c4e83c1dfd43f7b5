// What the user-interface tests under Wine share: the application object
// with the program's resource module, boxes driven from a thread timer
// that runs inside their modal loop, and small window readers.
#pragma once

#include <functional>
#include <string>

#include "framework/afxwin.h"

extern HINSTANCE g_hRes;  // the program's resource module

// The visible, enabled top-level dialog of this thread, or NULL.
HWND FindBox();
// Runs drive(box) once a box is up, while run() runs the box's modal loop.
int RunDriven(const std::function<int()>& run, const std::function<void(HWND)>& drive);
// A window's text.
std::string Text(HWND hWnd);
// A button's click as the dialog manager reports it.
void Press(HWND box, int id);
// Dispatches the thread's pending messages.
void Pump();
