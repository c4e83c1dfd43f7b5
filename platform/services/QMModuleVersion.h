// A file's version as its version resource gives it, with the registry
// lookup of the platform's folders: the game reads the chat control's and
// the advert control's library versions through it. Parsing and comparing
// are portable; reading a file and the registry are Windows only.
#pragma once

#include <cstdint>

#include "framework/afxport.h"

// Reads up to four numbers of a version text into out (missing ones 0):
// separated by "." when the text holds one, else by ","; the text is cut
// to 63 bytes first.
void QMParseVersion(const char* text, uint16_t out[4]);

class CQMModuleVersion {
public:
  CQMModuleVersion();
  ~CQMModuleVersion();
  CQMModuleVersion(const CQMModuleVersion&) = delete;
  CQMModuleVersion& operator=(const CQMModuleVersion&) = delete;

  // Deletes the version block.
  void Free();
  // Reads the version resource of path (NULL: the program's own file).
  // 1, or 0 with the object cleared when the file has no version resource,
  // its path is longer than 259 characters or memory is short.
  int Load(LPCSTR path);
  // Load of "<folder>\<fileName>", the folder being the "path" value of the
  // platform key keyName (NULL: "Share"); 0 when the folder cannot be read.
  int LoadFromPortal(LPCSTR fileName, LPCSTR keyName);
  // 1 when the four words are at least those of the text.
  int IsNotOlderThan(LPCSTR text) const;

  // Takes the fixed file version's two words (major << 16 | minor,
  // build << 16 | revision) into the four words and the text.
  void SetVersion(uint32_t versionMS, uint32_t versionLS);

  char m_szFileName[260];  // the file whose version was read
  void* m_pVersionBlock;   // the file's whole version resource (owned)
  uint16_t m_wMajor;
  uint16_t m_wMinor;
  uint16_t m_wBuild;
  uint16_t m_wRevision;
  char m_szVersion[64];  // "%d.%d.%d.%d"

private:
  void Clear();
};

// The "path" value of HKEY_CURRENT_USER "Software\Quillmarsh\Game\<keyName>"
// into buffer (260 bytes); 1, or 0 when it is missing or does not fit.
int QMGetPortalPath(LPCSTR keyName, char* buffer);

#ifdef _WIN32
// The module that holds the program's code (the allocation base of one of
// its own data items).
HMODULE QMGetOwnModule();
#endif
