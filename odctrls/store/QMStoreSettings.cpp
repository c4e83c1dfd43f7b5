/*
 * Holds the two store keys for the whole process. They start with the shipped values, and the
 * first request for either goes through EnsureLoaded, which reads the settings file beside the
 * program and may replace them. LoadFromFile can also be called directly. Reset restores the
 * shipped values and makes the next request look for the file again.
 */
#include "odctrls/store/QMStoreSettings.h"

#include <atomic>
#include <mutex>

#include "base/LogFile.h"
#include "odctrls/store/QMFile.h"
#include "odctrls/store/QMIniFile.h"

const char* const CQMStoreSettings::kShippedDefaultKey = "PZOWKRUD";
const char* const CQMStoreSettings::kShippedFallbackKey = "mqvzakpt#xunbyeci93Kfopdtsyvmc&ZRn,bahqw";
const char* const CQMStoreSettings::kSection = "ODStore";

namespace {

// A settings file is a short text; anything larger is not one.
const size_t kMaxSettingsFile = 1 << 20;

struct Keys {
  std::mutex lock;      // guards the two keys
  std::mutex loadLock;  // held while the settings file is read on first use
  std::atomic<bool> loaded{false};
  std::string defaultKey = CQMStoreSettings::kShippedDefaultKey;
  std::string fallbackKey = CQMStoreSettings::kShippedFallbackKey;
};

Keys& State() {
  static Keys keys;
  return keys;
}

// Reads the settings file beside the program once.
void EnsureLoaded() {
  Keys& k = State();
  if (k.loaded) return;
  // Takes loadLock and not lock, because LoadFromFile locks the latter itself and a std::mutex
  // must not be locked twice by one thread. Threads that waited here find loaded set and return.
  std::lock_guard<std::mutex> once(k.loadLock);
  if (k.loaded) return;
  std::string path = QMProgramSettingsPath();
  IQMFileSystem& fs = QMDefaultFileSystem();
  if (!path.empty() && fs.Exists(path.c_str())) CQMStoreSettings::LoadFromFile(fs, path.c_str());
  // Set even when the file is missing or refused, so that it is not looked for at each request.
  k.loaded = true;
}

std::string ReadKey(CQMIniFile& ini, const char* name) {
  char value[CQMIniFile::kMaxLine + 1];
  // An absent name gives 0 and leaves value unset; the length then makes an empty string, which
  // LoadFromFile takes as not given.
  int n = ini.GetString(CQMStoreSettings::kSection, name, nullptr, value, sizeof value);
  return std::string(value, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

bool CQMStoreSettings::IsValidDefaultKey(const std::string& key) { return key.size() >= 4 && key.size() <= 48; }

// There is no upper limit, since the cipher uses at most the first 20 bytes of a fallback key.
bool CQMStoreSettings::IsValidFallbackKey(const std::string& key) { return key.size() >= 4; }

std::string CQMStoreSettings::DefaultKey() {
  EnsureLoaded();
  std::lock_guard<std::mutex> hold(State().lock);
  return State().defaultKey;
}

std::string CQMStoreSettings::FallbackKey() {
  EnsureLoaded();
  std::lock_guard<std::mutex> hold(State().lock);
  return State().fallbackKey;
}

int CQMStoreSettings::LoadFromFile(IQMFileSystem& fs, const char* path) {
  std::vector<unsigned char> bytes;
  if (!QMReadWholeFile(fs, path, false, kMaxSettingsFile, &bytes)) {
    g_LogFile.Log("【CQMStoreSettings::LoadFromFile】无法读取设置文件%s", path ? path : "");
    return 0;
  }
  // The settings file is plain text: an enciphered one would need the very
  // key it sets.
  CQMIniFile ini;
  if (CQMIniFile::HasMarker(bytes.data(), bytes.size()) ||
      !ini.LoadFromMemory(bytes.data(), static_cast<int>(bytes.size()), 0, kShippedDefaultKey)) {
    g_LogFile.Log("【CQMStoreSettings::LoadFromFile】设置文件%s不是有效的文本", path);
    return 0;
  }
  std::string defaultKey = ReadKey(ini, "DefaultKey");
  std::string fallbackKey = ReadKey(ini, "FallbackKey");
  Keys& k = State();
  std::lock_guard<std::mutex> hold(k.lock);
  // A direct call also marks the settings as loaded, so a later first request does not read the
  // program's own file over these values. Threads that see the flag early still wait for lock
  // before they copy a key.
  k.loaded = true;
  if (!defaultKey.empty()) {
    if (IsValidDefaultKey(defaultKey))
      k.defaultKey = defaultKey;
    else
      g_LogFile.Log("【CQMStoreSettings::LoadFromFile】DefaultKey须为4到48个字符，仍用原值");
  }
  if (!fallbackKey.empty()) {
    if (IsValidFallbackKey(fallbackKey))
      k.fallbackKey = fallbackKey;
    else
      g_LogFile.Log("【CQMStoreSettings::LoadFromFile】FallbackKey至少须有4个字符，仍用原值");
  }
  return 1;
}

void CQMStoreSettings::Reset() {
  Keys& k = State();
  std::lock_guard<std::mutex> hold(k.lock);
  k.loaded = false;
  k.defaultKey = kShippedDefaultKey;
  k.fallbackKey = kShippedFallbackKey;
}
