/*
 * Holds the process-wide version values and the rules that accept or refuse a resource module.
 * CheckResourceIdentity compares facts its caller has already read, so it needs no file access;
 * once a module is accepted, FormatVersionTexts and SetVersionText produce the texts to be kept.
 */
#include "platform/services/ResourceIdentity.h"

#include <cstdio>
#include <cstring>

#include "base/GbkText.h"

uint32_t g_dwFileVersionMS = 0;
uint32_t g_dwFileVersionLS = 0;
char g_szVersion[32] = "";
char g_szShortVersion[32] = "";
char g_szFileDescription[VERSION_TEXT_SIZE] = "";
char g_szProductName[VERSION_TEXT_SIZE] = "";
char g_szCompanyName[VERSION_TEXT_SIZE] = "";
char g_szLegalCopyright[VERSION_TEXT_SIZE] = "";
char g_szSpecialBuild[VERSION_TEXT_SIZE] = "";
uint32_t g_dwLocalCodePage = 936;

bool InternalNameMatches(const char* programName, const char* moduleName) {
  if (!programName || !moduleName) return false;
  static const char kSuffix[] = "Resource";
  const size_t prefix = std::strlen(programName), length = std::strlen(moduleName);
  const size_t suffix = sizeof(kSuffix) - 1;
  return length >= prefix && length >= suffix && std::memcmp(moduleName, programName, prefix) == 0 &&
         std::memcmp(moduleName + length - suffix, kSuffix, suffix) == 0;
}

ResourceVerdict CheckResourceIdentity(const VERSION_FACTS& program, const VERSION_FACTS& module) {
  // File types come first, so a file of the wrong kind is "not valid" whatever its version says.
  if (program.fileType != VERSION_TYPE_APP || module.fileType != VERSION_TYPE_DLL) return RES_NOT_VALID;
  if (program.versionMS != module.versionMS || program.versionLS != module.versionLS) return RES_WRONG_VERSION;
  if (!InternalNameMatches(program.internalName, module.internalName)) return RES_WRONG_VERSION;
  return RES_ACCEPTED;
}

void FormatVersionTexts(uint32_t versionMS, uint32_t versionLS, char* full, size_t fullSize, char* shortText,
                          size_t shortSize) {
  const int major = static_cast<int>(versionMS >> 16), minor = static_cast<int>(versionMS & 0xFFFF);
  const int build = static_cast<int>(versionLS >> 16), revision = static_cast<int>(versionLS & 0xFFFF);
  if (full && fullSize) std::snprintf(full, fullSize, "%d.%02d.%d.%d", major, minor, build, revision);
  if (shortText && shortSize) {
    char beta[16] = "";
    if (revision != 255) std::snprintf(beta, sizeof beta, " Beta%d", revision);
    std::snprintf(shortText, shortSize, "%d.%02d%s", major, minor, beta);
  }
}

void SetVersionText(char* buffer, const char* text) {
  if (!buffer) return;
  // The buffer's size is not passed in: it must have VERSION_TEXT_SIZE bytes, as the text may fill
  // 59 plus the NUL.
  const size_t n = text ? GbkFit(text, std::strlen(text), VERSION_TEXT_SIZE - 1) : 0;
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}
