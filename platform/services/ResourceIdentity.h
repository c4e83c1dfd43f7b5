// The program's version as the process knows it after start-up, and the
// rules by which the resource module is accepted as this program's own.
// Portable: the Windows side (QMResource) reads the version blocks and
// hands their facts to these rules.
#pragma once

#include <cstddef>
#include <cstdint>

// File types of a fixed version block.
const uint32_t VERSION_TYPE_APP = 1;
const uint32_t VERSION_TYPE_DLL = 2;

// What the identity check reads from one version block.
struct VERSION_FACTS {
  uint32_t fileType;
  uint32_t versionMS;  // major << 16 | minor
  uint32_t versionLS;  // build << 16 | revision
  const char* internalName;  // from the block's first translation; "" when absent
};

enum ResourceVerdict {
  RES_ACCEPTED = 0,
  RES_NOT_VALID,      // "%s_Res.dll is not a valid resource file !"
  RES_WRONG_VERSION,  // "Incorrect version of %s_Res.dll !"
};

// The module's InternalName begins with the program's and ends with
// "Resource" (compared as bytes, letter case counts).
bool InternalNameMatches(const char* programName, const char* moduleName);

// The program must be VFT_APP and the module VFT_DLL, both file-version
// words equal, and the internal names match.
ResourceVerdict CheckResourceIdentity(const VERSION_FACTS& program, const VERSION_FACTS& module);

// "%d.%02d.%d.%d" of the four words, and the short "%d.%02d%s": major,
// minor and " Beta%d" with the revision, nothing when the revision is 255.
void FormatVersionTexts(uint32_t versionMS, uint32_t versionLS, char* full, size_t fullSize, char* shortText,
                          size_t shortSize);

// Process-wide values, set once by the resource module's check at start-up
// (main thread) and read-only afterwards.
const size_t VERSION_TEXT_SIZE = 60;  // each text holds at most 59 characters
extern uint32_t g_dwFileVersionMS;        // the program's file version
extern uint32_t g_dwFileVersionLS;
extern char g_szVersion[32];              // "1.00.0.255"
extern char g_szShortVersion[32];         // "1.00" or "1.00 Beta3"
extern char g_szFileDescription[VERSION_TEXT_SIZE];  // of the resource module
extern char g_szProductName[VERSION_TEXT_SIZE];
extern char g_szCompanyName[VERSION_TEXT_SIZE];
extern char g_szLegalCopyright[VERSION_TEXT_SIZE];
extern char g_szSpecialBuild[VERSION_TEXT_SIZE];     // of the program
// The local code page: 936 until the resource module's string 29936 names
// another.
extern uint32_t g_dwLocalCodePage;

// Copies text into a version-text buffer, cut on a character boundary.
void SetVersionText(char* buffer, const char* text);
