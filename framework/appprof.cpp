// The application's profile: values under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, or an
// INI file when no registry key was set.
#include <vector>

#include "framework/afximpl.h"
#include "base/LogFile.h"

namespace {
// Larger stored values are taken as damage, not read.
const DWORD MAX_PROFILE_VALUE = 16u << 20;
}  // namespace

// Switches the profile from the INI file to the registry and makes the application name the
// profile name. The application name must be set beforehand; AfxWinInit has done that by the time
// InitInstance runs.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
  m_pszRegistryKey = m_strRegistryKey;
  m_strProfileName = m_pszAppName ? m_pszAppName : "";
  m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

// Opens HKEY_CURRENT_USER\Software\<registry key>\<profile name>, creating it when absent, even
// for a read. The caller closes the returned key; NULL means no registry key is set or the open
// failed.
HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return NULL;
  CString path = CString("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
  HKEY hKey = NULL;
  DWORD disposition = 0;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, NULL, &hKey,
                        &disposition) != ERROR_SUCCESS)
    return NULL;
  return hKey;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
  HKEY hApp = GetAppRegistryKey();
  // With no section the caller receives the application key and closes it like a section key; a
  // NULL from a failed open passes through here too.
  if (!hApp || !lpszSection || !*lpszSection) return hApp;  // the application key itself
  HKEY hSection = NULL;
  DWORD disposition = 0;
  LONG rc = ::RegCreateKeyExA(hApp, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, NULL,
                              &hSection, &disposition);
  ::RegCloseKey(hApp);
  return rc == ERROR_SUCCESS ? hSection : NULL;
}

namespace {
// INI reads of any length: the buffer grows until the value fits.
CString ReadIniString(LPCSTR section, LPCSTR entry, LPCSTR def, LPCSTR file) {
  std::vector<char> buf(256);
  for (;;) {
    DWORD n = ::GetPrivateProfileStringA(section, entry, def ? def : "", buf.data(), (DWORD)buf.size(), file);
    // A result of size - 1 means the value may have been cut. A value of 254 characters returns at
    // once; one of 255 fills the first buffer, so it is read again with 1024 bytes. Growth stops
    // at 16 MB, reached after eight steps, and the text is then returned as it is.
    if (n < buf.size() - 1 || buf.size() >= (1u << 24)) return CString(buf.data(), (int)n);
    buf.resize(buf.size() * 4);
  }
}
}  // namespace

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  if (!lpszEntry) return (UINT)nDefault;
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return (UINT)nDefault;
    DWORD type = 0, value = 0, size = sizeof(value);
    LONG rc = ::RegQueryValueExA(hKey, lpszEntry, NULL, &type, (LPBYTE)&value, &size);
    ::RegCloseKey(hKey);
    // A value of another type or size counts as absent. A stored -1 comes back as 4294967295,
    // which the caller casts to int to get -1 again.
    if (rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value)) return (UINT)value;
    return (UINT)nDefault;
  }
  return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
  if (!lpszEntry) return CString(lpszDefault);
  if (!m_pszRegistryKey) return ReadIniString(lpszSection, lpszEntry, lpszDefault, m_pszProfileName);
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return CString(lpszDefault);
  // The value's size is asked first; should it grow in between, ask again.
  CString result(lpszDefault);
  // Every break before the assignment leaves the default in result, as do four reads in a row that
  // find the value grown.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(hKey, lpszEntry, NULL, &type, NULL, &size) != ERROR_SUCCESS) break;
    if (type != REG_SZ && type != REG_EXPAND_SZ) break;
    if (size > MAX_PROFILE_VALUE) {
      g_LogFile.Log("【CWinApp::GetProfileString】value of %lu bytes not read", (unsigned long)size);
      break;
    }
    // The spare byte keeps the buffer non-empty even for a value of zero bytes.
    std::vector<char> buf(size + 1, 0);
    DWORD got = size;
    LONG rc = ::RegQueryValueExA(hKey, lpszEntry, NULL, &type, (LPBYTE)buf.data(), &got);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
    // Only bytes that were really read are scanned. Stored "abc" with its terminator has got = 4
    // and yields len = 3.
    if (got > size) got = size;
    // The stored bytes need not end with a terminator: stop at the first
    // NUL or at the end of the data, whichever comes first.
    int len = 0;
    while ((DWORD)len < got && buf[len]) ++len;
    result = CString(buf.data(), len);
    break;
  }
  ::RegCloseKey(hKey);
  return result;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
  if (!lpszEntry) return FALSE;
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return FALSE;
    DWORD value = (DWORD)nValue;
    LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
  }
  // The longest text, "-2147483648", needs 12 bytes with its terminator.
  char text[16];
  wsprintfA(text, "%d", nValue);
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
  // The INI call takes the same nulls: a null entry removes the section and a null value removes
  // the entry.
  if (!m_pszRegistryKey) return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
  if (!lpszEntry) {
    // Removes the whole section (never the application key itself).
    if (!lpszSection || !*lpszSection) return FALSE;
    HKEY hApp = GetAppRegistryKey();
    if (!hApp) return FALSE;
    // RegDeleteKey refuses a key that has subkeys, so such a section stays and the result is
    // FALSE.
    LONG rc = ::RegDeleteKeyA(hApp, lpszSection);
    ::RegCloseKey(hApp);
    return rc == ERROR_SUCCESS;
  }
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return FALSE;
  LONG rc;
  // Deleting an entry that does not exist reports FALSE. A stored string includes its terminator
  // in the byte count.
  if (!lpszValue) rc = ::RegDeleteValueA(hKey, lpszEntry);
  else rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, lstrlenA(lpszValue) + 1);
  ::RegCloseKey(hKey);
  return rc == ERROR_SUCCESS;
}

// Works with the registry only. On TRUE the caller owns *ppData and frees it with delete[]; on
// FALSE, given valid output pointers, they hold NULL and 0.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = NULL;
  *pBytes = 0;
  if (!m_pszRegistryKey || !lpszEntry) return FALSE;
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return FALSE;
  BOOL ok = FALSE;
  DWORD type = 0, size = 0;
  if (::RegQueryValueExA(hKey, lpszEntry, NULL, &type, NULL, &size) == ERROR_SUCCESS && type == REG_BINARY &&
      size <= MAX_PROFILE_VALUE) {
    // At least one byte is allocated, so an empty value still succeeds, with a count of 0 and a
    // pointer to be freed.
    LPBYTE data = new BYTE[size ? size : 1];
    DWORD got = size;
    // A value that grew since the size query fails here and the buffer is freed; unlike
    // GetProfileString there is no second try.
    if (::RegQueryValueExA(hKey, lpszEntry, NULL, &type, data, &got) == ERROR_SUCCESS && got <= size) {
      *ppData = data;
      *pBytes = got;
      ok = TRUE;
    } else {
      delete[] data;
    }
  }
  ::RegCloseKey(hKey);
  return ok;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  // There is no INI form for binary data, so without a registry key nothing is written.
  if (!m_pszRegistryKey || !lpszEntry) return FALSE;
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return FALSE;
  LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
  ::RegCloseKey(hKey);
  return rc == ERROR_SUCCESS;
}
