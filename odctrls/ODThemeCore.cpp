/*
 * Holds one loaded skin and answers lookups in it. Load picks one of two sources by mode: nonzero
 * reads a plain skin file and maps a resource module beside it, zero opens a package and reads the
 * skin text from an entry inside it. Both fill m_store, which the string, colour, point and
 * entry-name lookups read. Messages and module handling go through the host, and the newest object
 * is the one Current() returns.
 */
#include "odctrls/ODThemeCore.h"

#include <cstdio>
#include <cstring>

namespace {
CODThemeCore* g_current = nullptr;
}

const char* const CODThemeCore::kMsgNoSkinFile = "无法找到配置文件，初始化自绘控件类库失败！";
const char* const CODThemeCore::kMsgNoResourceFile = "无法找到资源文件，初始化自绘控件类库失败！";
const char* const CODThemeCore::kMsgNoPackageFormat = "无法找到资源包%s，初始化自绘控件类库失败";
const char* const CODThemeCore::kMsgNoPackageSkin = "无法在资源包中找到配置文件，初始化自绘控件类库失败！";
const char* const CODThemeCore::kPackageSkinEntry = "QMTheme.ini";
const char* const CODThemeCore::kDefaultResFile = "ODCtrlRes.dll";

// The object that was current is remembered and comes back in the destructor, so nested objects
// have to be destroyed in reverse order of creation. Mode 1 with no module makes an early Unload
// free nothing.
CODThemeCore::CODThemeCore(IODThemeHost* host, IQMFileSystem& fs)
    : m_host(host), m_package(fs), m_store(fs), m_mode(1), m_module(nullptr), m_previous(g_current) {
  g_current = this;
}

CODThemeCore::~CODThemeCore() {
  Unload();
  if (g_current == this) g_current = m_previous;
}

CODThemeCore* CODThemeCore::Current() { return g_current; }

// A module is freed through the host set at that moment, not the one that loaded it, so change
// hosts while nothing is loaded.
IODThemeHost* CODThemeCore::SetHost(IODThemeHost* host) {
  IODThemeHost* old = m_host;
  m_host = host;
  return old;
}

void CODThemeCore::Show(const char* text) {
  if (m_host) m_host->ShowMessage(text);
}

int CODThemeCore::Load(const char* path, int mode) {
  if (!path || !*path) return 0;
  // This must come before m_mode changes, because Unload uses the mode of the previous load to
  // decide whether a module has to be freed.
  Unload();
  m_mode = mode;
  if (mode != 0) {
    // An unreadable skin file is reported but does not end the load: the resource file name then
    // falls back to kDefaultResFile, and the result depends on the module alone.
    if (!m_store.LoadFromFile(path, CQMIniFile::kPlain, nullptr, 0)) Show(kMsgNoSkinFile);
    char resFile[256] = {0};
    m_store.GetString("Resource", "ResFile", kDefaultResFile, resFile, sizeof(resFile));
    const std::string programFolder = m_host ? m_host->ProgramFolder() : std::string();
    char modulePath[kQMMaxPath + 1];
    const bool composed =
        ODComposeResourcePath(path, resFile, programFolder.c_str(), modulePath, sizeof(modulePath));
    if (m_module) {
      if (m_host) m_host->FreeResourceModule(m_module);
      m_module = nullptr;
      m_modulePath.clear();
    }
    if (composed && m_host) m_module = m_host->LoadResourceModule(modulePath);
    if (!m_module) {
      Show(kMsgNoResourceFile);
      return 0;
    }
    m_modulePath = modulePath;
    return 1;
  }
  if (!m_package.Open(path, 0)) {
    char text[64 + kQMMaxPath * 2];
    std::snprintf(text, sizeof(text), kMsgNoPackageFormat, path);
    Show(text);
    return 0;
  }
  std::vector<unsigned char> data, data2;
  // ReadEntry fills two buffers; only the first is used as the skin text.
  if (!m_package.ReadEntry(kPackageSkinEntry, &data, &data2)) {
    Show(kMsgNoPackageSkin);
    return 0;
  }
  const int loaded = m_store.LoadFromMemory(data.data(), static_cast<int>(data.size()), CQMIniFile::kPlain, nullptr);
  return loaded ? 1 : 0;
}

void CODThemeCore::Unload() {
  if (m_mode != 0 && m_module) {
    if (m_host) m_host->FreeResourceModule(m_module);
    m_module = nullptr;
    m_modulePath.clear();
  }
  // The store and the package are emptied in both modes, while m_mode keeps its value until the
  // next Load.
  m_store.Clear();
  m_package.Reset();
}

int CODThemeCore::GetString(const char* section, const char* key, const char* def, char* buffer, int size) {
  return m_store.GetString(section, key, def, buffer, size);
}

ODColorRef CODThemeCore::GetColor(const char* section, const char* key, ODColorRef def) {
  char value[256];
  value[0] = '\0';
  m_store.GetString(section, key, "", value, sizeof(value));
  return ODParseSkinColor(value, def);
}

int CODThemeCore::GetPoint(const char* section, const char* key, ODPoint* point) {
  char value[256];
  value[0] = '\0';
  m_store.GetString(section, key, "", value, sizeof(value));
  return ODParseSkinPoint(value, point);
}

// Prefix and id form the key, so "Cursor" and 12 look up Cursor12 in the Resource section. An
// empty value counts as no entry.
bool CODThemeCore::GetPackageEntryName(const char* prefix, int id, char* name, int size) {
  if (!prefix || !name || size <= 0) return false;
  char key[64];
  std::snprintf(key, sizeof(key), "%s%d", prefix, id);
  name[0] = '\0';
  m_store.GetString("Resource", key, "", name, size);
  return name[0] != '\0';
}

bool CODThemeCore::ReadPackageEntry(const char* name, std::vector<unsigned char>* data) {
  // A package is opened only in mode 0, so in the other mode there is nothing to read from.
  if (m_mode != 0 || !name || !*name || !data) return false;
  std::vector<unsigned char> data2;
  if (!m_package.ReadEntry(name, data, &data2)) return false;
  return true;
}
