#include "odctrls/store/StoreKeys.h"

#include "base/LogFile.h"
#include "odctrls/store/QMFile.h"
#include "odctrls/store/QMIniFile.h"

const char* const CStoreKeys::kShippedDefaultKey = "PZOWKRUD";
const char* const CStoreKeys::kShippedFallbackKey = "mqvzakpt#xunbyeci93Kfopdtsyvmc&ZRn,bahqw";
const char* const CStoreKeys::kSection = "ODStore";

namespace {

// A settings file is a short text; anything larger is not one.
const size_t kMaxSettingsFile = 1 << 20;

std::string ReadKey(CQMIniFile& ini, const char* name) {
  char value[CQMIniFile::kMaxLine + 1];
  int n = ini.GetString(CStoreKeys::kSection, name, nullptr, value, sizeof value);
  return std::string(value, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

CStoreKeys::CStoreKeys() : m_defaultKey(kShippedDefaultKey), m_fallbackKey(kShippedFallbackKey) {}

bool CStoreKeys::IsValidDefaultKey(const std::string& key) { return key.size() >= 4 && key.size() <= 48; }

bool CStoreKeys::IsValidFallbackKey(const std::string& key) { return key.size() >= 4; }

int CStoreKeys::LoadFromFile(IQMFileSystem& fs, const char* path) {
  std::vector<unsigned char> bytes;
  if (!QMReadWholeFile(fs, path, false, kMaxSettingsFile, &bytes)) {
    g_LogFile.Log("【CStoreKeys::LoadFromFile】无法读取设置文件%s", path ? path : "");
    return 0;
  }
  // The settings file is plain text: an enciphered one would need the very
  // key it sets.
  CQMIniFile ini(fs, kShippedDefaultKey);
  if (CQMIniFile::HasMarker(bytes.data(), bytes.size()) ||
      !ini.LoadFromMemory(bytes.data(), static_cast<int>(bytes.size()), CQMIniFile::kPlain, nullptr)) {
    g_LogFile.Log("【CStoreKeys::LoadFromFile】设置文件%s不是有效的文本", path);
    return 0;
  }
  const std::string defaultKey = ReadKey(ini, "DefaultKey");
  const std::string fallbackKey = ReadKey(ini, "FallbackKey");
  if (!defaultKey.empty()) {
    if (IsValidDefaultKey(defaultKey))
      m_defaultKey = defaultKey;
    else
      g_LogFile.Log("【CStoreKeys::LoadFromFile】DefaultKey须为4到48个字符，仍用原值");
  }
  if (!fallbackKey.empty()) {
    if (IsValidFallbackKey(fallbackKey))
      m_fallbackKey = fallbackKey;
    else
      g_LogFile.Log("【CStoreKeys::LoadFromFile】FallbackKey至少须有4个字符，仍用原值");
  }
  return 1;
}

int CStoreKeys::LoadProgramSettings(IQMFileSystem& fs) {
  const std::string path = QMProgramSettingsPath();
  if (path.empty() || !fs.Exists(path.c_str())) return 0;
  return LoadFromFile(fs, path.c_str());
}
