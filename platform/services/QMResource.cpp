/*
 * Ties the program to its resource module and feeds Windows settings to the portable readers.
 * QMLoadResourceDll finds the module, weighs its version block against the program's, fills the
 * shared version values, installs the module as resource handle, and only then lets
 * QMInitCodeConvert read the code page and bind the converter. Both look in ProgramFolder, which
 * prefers g_szModuleDir to the running file's own folder. Two stateless source classes wrap the
 * profile and registry calls, and the thin QMGet functions hand them to the readers.
 */
#include "platform/services/QMResource.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/port.h"
#include "framework/afxres.h"
#include "framework/afxwin.h"
#include "platform/services/QMUtil.h"
#include "res/resource.h"

// NULL until QMInitCodeConvert finds the entry points. It binds them in this order and stops at
// the first one missing, so each pointer needs its own test before use.
PFN_TRANCODEPAGE g_pfnTranCodePage = NULL;
PFN_TRANDATCODEPAGE g_pfnTranDatCodePage = NULL;
PFN_TRANSTRCODEPAGE g_pfnTranStrCodePage = NULL;

namespace {

// The running program's file: its own module, never the command line's
// first word (a relative or PATH launch, or a dotted folder, names no file).
bool ProgramFile(char* out) {
  const DWORD n = ::GetModuleFileNameA(NULL, out, MAX_PATH);
  // A path that does not fit is cut and reported as n == MAX_PATH, so that counts as failure like
  // 0 does.
  if (n == 0 || n >= MAX_PATH) {
    out[0] = '\0';
    return false;
  }
  return true;
}

// The program's folder: the one the paths were set up for, else the
// running program's.
CString ProgramFolder() {
  if (g_szModuleDir[0]) return CString(g_szModuleDir);
  char file[MAX_PATH];
  if (!ProgramFile(file)) return CString();
  // Leaves no trailing separator: "C:\Games\Play.exe" becomes "C:\Games". Callers add the
  // backslash themselves.
  StripFileName(file);
  return CString(file);
}

class CSystemIni : public IIniSource {
 public:
  int GetString(const char* section, const char* key, const char* def, char* out, int size,
                const char* file) const override {
    if (!out || size <= 0) return 0;
    // One byte more than the caller's room tells a whole last character
    // from half of one.
    std::vector<char> value((size_t)size + 1, 0);
    DWORD n = ::GetPrivateProfileStringA(section, key, def ? def : "", value.data(), (DWORD)value.size(), file);
    if (n >= (DWORD)size + 1) n = (DWORD)size;
    // The API reports at most size bytes here, one more than the caller can hold beside the NUL.
    // With size 4 and two double-byte characters, n is 4, the room is 3, and the cut falls back to
    // 2 bytes instead of splitting the second character.
    const size_t fit = GbkFit(value.data(), n, (size_t)size - 1);
    std::memcpy(out, value.data(), fit);
    out[fit] = '\0';
    return (int)fit;
  }
};

class CSystemRegistry : public IRegistrySource {
 public:
  bool GetString(const char* keyPath, const char* valueName, char* out, int size) const override {
    // With no room for even one character the buffer is left untouched; every later failure leaves
    // it as an empty string.
    if (!out || size <= 1) return false;
    out[0] = '\0';
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, got = (DWORD)size;
    const LONG rc = ::RegQueryValueExA(key, valueName, NULL, &type, (LPBYTE)out, &got);
    ::RegCloseKey(key);
    // Stored strings need not end with their NUL; one that fills the
    // buffer without it does not fit.
    const bool fits = rc == ERROR_SUCCESS && (got < (DWORD)size || out[size - 1] == '\0');
    if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && !fits)) {
      g_LogFile.Log("【QMGetRegString】the value %s of %s is longer than %d bytes; not read", valueName ? valueName : "",
                    keyPath, size - 1);
      out[0] = '\0';
      return false;
    }
    // REG_EXPAND_SZ is accepted, but its %variables% come back as stored, not expanded.
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
      out[0] = '\0';
      return false;
    }
    // When the stored text has its own NUL, got counts it and this adds a second one behind it;
    // when the buffer is full, the last byte already is the NUL.
    out[got < (DWORD)size ? got : (DWORD)size - 1] = '\0';
    return true;
  }
};

// One file's version resource. The pointer fixed leads into data, so the object must outlive its
// use, and a copy would still point into the first object's bytes.
struct VersionBlock {
  std::vector<char> data;
  VS_FIXEDFILEINFO* fixed = nullptr;
  WORD language = 0, codePage = 0;
  bool translated = false;

  // A text of the first translation; empty when absent.
  CString Text(const char* name) const {
    if (!translated) return CString();
    char key[96];
    // The key is built from the language and code page as four hex digits each: 0x0409 and 0x04b0
    // give "\StringFileInfo\040904b0\InternalName".
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", language, codePage, name);
    char* value = nullptr;
    UINT size = 0;
    if (!::VerQueryValueA(const_cast<char*>(data.data()), key, (void**)&value, &size) || !value || !size)
      return CString();
    // The value need not end inside the block.
    return CString(value, (int)strnlen(value, size));
  }
};

