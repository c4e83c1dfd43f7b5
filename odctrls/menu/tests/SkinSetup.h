// The control library started for a Wine test with the real skin: the
// built skin file and resource module copied into a folder of the test's
// own (one per screen depth), and the library started on it.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"

namespace odtest {

// The skin folder, or "" when the library did not start.
inline std::string StartWithRealSkin() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  const std::string binary = d ? d : ".";
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  const std::string folder = std::string(cwd) + (ScreenBpp() > 16 ? "\\skin24" : "\\skin16");
  CreateDirectoryA(folder.c_str(), NULL);
  CopyFileA((binary + "/odskin/VEKO_skn.ini").c_str(), (folder + "\\VEKO_skn.ini").c_str(), FALSE);
  CopyFileA((binary + "/odctrls/res/ODCtrlRes.dll").c_str(), (folder + "\\ODCtrlRes.dll").c_str(), FALSE);
  return ODCtrlInit((folder + "\\VEKO_skn.ini").c_str(), 1) == 1 ? folder : std::string();
}

}  // namespace odtest
