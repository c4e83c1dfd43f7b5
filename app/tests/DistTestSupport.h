// The runnable tree of build/win32/dist for the table window's Wine tests:
// the class library and OLE started, the chat control registered, the
// tree's resource module and theme paths, and the program's folder as the
// current one (the table reads its files there).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/MahJongApp.h"
#include "framework/afxdisp.h"
#include "platform/services/ThemePaths.h"

namespace apptest {

inline std::string WinPath(const char* p) {
  std::string s = p;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

class CDistEnvironment : public ::testing::Environment {
 public:
  // The tree, the chat control's file, the profile key of the test.
  CDistEnvironment(const char* dist, const char* chatFile, const char* registryKey, int show)
      : m_dist(WinPath(dist)), m_chat(WinPath(chatFile)), m_key(registryKey), m_nShow(show) {}
  void SetUp() override {
    char here[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, here);
    m_start = here;
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", m_nShow));
    ASSERT_TRUE(AfxOleInit());
    AfxEnableControlContainer();
    // Registered as the other control tests register it (the same file:
    // tests running beside this one read the registration).
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::string cmd = "regsvr32.exe /s \"" + m_chat + "\"";
    ASSERT_TRUE(::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    theApp.SetRegistryKey(m_key.c_str());
    m_hRes = ::LoadLibraryA((m_dist + "\\program\\VEKO_Res.dll").c_str());
    ASSERT_TRUE(m_hRes != NULL);
    AfxSetResourceHandle(m_hRes);
    std::snprintf(g_szThemeDir, sizeof g_szThemeDir, "%s\\program\\Theme\\", m_dist.c_str());
    std::snprintf(g_szThemeFile, sizeof g_szThemeFile, "%s\\program\\VEKO.thm", m_dist.c_str());
    g_dwSkinUI = 1;
    ASSERT_TRUE(::SetCurrentDirectoryA((m_dist + "\\program").c_str()));
  }
  void TearDown() override { ::SetCurrentDirectoryA(m_start.c_str()); }

  std::string m_dist, m_chat, m_key;
  int m_nShow;
  std::string m_start;  // the test's own folder
  HMODULE m_hRes = NULL;
};

}  // namespace apptest
