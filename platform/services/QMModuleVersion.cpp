/*
 * Brings version texts and the two packed words of a version resource to the same four numbers,
 * major first, so that they can be compared. The object owns the resource's block; Free nulls the
 * pointer after deleting, so it may run repeatedly.
 */
#include "platform/services/QMModuleVersion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void QMParseVersion(const char* text, uint16_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0;
  if (!text) return;
  char copy[64];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  // "5, 1, 0, 7" splits at the commas, and atoi skips the blanks.
  const char sep = std::strchr(copy, '.') ? '.' : ',';
  const char* at = copy;
  for (int i = 0; i < 4 && at; ++i) {
    out[i] = static_cast<uint16_t>(std::atoi(at));
    const char* next = std::strchr(at, sep);
    at = next ? next + 1 : nullptr;
  }
}

// The pointer must be null before Clear runs, since Clear deletes what it points to.
CQMModuleVersion::CQMModuleVersion() : m_pVersionBlock(nullptr) { Clear(); }

CQMModuleVersion::~CQMModuleVersion() { Free(); }

void CQMModuleVersion::Free() {
  delete[] static_cast<uint8_t*>(m_pVersionBlock);
  m_pVersionBlock = nullptr;
}

void CQMModuleVersion::Clear() {
  Free();
  m_szFileName[0] = '\0';
  m_wMajor = m_wMinor = m_wBuild = m_wRevision = 0;
  m_szVersion[0] = '\0';
}

void CQMModuleVersion::SetVersion(uint32_t versionMS, uint32_t versionLS) {
  m_wMajor = static_cast<uint16_t>(versionMS >> 16);
  m_wMinor = static_cast<uint16_t>(versionMS);
  m_wBuild = static_cast<uint16_t>(versionLS >> 16);
  m_wRevision = static_cast<uint16_t>(versionLS);
  std::snprintf(m_szVersion, sizeof m_szVersion, "%d.%d.%d.%d", m_wMajor, m_wMinor, m_wBuild, m_wRevision);
}

int CQMModuleVersion::IsNotOlderThan(LPCSTR text) const {
  uint16_t want[4];
  QMParseVersion(text, want);
  const uint16_t have[4] = {m_wMajor, m_wMinor, m_wBuild, m_wRevision};
  for (int i = 0; i < 4; ++i)
    if (have[i] != want[i]) return have[i] > want[i] ? 1 : 0;
  return 1;
}
