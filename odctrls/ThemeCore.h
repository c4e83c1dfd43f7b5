// The theme manager's portable half: the loaded skin's values in either form
// (a plain INI file with a resource module beside it, or a package holding
// the INI text and the pictures), the load and unload states, and the value
// lookups. The system pieces (loading the module, showing the start-up
// messages) come through IThemeHost, so the states run on the host too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "odctrls/SkinValue.h"
#include "odctrls/store/QMIniFile.h"
#include "odctrls/store/QMPackFile.h"
#include "odctrls/store/StoreKeys.h"

class IThemeHost {
 public:
  virtual ~IThemeHost() {}
  // The resource module at that path (never looked up by search order);
  // null when it cannot be loaded.
  virtual void* LoadResourceModule(const char* path) = 0;
  virtual void FreeResourceModule(void* module) = 0;
  // One of the library's built-in start-up messages, with the stop icon.
  virtual void ShowMessage(const char* text) = 0;
  // The running program's folder, ending with a backslash.
  virtual std::string ProgramFolder() = 0;
};

class CThemeCore {
 public:
  // The built-in start-up messages.
  static const char* const MSG_NO_SKIN_FILE;
  static const char* const MSG_NO_RESOURCE_FILE;
  static const char* const MSG_NO_PACKAGE_FORMAT;  // %s: the package path
  static const char* const MSG_NO_PACKAGE_SKIN;
  static const char* const PACKAGE_SKIN_ENTRY;    // "QMTheme.ini"
  static const char* const DEFAULT_RES_FILE;      // "ODCtrlRes.dll"

  // The newest manager made becomes the one the library's lookups use. The
  // store starts with the shipped keys.
  explicit CThemeCore(IThemeHost* host, IStoreFileSystem& fs = DefaultStoreFileSystem());
  virtual ~CThemeCore();
  CThemeCore(const CThemeCore&) = delete;
  CThemeCore& operator=(const CThemeCore&) = delete;

  // 1 loaded, 0 failed (mode nonzero: a skin file that cannot be read is
  // told and its defaults used; only a missing module fails).
  int Load(const char* path, int mode);
  void Unload();
  // The storage keys the next loads use (read once by whoever opens the
  // skin); unloads what is loaded.
  void SetStoreKeys(const CStoreKeys& keys);

  int GetString(const char* section, const char* key, const char* def, char* buffer, int size);
  COLOR_REF GetColor(const char* section, const char* key, COLOR_REF def);
  int GetPoint(const char* section, const char* key, PIXEL_POINT* point);

  // Mode 0: the [Resource] entry name "<prefix><id>" ("QMImage", "Cursor");
  // false when there is none.
  bool GetPackageEntryName(const char* prefix, int id, char* name, int size);
  // Mode 0: the first data block of a package entry; false when not in mode
  // 0, for no name, or an entry that cannot be read.
  bool ReadPackageEntry(const char* name, std::vector<unsigned char>* data);

  int GetMode() const { return m_mode; }
  void* GetModule() const { return m_module; }
  const std::string& GetModulePath() const { return m_modulePath; }
  CQMIniFile& Store() { return *m_store; }
  IThemeHost* SetHost(IThemeHost* host);

  static CThemeCore* Current();

 protected:
  void Show(const char* text);

  IThemeHost* m_host;
  IStoreFileSystem& m_fs;
  CQMPackFile m_package;
  std::unique_ptr<CQMIniFile> m_store;
  int m_mode;
  void* m_module;
  std::string m_modulePath;

 private:
  CThemeCore* m_previous;
};
