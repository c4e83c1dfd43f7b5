#include "odctrls/ThemeCore.h"

#include <cstdio>
#include <cstring>

namespace {
CThemeCore* g_current = nullptr;
}

const char* const CThemeCore::kMsgNoSkinFile = "无法找到配置文件，初始化自绘控件类库失败！";
const char* const CThemeCore::kMsgNoResourceFile = "无法找到资源文件，初始化自绘控件类库失败！";
const char* const CThemeCore::kMsgNoPackageFormat = "无法找到资源包%s，初始化自绘控件类库失败";
const char* const CThemeCore::kMsgNoPackageSkin = "无法在资源包中找到配置文件，初始化自绘控件类库失败！";
const char* const CThemeCore::kPackageSkinEntry = "QMTheme.ini";
const char* const CThemeCore::kDefaultResFile = "ODCtrlRes.dll";

CThemeCore::CThemeCore(IThemeHost* host, IQMFileSystem& fs)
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
  if (g_current == this) g_current = m_previous;
}

CThemeCore* CThemeCore::Current() { return g_current; }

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
  Unload();
  m_mode = mode;
  if (mode != 0) {
    if (!m_store->LoadFromFile(path, CQMIniFile::kPlain, nullptr, 0)) Show(kMsgNoSkinFile);
    char resFile[256] = {0};
    m_store->GetString("Resource", "ResFile", kDefaultResFile, resFile, sizeof(resFile));
    const std::string programFolder = m_host ? m_host->ProgramFolder() : std::string();
    char modulePath[kQMMaxPath + 1];
    const bool composed =
        ComposeResourcePath(path, resFile, programFolder.c_str(), modulePath, sizeof(modulePath));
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
  if (!m_package.ReadEntry(kPackageSkinEntry, &data, &data2)) {
    Show(kMsgNoPackageSkin);
    return 0;
  }
  const int loaded = m_store->LoadFromMemory(data.data(), static_cast<int>(data.size()), CQMIniFile::kPlain, nullptr);
  return loaded ? 1 : 0;
}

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
  return ParseSkinColor(value, def);
}

int CThemeCore::GetPoint(const char* section, const char* key, PIXEL_POINT* point) {
  char value[256];
  value[0] = '\0';
  m_store->GetString(section, key, "", value, sizeof(value));
  return ParseSkinPoint(value, point);
}

bool CThemeCore::GetPackageEntryName(const char* prefix, int id, char* name, int size) {
  if (!prefix || !name || size <= 0) return false;
  char key[64];
  std::snprintf(key, sizeof(key), "%s%d", prefix, id);
  name[0] = '\0';
  m_store->GetString("Resource", key, "", name, size);
  return name[0] != '\0';
}

bool CThemeCore::ReadPackageEntry(const char* name, std::vector<unsigned char>* data) {
  if (m_mode != 0 || !name || !*name || !data) return false;
  std::vector<unsigned char> data2;
  if (!m_package.ReadEntry(name, data, &data2)) return false;
  return true;
}
