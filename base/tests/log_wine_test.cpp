// The log writer as the Windows program uses it: the file in the working
// directory, the real process and thread ids, GBK text bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/LogFile.h"

namespace {

std::string ReadBinary(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(LogWine, GlobalLogInWorkingDirectoryWithIdsAndGbk) {
  DeleteFileA("Mahjong.log");
  g_LogFile.Log("【LogWine】中文");
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  std::string path = std::string(cwd) + "\\Mahjong.log";
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
  std::string bytes = ReadBinary("Mahjong.log");
  char ids[64];
  std::snprintf(ids, sizeof ids, " %04lu:%04lu]", GetCurrentProcessId(), GetCurrentThreadId());
  EXPECT_NE(std::string::npos, bytes.find(ids)) << bytes;
  // 【 A1BE, 中 D6D0, 文 CEC4, 】 A1BF in code page 936; text mode ends the line with CR LF.
  const char gbk[] = "\xA1\xBE" "LogWine" "\xA1\xBF" "\xD6\xD0\xCE\xC4\r\n";
  EXPECT_NE(std::string::npos, bytes.find(gbk)) << bytes;
  EXPECT_EQ(936u, GetACP());
}

}  // namespace
