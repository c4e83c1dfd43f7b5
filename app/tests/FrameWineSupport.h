// The table window over the runnable tree of build/win32/dist, for the Wine
// tests of app/: the environment (the resource module, the theme, the chat
// control registered, the program's folder current) and a frame made as
// start-up makes it.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/SoundObjectCalls.h"
#include "base/LogFile.h"
#include "framework/afxdisp.h"
#include "gamewnd/tests/TestFrame.h"
#include "platform/services/ThemePaths.h"

namespace frametest {
inline std::string WinPath(const char* p) {
  std::string s = p;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}
inline const std::string DIST = WinPath(VEKO_DIST);
inline HMODULE g_hRes = NULL;
inline std::string g_start;

class FrameEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char here[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, here);
    g_start = here;
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNOACTIVATE));
    ASSERT_TRUE(AfxOleInit());
    AfxEnableControlContainer();
    // Registered as the other control tests register it (the same file:
    // tests running beside this one read the registration).
    const std::string chat = WinPath(VEKO_CHATEX_FILE);
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::string cmd = "regsvr32.exe /s \"" + chat + "\"";
    ASSERT_TRUE(::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    theApp.SetRegistryKey("VekoTests\\AppFrame");
    g_hRes = ::LoadLibraryA((DIST + "\\program\\VEKO_Res.dll").c_str());
    ASSERT_TRUE(g_hRes != NULL);
    AfxSetResourceHandle(g_hRes);
    std::snprintf(g_szThemeDir, sizeof g_szThemeDir, "%s\\program\\Theme\\", DIST.c_str());
    std::snprintf(g_szThemeFile, sizeof g_szThemeFile, "%s\\program\\VEKO.thm", DIST.c_str());
    g_dwSkinUI = 1;
    // The table's files are read beside the program; the log is opened
    // first, so that it stays in the test's own folder (as the program's
    // stays where it was started) and never mixes with the runnable tree's.
    g_LogFile.Log("test: the table's files are read from %s\\program", DIST.c_str());
    ASSERT_TRUE(::SetCurrentDirectoryA((DIST + "\\program").c_str()));
  }
  void TearDown() override {
    // As the program's end releases it: the sound object (which the table's
    // set-up gave the connection) goes before the application's members.
    if (theApp.m_pSound) {
      SoundObjectRelease(theApp.m_pSound);
      theApp.m_pSound = NULL;
    }
    ::SetCurrentDirectoryA(g_start.c_str());
  }
};
inline const auto* const g_env = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

// The screen the frame fits itself to.
inline int g_screenW = 1024, g_screenH = 768;
inline void TestScreen(int* w, int* h) {
  *w = g_screenW;
  *h = g_screenH;
}

// A frame made as start-up makes it, at w x h, on a screen of that size.
inline CMainFrame* OpenFrame(int w, int h, CMainFrame* made = nullptr) {
  CMainFrame::s_pfnFitSize = &TestScreen;
  g_screenW = w;
  g_screenH = h;
  CMainFrame* frame = made ? made : new CMainFrame;
  theApp.m_pMainWnd = frame;
  const int themeOk = theApp.m_Theme.m_hMemDC ? theApp.m_Theme.Resize(w, h) : theApp.m_Theme.Init(frame->GetCanvas(), w, h);
  EXPECT_EQ(1, themeOk);
  theApp.m_Theme.m_pCanvas = frame->GetCanvas();
  if (!frame->Create(NULL, "VEKO", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, CRect(0, 0, w, h))) {
    ADD_FAILURE() << "the table window was not created";
    theApp.m_pMainWnd = NULL;
    return nullptr;
  }
  frame->ShowWindow(SW_SHOWNOACTIVATE);
  frame->UpdateWindow();
  return frame;
}

// Destroys the frame; the class library deletes it.
inline void CloseFrame(CMainFrame* frame) {
  HWND wnd = frame->m_hWnd;
  frame->DestroyWindow();
  EXPECT_FALSE(::IsWindow(wnd));
  theApp.m_pMainWnd = NULL;
  gwtest::Pump();
}

// Pumps until the render thread's frame has been painted.
inline void PumpFor(DWORD ms) {
  const DWORD end = ::GetTickCount() + ms;
  while (int(::GetTickCount() - end) < 0) {
    gwtest::Pump();
    ::Sleep(10);
  }
}
// Processor time of each thread of the process, in 100-ns units.
inline std::map<DWORD, uint64_t> ThreadTimes() {
  std::map<DWORD, uint64_t> out;
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return out;
  THREADENTRY32 te;
  te.dwSize = sizeof te;
  for (BOOL ok = ::Thread32First(snap, &te); ok; ok = ::Thread32Next(snap, &te)) {
    if (te.th32OwnerProcessID != ::GetCurrentProcessId()) continue;
    HANDLE t = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, te.th32ThreadID);
    if (!t) continue;
    FILETIME c, e, k, u;
    if (::GetThreadTimes(t, &c, &e, &k, &u))
      out[te.th32ThreadID] = ((uint64_t(k.dwHighDateTime) << 32) | k.dwLowDateTime) +
                             ((uint64_t(u.dwHighDateTime) << 32) | u.dwLowDateTime);
    ::CloseHandle(t);
  }
  ::CloseHandle(snap);
  return out;
}
}  // namespace frametest
