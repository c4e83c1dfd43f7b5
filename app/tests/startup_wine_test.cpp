// VEKO.exe's start-up as a user meets it: with its resource module and
// code-page library beside it, it starts (and, started without a launch
// block, says so and ends); with a resource module of another version it
// shows the loader's built-in message and ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/wine_box.h"

namespace {

// A fresh program folder under the test's working folder.
std::string ProgramFolder(const char* name) {
  char cwd[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  std::string folder = std::string(cwd) + "\\" + name;
  ::CreateDirectoryA(folder.c_str(), NULL);
  ::DeleteFileA((folder + "\\Mahjong.log").c_str());
  return folder;
}

void Copy(const char* from, const std::string& to) {
  ASSERT_TRUE(::CopyFileA(from, to.c_str(), FALSE)) << from << " -> " << to;
}

struct RunResult {
  DWORD exitCode = STILL_ACTIVE;
  std::string boxText;  // the box it showed, pressed away
};

// Starts VEKO.exe in folder (also its working folder), answers the first
// box it shows, and waits for its end.
RunResult Start(const std::string& folder) {
  RunResult run;
  std::string command = "\"" + folder + "\\VEKO.exe\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!::CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, folder.c_str(), &si, &pi)) {
    ADD_FAILURE() << "VEKO.exe did not start";
    return run;
  }
  for (int i = 0; i < 1500; ++i) {  // 30 seconds
    if (::WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) break;
    HWND box = veko_test::FindDialogBox(pi.dwProcessId);
    if (box && run.boxText.empty()) {
      run.boxText = veko_test::DialogBoxText(box);
      // The platform's box ends by its first button, the system's by OK.
      const int button = ::GetDlgItem(box, 29714) ? 29714 : IDOK;
      ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)::GetDlgItem(box, button));
    }
  }
  if (::WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "VEKO.exe did not end";
    ::TerminateProcess(pi.hProcess, 99);
    ::WaitForSingleObject(pi.hProcess, 5000);
  }
  ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return run;
}

// The resource module's text of the box a start without a launch block
// shows.
std::string NoLaunchBlockText() {
  HMODULE res = ::LoadLibraryExA(VEKO_RES, NULL, LOAD_LIBRARY_AS_DATAFILE);
  char text[256] = {0};
  if (res) {
    ::LoadStringA(res, 5, text, sizeof text);
    ::FreeLibrary(res);
  }
  return text;
}

std::string ReadLog(const std::string& folder) {
  std::ifstream in((folder + "\\Mahjong.log").c_str(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program's own resources: the title string the profile is named after
// and the version block the resource module is checked against.
TEST(Startup, ProgramCarriesItsTitleAndVersionBlock) {
  HMODULE exe = ::LoadLibraryExA(VEKO_EXE, NULL, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, exe);
  char text[64] = {0};
  EXPECT_EQ(4, ::LoadStringA(exe, 57344, text, sizeof text));
  EXPECT_STREQ("VEKO", text);
  ::FreeLibrary(exe);

  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(VEKO_EXE, &handle);
  ASSERT_GT(size, 0u);
  std::string block(size, '\0');
  ASSERT_TRUE(::GetFileVersionInfoA(VEKO_EXE, 0, size, &block[0]));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT n = 0;
  ASSERT_TRUE(::VerQueryValueA(&block[0], "\\", (void**)&fixed, &n));
  EXPECT_EQ((DWORD)VFT_APP, fixed->dwFileType);
  char* value = nullptr;
  ASSERT_TRUE(::VerQueryValueA(&block[0], "\\StringFileInfo\\080404b0\\InternalName", (void**)&value, &n));
  EXPECT_STREQ("VEKO", value);
  ASSERT_TRUE(::VerQueryValueA(&block[0], "\\StringFileInfo\\080404b0\\SpecialBuild", (void**)&value, &n));
  EXPECT_STRNE("", value);
}

TEST(Startup, WithItsResourceModuleAndCodePageLibrary) {
  const std::string folder = ProgramFolder("own");
  Copy(VEKO_EXE, folder + "\\VEKO.exe");
  Copy(VEKO_RES, folder + "\\VEKO_Res.dll");
  Copy(VEKO_CODECVT, folder + "\\codecvt.dll");
  const RunResult run = Start(folder);
  // The text, then the count-down's static.
  EXPECT_EQ(0u, run.boxText.find(NoLaunchBlockText())) << run.boxText;
  EXPECT_NE("", NoLaunchBlockText());
  const std::string log = ReadLog(folder);
  EXPECT_NE(std::string::npos, log.find("VEKO_Res.dll 1.00.0.255 loaded")) << log;
  EXPECT_NE(std::string::npos, log.find("started, code page 936, code-page library bound")) << log;
}

TEST(Startup, WithoutTheCodePageLibraryStillStarts) {
  const std::string folder = ProgramFolder("nocodecvt");
  Copy(VEKO_EXE, folder + "\\VEKO.exe");
  Copy(VEKO_RES, folder + "\\VEKO_Res.dll");
  ::DeleteFileA((folder + "\\codecvt.dll").c_str());
  const RunResult run = Start(folder);
  EXPECT_EQ(0u, run.boxText.find(NoLaunchBlockText())) << run.boxText;
  EXPECT_NE(std::string::npos, ReadLog(folder).find("code-page library not bound"));
}

TEST(Startup, AForeignResourceModuleEndsItAfterTheMessage) {
  const std::string folder = ProgramFolder("foreign");
  Copy(VEKO_EXE, folder + "\\VEKO.exe");
  Copy(VEKO_FOREIGN_RES, folder + "\\VEKO_Res.dll");
  const RunResult run = Start(folder);
  EXPECT_EQ("Incorrect version of VEKO_Res.dll !", run.boxText);
  EXPECT_EQ(std::string::npos, ReadLog(folder).find("started"));
}

}  // namespace
