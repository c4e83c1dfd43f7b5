// The table model's side of the fan-list file: its checksum, and its safe
// replacement by the copy the server sends (the judge reads its lists).
#include <cstdio>
#include <string>

#include "base/LogFile.h"
#include "base/port.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongObj.h"

namespace {

const int FAN_DATA_EXIT_CODE = 3;

bool WriteWholeFile(const char* path, const void* data, int length) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = length == 0 ||
            std::fwrite(data, 1, static_cast<size_t>(length), f) == static_cast<size_t>(length);
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

int CMahJongObj::GetFileChecksum(const char* path) {
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 0;
  uint32_t sum = 0;
  unsigned char block[1024];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0)
    for (size_t i = 0; i < got; ++i) sum += static_cast<uint32_t>(static_cast<int8_t>(block[i]));
  std::fclose(f);
  return static_cast<int>(static_cast<int32_t>(sum));
}

int CMahJongObj::ReplaceFanFile(const void* data, int length, int attempts, unsigned waitMs) {
  const std::string temp = std::string(FAN_FILE_NAME) + ".tmp";
  // The payload is checked by a judge of its own, so that a payload that is
  // not a fan tree never touches the table's lists.
  CMahJongJudge check;
  int result = FAN_FILE_NOT_PLACED;
  for (int i = 0; i < attempts; ++i) {
    try {
      if (WriteWholeFile(temp.c_str(), data, length)) {
        if (!check.LoadFanTree(temp.c_str())) {
          result = FAN_FILE_NOT_A_TREE;  // the same bytes will not load next time either
          break;
        }
        if (PortReplaceFile(temp.c_str(), FAN_FILE_NAME)) {
          result = FAN_FILE_REPLACED;
          break;
        }
      }
    } catch (...) {
      g_LogFile.Log("[exception]set fan tree");
      continue;
    }
    PortSleep(waitMs);
  }
  if (result != FAN_FILE_REPLACED) std::remove(temp.c_str());
  if (m_pJudge && result != FAN_FILE_NOT_A_TREE) {
    try {
      m_pJudge->LoadFanTree(FAN_FILE_NAME);  // the new lists, or those of the file that stays
    } catch (...) {
      g_LogFile.Log("[exception]set fan tree");
    }
  }
  return result;
}

void CMahJongObj::SetFanData(int version, int checksum, const void* data, int length) {
  if (length < 0 || (length > 0 && !data)) {
    g_LogFile.Log("【CMahJongObj::SetFanData】fan data of %d bytes dropped", length);
    return;
  }
  const int result = ReplaceFanFile(data, length);
  if (result == FAN_FILE_REPLACED) {
    m_nFanVersion = version;
    m_nFanChecksum = checksum;
    return;
  }
  if (result == FAN_FILE_NOT_A_TREE) {
    g_LogFile.Log("【CMahJongObj::SetFanData】fan data of %d bytes (version %d) holds no fan list; "
                  "refused, the old file is kept",
                  length, version);
    return;
  }
  g_LogFile.Log("【CMahJongObj::SetFanData】the new fan-list file (%d bytes) could not be put in "
                "place; the old one is kept and the program ends",
                length);
  PortExitProcess(FAN_DATA_EXIT_CODE);
}