enum BlockResult { BLOCK_READ, BLOCK_MISSING, BLOCK_NO_MEMORY };

// Fills block from the file. BLOCK_MISSING covers every failure except lack of memory; the fixed
// part is required, while a missing translation still counts as read and merely makes Text answer
// empty strings.
BlockResult ReadVersionBlock(const char* file, VersionBlock* block) {
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(file, &handle);
  if (size == 0) return BLOCK_MISSING;
  try {
    block->data.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return BLOCK_NO_MEMORY;
  }
  if (!::GetFileVersionInfoA(file, 0, size, block->data.data())) return BLOCK_MISSING;
  UINT length = 0;
  if (!::VerQueryValueA(block->data.data(), "\\", (void**)&block->fixed, &length) || !block->fixed ||
      length < sizeof(VS_FIXEDFILEINFO))
    return BLOCK_MISSING;
  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  // The value is an array of language and code page pairs; only the first is used, so one whole
  // pair is enough.
  if (::VerQueryValueA(block->data.data(), "\\VarFileInfo\\Translation", (void**)&translation, &length) &&
      translation && length >= sizeof(Translation)) {
    block->language = translation->language;
    block->codePage = translation->codePage;
    block->translated = true;
  }
  return BLOCK_READ;
}

// The format takes at most one %s, filled with name; a format without it ignores the argument.
void Fail(const char* format, LPCSTR name) {
  CString text;
  text.Format(format, name);
  g_LogFile.Log("【QMLoadResourceDll】%s", (LPCSTR)text);
  AfxMessageBox(text, MB_ICONHAND);
}

// "Share" for one read of the application's profile, restored on every way out.
class CShareProfile {
 public:
  explicit CShareProfile(CWinApp* app) : m_app(app), m_saved(app->m_pszProfileName) { app->m_pszProfileName = "Share"; }
  ~CShareProfile() { m_app->m_pszProfileName = m_saved; }
  CShareProfile(const CShareProfile&) = delete;
  CShareProfile& operator=(const CShareProfile&) = delete;

 private:
  CWinApp* m_app;
  LPCSTR m_saved;
};

}  // namespace

const IIniSource& SystemIniSource() {
  static const CSystemIni ini;
  return ini;
}

const IRegistrySource& SystemRegistrySource() {
  static const CSystemRegistry registry;
  return registry;
}

CString GetSharePath() {
  CWinApp* app = AfxGetApp();
  if (!app) return CString();
  CString path;
  {
    CShareProfile share(app);
    path = app->GetProfileString("", "Path", "");
  }
  // The length must stay below THEME_PATH_SIZE to leave a byte for the NUL.
  if (path.GetLength() >= THEME_PATH_SIZE) {
    g_LogFile.Log("【GetSharePath】a Path of %d bytes is not a folder; not used", path.GetLength());
    return CString();
  }
  return path;
}

HMODULE QMFindResourceDll(LPCSTR name, CString* path) {
  if (!name || !*name) return NULL;
  // Both folders are worked out before the first attempt, so the shared profile is read even when
  // the program folder has the module.
  const CString folders[2] = {ProgramFolder(), GetSharePath()};
  for (const CString& folder : folders) {
    // An empty folder would turn the path into "\name_Res.dll", the root of the current drive.
    if (folder.IsEmpty()) continue;
    CString file;
    file.Format("%s\\%s_Res.dll", (LPCSTR)folder, name);
    // The first file that loads wins, without a look at its version. The caller owns the module
    // and must free it if it turns it down.
    if (HMODULE module = ::LoadLibraryA(file)) {
      if (path) *path = file;
      return module;
    }
  }
  return NULL;
}

