/*
 * Judges whether a resource module belongs to the program and turns version numbers into display
 * text. The verdict rests only on the two sets of facts passed in and changes nothing; the
 * formatting and copying functions write only to the caller's buffers. The globals hold empty
 * texts and zero words until other code fills them.
 */
#include "platform/services/QMVersion.h"

#include <cstdio>
#include <cstring>

#include "base/GbkText.h"

uint32_t g_dwFileVersionMS = 0;
uint32_t g_dwFileVersionLS = 0;
char g_szVersion[32] = "";
char g_szShortVersion[32] = "";
char g_szFileDescription[QM_VERSION_TEXT_SIZE] = "";
char g_szProductName[QM_VERSION_TEXT_SIZE] = "";
char g_szCompanyName[QM_VERSION_TEXT_SIZE] = "";
char g_szLegalCopyright[QM_VERSION_TEXT_SIZE] = "";
char g_szSpecialBuild[QM_VERSION_TEXT_SIZE] = "";
uint32_t g_dwLocalCodePage = 936;

bool QMInternalNameMatches(const char* programName, const char* moduleName) {
  if (!programName || !moduleName) return false;
  static const char kSuffix[] = "Resource";
  const size_t prefix = std::strlen(programName), length = std::strlen(moduleName);
  const size_t suffix = sizeof(kSuffix) - 1;
  // The length tests keep both comparisons inside the module name. For "Chess" and "ChessResource"
  // the suffix is compared from offset 13 - 8 = 5. Prefix and suffix may overlap, and an empty
  // program name fits any prefix.
  return length >= prefix && length >= suffix && std::memcmp(moduleName, programName, prefix) == 0 &&
         std::memcmp(moduleName + length - suffix, kSuffix, suffix) == 0;
}

QMResourceVerdict QMCheckResourceIdentity(const QMVersionFacts& program, const QMVersionFacts& module) {
  if (program.fileType != QM_VFT_APP || module.fileType != QM_VFT_DLL) return QM_RES_NOT_VALID;
  if (program.versionMS != module.versionMS || program.versionLS != module.versionLS) return QM_RES_WRONG_VERSION;
  // A foreign name is reported as a wrong version, not as an invalid file.
  if (!QMInternalNameMatches(program.internalName, module.internalName)) return QM_RES_WRONG_VERSION;
  return QM_RES_ACCEPTED;
}

void QMFormatVersionTexts(uint32_t versionMS, uint32_t versionLS, char* full, size_t fullSize, char* shortText,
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

void QMSetVersionText(char* buffer, const char* text) {
  if (!buffer) return;
  // At most 59 bytes are taken, so the NUL lands inside a 60-byte buffer; null text gives an empty
  // string.
  const size_t n = text ? GbkFit(text, std::strlen(text), QM_VERSION_TEXT_SIZE - 1) : 0;
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}
