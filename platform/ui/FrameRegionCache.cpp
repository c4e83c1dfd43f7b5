/*
 * Stores opaque region handles under picture names in one growing vector; Find walks it backwards,
 * so of two records with equal names the later Add wins.
 */
#include "platform/ui/FrameRegionCache.h"

#include <cstring>

namespace {
// Folds only ASCII letters, byte by byte, independent of the locale.
bool SameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}
}  // namespace

void* QMFrameRegionCache::Find(const char* name) const {
  if (!name) return nullptr;
  for (size_t i = m_records.size(); i-- > 0;)
    if (SameNoCase(m_records[i].name, name)) return m_records[i].region;
  return nullptr;
}

bool QMFrameRegionCache::Add(const char* name, void* region) {
  // The length limit is what keeps the strcpy below within the record's 64 bytes, terminator
  // included.
  if (!name || !region || std::strlen(name) > MAX_NAME) return false;
  if (m_records.size() == m_records.capacity()) m_records.reserve(m_records.capacity() + 10);
  Record r;
  std::strcpy(r.name, name);
  r.region = region;
  m_records.push_back(r);
  return true;
}