BOOL QMLoadResourceDll(LPCSTR name) {
  // QMFindResourceDll answers NULL for an empty name, so a null one ends in the "not found"
  // message with nothing before "_Res.dll".
  if (!name) name = "";
  CString modulePath;
  HMODULE module = QMFindResourceDll(name, &modulePath);
  if (!module) {
    Fail("%s_Res.dll not found !", name);
    return FALSE;
  }
  const char* failure = nullptr;
  VersionBlock program, resource;
  char programPath[MAX_PATH];
  BlockResult read = ProgramFile(programPath) ? ReadVersionBlock(programPath, &program) : BLOCK_MISSING;
  // The module's block is read only after the program's. Either failure ends in the same message,
  // which names the resource module.
  if (read == BLOCK_READ) read = ReadVersionBlock(modulePath, &resource);
  if (read == BLOCK_NO_MEMORY) {
    failure = "Out off memory when version compare!";
  } else if (read == BLOCK_MISSING) {
    failure = "%s_Res.dll is not a valid resource file !";
  } else {
    // These strings must stay in named variables: the facts below keep only pointers to their
    // characters, which temporaries would take with them.
    const CString programName = program.Text("InternalName"), moduleName = resource.Text("InternalName");
    const VERSION_FACTS p = {program.fixed->dwFileType, program.fixed->dwFileVersionMS,
                              program.fixed->dwFileVersionLS, programName};
    const VERSION_FACTS m = {resource.fixed->dwFileType, resource.fixed->dwFileVersionMS,
                              resource.fixed->dwFileVersionLS, moduleName};
    switch (CheckResourceIdentity(p, m)) {
      case RES_NOT_VALID: failure = "%s_Res.dll is not a valid resource file !"; break;
      case RES_WRONG_VERSION: failure = "Incorrect version of %s_Res.dll !"; break;
      case RES_ACCEPTED: break;
    }
  }
  if (failure) {
    ::FreeLibrary(module);
    Fail(failure, name);
    return FALSE;
  }

  // Reached only after acceptance, so a refused module leaves the version values as they were. The
  // program's words serve for both files, having just compared equal.
  g_dwFileVersionMS = program.fixed->dwFileVersionMS;
  g_dwFileVersionLS = program.fixed->dwFileVersionLS;
  FormatVersionTexts(g_dwFileVersionMS, g_dwFileVersionLS, g_szVersion, sizeof g_szVersion, g_szShortVersion,
                       sizeof g_szShortVersion);
  SetVersionText(g_szFileDescription, resource.Text("FileDescription"));
  SetVersionText(g_szProductName, resource.Text("ProductName"));
  SetVersionText(g_szCompanyName, resource.Text("CompanyName"));
  SetVersionText(g_szLegalCopyright, resource.Text("LegalCopyright"));
  SetVersionText(g_szSpecialBuild, program.Text("SpecialBuild"));
  // Must come before QMInitCodeConvert, whose LoadString looks up the code page in the module set
  // here.
  AfxSetResourceHandle(module);
  g_LogFile.Log("【QMLoadResourceDll】%s %s loaded", (LPCSTR)modulePath, g_szVersion);
  // The answer is ignored on purpose of the flow: a missing converter does not undo a loaded
  // resource module.
  QMInitCodeConvert();
  return TRUE;
}

BOOL QMInitCodeConvert() {
  CString codePage;
  codePage.LoadString(IDS_LOCAL_CODE_PAGE);
  if (codePage.IsEmpty()) return FALSE;
  const int value = PortAtoi(codePage);
  if (value <= 0) {
    g_LogFile.Log("【QMInitCodeConvert】code page \"%s\" is not a number; staying with %u", (LPCSTR)codePage,
                  (unsigned)g_dwLocalCodePage);
    return FALSE;
  }
  // Recorded before the library is looked for, so the new code page stays in force even when
  // codecvt.dll is missing.
  g_dwLocalCodePage = (uint32_t)value;
  const CString folder = ProgramFolder();
  HMODULE library = folder.IsEmpty() ? NULL : ::LoadLibraryA(folder + "\\codecvt.dll");
  if (!library) {
    g_LogFile.Log("【QMInitCodeConvert】codecvt.dll not found; texts are shown as they arrive");
    return FALSE;
  }
  // The library stays loaded because these pointers lead into it. FALSE can still leave the
  // earlier ones bound, for instance when only TranStrCodePage is missing.
  g_pfnTranCodePage = (PFN_TRANCODEPAGE)(void*)::GetProcAddress(library, "TranCodePage");
  if (g_pfnTranCodePage) g_pfnTranDatCodePage = (PFN_TRANDATCODEPAGE)(void*)::GetProcAddress(library, "TranDatCodePage");
  if (g_pfnTranDatCodePage)
    g_pfnTranStrCodePage = (PFN_TRANSTRCODEPAGE)(void*)::GetProcAddress(library, "TranStrCodePage");
  return g_pfnTranCodePage && g_pfnTranDatCodePage && g_pfnTranStrCodePage;
}

BOOL QMInitThemePaths(LPCSTR name, BOOL portalLayout, const FOLDER_INFO* folder) {
  char file[MAX_PATH];
  if (!ProgramFile(file)) return FALSE;
  return SetThemePaths(file, name, portalLayout, folder);
}

// The language folder comes from the registry here, but from GetSharePath in QMGetLangURL.
CString QMGetLangString(int id) { return ReadLangString(SystemIniSource(), SystemRegistrySource(), id); }

CString QMGetLangURL(LPCSTR key) { return ReadLangURL(SystemIniSource(), GetSharePath(), key); }

CString QMGetRegString(LPCSTR keyPath, LPCSTR valueName, LPCSTR def) {
  return ReadRegString(SystemRegistrySource(), keyPath, valueName, def);
}

COLORREF QMGetIniColor(LPCSTR section, LPCSTR key, COLORREF def, LPCSTR file) {
  return ReadIniColor(SystemIniSource(), section, key, def, file);
}

void QMGetIniPair(LPCSTR section, LPCSTR key, POINT* pair, LPCSTR file) {
  ReadIniPair(SystemIniSource(), section, key, pair, file);
}

BOOL QMIsMainWindowVisible() {
  CWnd* main = AfxGetMainWnd();
  HWND hwnd = main ? main->GetSafeHwnd() : NULL;
  // Tests the window's own style bit only: a minimized or covered window still counts as visible,
  // and no main window gives FALSE.
  return hwnd && (::GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE;
}
