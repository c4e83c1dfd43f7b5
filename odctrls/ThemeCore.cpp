/*
 * Loads a skin in one of two modes and serves its values. In a nonzero mode the skin is a plain
 * file and its pictures come from a resource module mapped by the host; in mode 0 both lie in one
 * package. The parsed text ends up in m_store, which every value lookup reads and the SkinValue
 * parsers interpret. Load and SetStoreKeys both begin by unloading, so a failed load does not
 * bring the previous skin back.
 */
#include "odctrls/ThemeCore.h"

#include <cstdio>
#include <cstring>

namespace {
CThemeCore* g_current = nullptr;
}

const char* const CThemeCore::MSG_NO_SKIN_FILE = "无法找到配置文件，初始化自绘控件类库失败！";
const char* const CThemeCore::MSG_NO_RESOURCE_FILE = "无法找到资源文件，初始化自绘控件类库失败！";
const char* const CThemeCore::MSG_NO_PACKAGE_FORMAT = "无法找到资源包%s，初始化自绘控件类库失败";
const char* const CThemeCore::MSG_NO_PACKAGE_SKIN = "无法在资源包中找到配置文件，初始化自绘控件类库失败！";
const char* const CThemeCore::PACKAGE_SKIN_ENTRY = "QMTheme.ini";
const char* const CThemeCore::DEFAULT_RES_FILE = "ODCtrlRes.dll";

// The file system is kept as well as passed on, because SetStoreKeys needs it to build a new
// store.
CThemeCore::CThemeCore(IThemeHost* host, IStoreFileSystem& fs)
    : m_host(host),
      m_fs(fs),
      m_package(fs),
      m_store(new CQMIniFile(fs, CStoreKeys().DefaultKey())),
      m_mode(1),
      m_module(nullptr),
      m_previous(g_current) {
  g_current = this;
}

CThemeCore::~CThemeCore() {
  Unload();
  // Only the current object hands the place back to its predecessor; objects must therefore go in
  // reverse order of creation.
  if (g_current == this) g_current = m_previous;
}

CThemeCore* CThemeCore::Current() { return g_current; }

// The old host is returned so the caller can restore it. Unload frees the module through the host
// set at that time.
IThemeHost* CThemeCore::SetHost(IThemeHost* host) {
  IThemeHost* old = m_host;
  m_host = host;
  return old;
}

void CThemeCore::Show(const char* text) {
  if (m_host) m_host->ShowMessage(text);
}

int CThemeCore::Load(const char* path, int mode) {
  if (!path || !*path) return 0;
  // The old mode must still be in m_mode here, since Unload checks it before freeing the module.
  Unload();
  m_mode = mode;
  if (mode != 0) {
    // Failure here only shows a message. The load continues with the default resource file name
    // and can still return 1 if that module is found.
    if (!m_store->LoadFromFile(path, CQMIniFile::FORM_PLAIN, nullptr, 0)) Show(MSG_NO_SKIN_FILE);
    char resFile[256] = {0};
    m_store->GetString("Resource", "ResFile", DEFAULT_RES_FILE, resFile, sizeof(resFile));
    const std::string programFolder = m_host ? m_host->ProgramFolder() : std::string();
    char modulePath[STORE_MAX_PATH + 1];
    const bool composed =
        ComposeResourcePath(path, resFile, programFolder.c_str(), modulePath, sizeof(modulePath));
    if (m_module) {
      if (m_host) m_host->FreeResourceModule(m_module);
      m_module = nullptr;
      m_modulePath.clear();
    }
    // A path that did not fit is never passed to the host; it ends in the same message and result
    // as a module that would not load.
    if (composed && m_host) m_module = m_host->LoadResourceModule(modulePath);
    if (!m_module) {
      Show(MSG_NO_RESOURCE_FILE);
      return 0;
    }
    m_modulePath = modulePath;
    return 1;
  }
  if (!m_package.Open(path, 0)) {
    char text[64 + STORE_MAX_PATH * 2];
    // The path is cut to the buffer if it is too long, so the message stays bounded.
    std::snprintf(text, sizeof(text), MSG_NO_PACKAGE_FORMAT, path);
    Show(text);
    return 0;
  }
  std::vector<unsigned char> data, data2;
  if (!m_package.ReadEntry(PACKAGE_SKIN_ENTRY, &data, &data2)) {
    Show(MSG_NO_PACKAGE_SKIN);
    return 0;
  }
  const int size = static_cast<int>(data.size());
  return m_store->LoadFromMemory(data.data(), size, CQMIniFile::FORM_PLAIN, nullptr) ? 1 : 0;
}

// The keys go in when a store is constructed, so the store is replaced as a whole. Nothing is
// loaded afterwards, and Load has to be called again for the new keys to take effect.
void CThemeCore::SetStoreKeys(const CStoreKeys& keys) {
  Unload();
  m_store.reset(new CQMIniFile(m_fs, keys.DefaultKey()));
}

void CThemeCore::Unload() {
  if (m_mode != 0 && m_module) {
    if (m_host) m_host->FreeResourceModule(m_module);
    m_module = nullptr;
    m_modulePath.clear();
  }
  m_store->Clear();
  m_package.Reset();
}

int CThemeCore::GetString(const char* section, const char* key, const char* def, char* buffer, int size) {
  return m_store->GetString(section, key, def, buffer, size);
}

COLOR_REF CThemeCore::GetColor(const char* section, const char* key, COLOR_REF def) {
  char value[256];
  value[0] = '\0';
  m_store->GetString(section, key, "", value, sizeof(value));
  // A missing key reads as empty text, for which ParseSkinColor returns def; a value such as
  // "#0#0#0" gives 0 and not the default.
  return ParseSkinColor(value, def);
}

int CThemeCore::GetPoint(const char* section, const char* key, PIXEL_POINT* point) {
  char value[256];
  value[0] = '\0';
  m_store->GetString(section, key, "", value, sizeof(value));
  // For a missing key the result is 0 and the point keeps what the caller put in it.
  return ParseSkinPoint(value, point);
}

bool CThemeCore::GetPackageEntryName(const char* prefix, int id, char* name, int size) {
  if (!prefix || !name || size <= 0) return false;
  char key[64];
  // "QMImage" with id 7 becomes the key QMImage7, whose value in the Resource section names the
  // package entry.
  std::snprintf(key, sizeof(key), "%s%d", prefix, id);
  name[0] = '\0';
  m_store->GetString("Resource", key, "", name, size);
  return name[0] != '\0';
}

bool CThemeCore::ReadPackageEntry(const char* name, std::vector<unsigned char>* data) {
  if (m_mode != 0 || !name || !*name || !data) return false;
  // ReadEntry needs a second output buffer, whose content is dropped here.
  std::vector<unsigned char> data2;
  if (!m_package.ReadEntry(name, data, &data2)) return false;
  return true;
}
