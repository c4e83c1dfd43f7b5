// What the user-interface tests under Wine share: the application object
// with the program's resource module, boxes driven from a thread timer
// that runs inside their modal loop, and small window readers.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
// A picture's pixels, top-down, as COLORREFs.
struct Pixels {
  int w = 0, h = 0;
  std::vector<COLORREF> px;
  COLORREF At(int x, int y) const { return px[(size_t)y * w + x]; }
};
// A window's own pixels, frame and children included, read from its window
// DC (under Wine its own surface, whatever other windows lie over it on the
// shared screen); pixels outside a top-level window's region, which the
// screen does not show, are outside.
Pixels GrabWindow(HWND hWnd, COLORREF outside);
// A BMP of the skinned dialogs' picture folder (g_szThemeDir); empty when
// it does not load.
Pixels LoadThemePicture(const char* name);
// Colours equal within what a 16-bit screen keeps of them.
bool Near(COLORREF a, COLORREF b);
// The version texts start-up records from the program's version blocks
// (res/version.h), for the About box.
void SetProgramVersionTexts();
// Writes a 24-bit BMP of w x h whose pixels come from colour(x, y).
bool WriteBmp(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& colour);
