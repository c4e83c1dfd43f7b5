/*
 * Holds the storage's two keys, starting from the shipped values and letting a settings file
 * replace either one. LoadProgramSettings finds the file beside the program and passes it to
 * LoadFromFile, which reads it whole, parses it as plain INI text and checks each key by its
 * length. A failure to read or parse leaves both keys as they were.
 */
#include "odctrls/store/StoreKeys.h"

#include "base/LogFile.h"
#include "odctrls/store/StoreFile.h"
#include "odctrls/store/QMIniFile.h"

const char* const CStoreKeys::SHIPPED_DEFAULT_KEY = "PZOWKRUD";
const char* const CStoreKeys::SHIPPED_FALLBACK_KEY = "mqvzakpt#xunbyeci93Kfopdtsyvmc&ZRn,bahqw";
const char* const CStoreKeys::SECTION = "ODStore";

namespace {

// A settings file is a short text; anything larger is not one.
const size_t MAX_SETTINGS_FILE = 1 << 20;

std::string ReadKey(CQMIniFile& ini, const char* name) {
  char value[CQMIniFile::MAX_LINE_LENGTH + 1];
  // With no default given, a missing key leaves the buffer unwritten, so only the returned length
  // says what may be read from it.
  int n = ini.GetString(CStoreKeys::SECTION, name, nullptr, value, sizeof value);
  return std::string(value, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

CStoreKeys::CStoreKeys() : m_defaultKey(SHIPPED_DEFAULT_KEY), m_fallbackKey(SHIPPED_FALLBACK_KEY) {}

bool CStoreKeys::IsValidDefaultKey(const std::string& key) { return key.size() >= 4 && key.size() <= 48; }

bool CStoreKeys::IsValidFallbackKey(const std::string& key) { return key.size() >= 4; }

int CStoreKeys::LoadFromFile(IStoreFileSystem& fs, const char* path) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(fs, path, false, MAX_SETTINGS_FILE, &bytes)) {
    g_LogFile.Log("【CStoreKeys::LoadFromFile】无法读取设置文件%s", path ? path : "");
    return 0;
  }
  // The settings file is plain text: an enciphered one would need the very
  // key it sets.
  CQMIniFile ini(fs, SHIPPED_DEFAULT_KEY);
  // The marker is tested first because LoadFromMemory would decipher a marked text even when
  // FORM_PLAIN is wanted.
  if (CQMIniFile::HasMarker(bytes.data(), bytes.size()) ||
      !ini.LoadFromMemory(bytes.data(), static_cast<int>(bytes.size()), CQMIniFile::FORM_PLAIN, nullptr)) {
    g_LogFile.Log("【CStoreKeys::LoadFromFile】设置文件%s不是有效的文本", path);
    return 0;
  }
  const std::string defaultKey = ReadKey(ini, "DefaultKey");
  const std::string fallbackKey = ReadKey(ini, "FallbackKey");
  // Each key stands alone: a refused DefaultKey does not keep a good FallbackKey out. An empty
  // value counts as absent and is not logged.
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

int CStoreKeys::LoadProgramSettings(IStoreFileSystem& fs) {
  const std::string path = ProgramSettingsPath();
  // Having no settings file is a normal case, so it returns before LoadFromFile would log a
  // failure.
  if (path.empty() || !fs.Exists(path.c_str())) return 0;
  return LoadFromFile(fs, path.c_str());
}
