// The resource module, the code-page library, the framework's paths and the
// registry and INI readers, on Windows. Start-up calls, on the main thread
// and in this order: QMInitThemePaths, QMLoadResourceDll (which binds the
// code-page library). The values they record live in ThemePaths.h and
// ResourceIdentity.h.
#pragma once

#include <windows.h>

#include "framework/afxstr.h"
#include "platform/services/ThemePaths.h"
#include "platform/services/SettingReaders.h"
#include "platform/services/ResourceIdentity.h"

// Entry points of the code-page library "codecvt.dll" (standard calling
// convention). The program calls only TranStrCodePage, always with the
// default character CODEPAGE_DEFAULT_CHAR; a converter tests its pointer
// before every use (a missing library leaves texts as they arrive).
typedef int(WINAPI* PFN_TRANCODEPAGE)(LPCSTR src, int srcLength, LPSTR dst, int dstSize, UINT srcCodePage,
                                      UINT dstCodePage);
typedef int(WINAPI* PFN_TRANDATCODEPAGE)(LPVOID data, int length, UINT srcCodePage, UINT dstCodePage);
// dst holds at least strlen(src) + 1 bytes; answers dst.
typedef LPSTR(WINAPI* PFN_TRANSTRCODEPAGE)(LPCSTR src, LPSTR dst, UINT srcCodePage, UINT dstCodePage,
                                           WORD defaultChar);
const WORD CODEPAGE_DEFAULT_CHAR = 0x5F5F;
extern PFN_TRANCODEPAGE g_pfnTranCodePage;
extern PFN_TRANDATCODEPAGE g_pfnTranDatCodePage;
extern PFN_TRANSTRCODEPAGE g_pfnTranStrCodePage;

// Loads "<folder>\<name>_Res.dll" from the program folder, else from the
// folder the shared profile's "Path" names (GetSharePath). The module, or
// NULL; *path (when given) is the file that loaded.
HMODULE QMFindResourceDll(LPCSTR name, CString* path);
// Finds the resource module, checks that it belongs to this program (file
// types, file version, internal name), records the version words and texts,
// makes it the class library's resource handle and binds the code-page
// library. On failure it has shown its built-in message (MB_ICONHAND),
// freed the module, and answers FALSE.
BOOL QMLoadResourceDll(LPCSTR name);
// The local code page from string 29936 of the resource module and the
// code-page library from the program folder; TRUE when all three entry
// points are bound. An empty string binds nothing.
BOOL QMInitCodeConvert();
// The framework's paths for the running program (SetThemePaths).
BOOL QMInitThemePaths(LPCSTR name, BOOL portalLayout, const FOLDER_INFO* folder);

// "Path" of the platform's shared profile: the application's profile
// functions with the profile name "Share" for this one read (restored
// whatever happens); empty when missing or longer than a path.
CString GetSharePath();
// Section "String" / "URL" of the platform's language file (SettingReaders.h).
CString QMGetLangString(int id);
CString QMGetLangURL(LPCSTR key);
CString QMGetRegString(LPCSTR keyPath, LPCSTR valueName, LPCSTR def = NULL);
COLORREF QMGetIniColor(LPCSTR section, LPCSTR key, COLORREF def, LPCSTR file);
void QMGetIniPair(LPCSTR section, LPCSTR key, POINT* pair, LPCSTR file);
// Whether the calling thread's main window has WS_VISIBLE.
BOOL QMIsMainWindowVisible();

// The readers' sources on this system: the profile functions and the
// registry under HKEY_CURRENT_USER.
const IIniSource& SystemIniSource();
const IRegistrySource& SystemRegistrySource();
