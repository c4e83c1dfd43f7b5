// The harness of the table window's Wine tests: the program's environment
// over the runnable tree of build/win32/dist (its resource module, theme,
// chat control and dialog skins, the program's folder as the current one),
// the screen the frame fits itself to, and a frame opened and closed as
// start-up and the close path make and end it.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

class CMainFrame;

namespace apptest {

// The folder the test program started in.
extern std::string g_start;

// The screen the frame fits itself to (CMainFrame::s_pfnFitSize).
extern int g_screenW, g_screenH;
void TestScreen(int* w, int* h);

// A frame made as start-up makes it, at w x h, on a screen of that size
// (made: a frame object of the test's own class).
CMainFrame* OpenFrame(int w, int h, CMainFrame* made = nullptr);
// Destroys the frame; the class library deletes it.
void CloseFrame(CMainFrame* frame);
// Pumps messages for ms (the render thread's frames get painted).
void PumpFor(DWORD ms);

}  // namespace apptest
