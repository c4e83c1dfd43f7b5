// For the control library's Wine tests: the library started once for the
// test program on the real skin (the built skin file and resource module
// copied to a folder of the test's own, one per screen depth), and a pump
// that waits for a condition.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"

namespace odtest {

inline std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

inline bool Deep() { return ScreenBpp() > 16; }
// A screenshot's file name for the screen's depth.
inline std::string Shot(const char* name) { return std::string(name) + (Deep() ? "_24.bmp" : "_16.bmp"); }

class SkinEnvironment : public ::testing::Environment {
 public:
  // folder: the name of the test's skin folder, without the depth.
  explicit SkinEnvironment(const char* folder) : m_folder(folder) {}
  void SetUp() override {
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const std::string folder = std::string(cwd) + "\\" + m_folder + (Deep() ? "24" : "16");
    CreateDirectoryA(folder.c_str(), NULL);
    CopyFileA((BinaryDir() + "/odskin/VEKO_skn.ini").c_str(), (folder + "\\VEKO_skn.ini").c_str(), FALSE);
    CopyFileA((BinaryDir() + "/odctrls/res/ODCtrlRes.dll").c_str(), (folder + "\\ODCtrlRes.dll").c_str(), FALSE);
    ASSERT_EQ(ODCtrlInit((folder + "\\VEKO_skn.ini").c_str(), 1), 1);
  }
  void TearDown() override { ODCtrlExit(); }

 private:
  std::string m_folder;
};

// Serves this thread's messages until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 4000) {
  const DWORD start = GetTickCount();
  for (;;) {
    Pump(0);
    if (done()) return true;
    if (GetTickCount() - start > ms) return done();
    Sleep(5);
  }
}

}  // namespace odtest
