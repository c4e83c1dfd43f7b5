#include "platform/services/QMUtil.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "base/GbkText.h"
#include "base/port.h"

namespace {

uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t CycleCount() {
#if defined(__i386__) || defined(__x86_64__)
  return static_cast<uint32_t>(__rdtsc());
#else
  return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
#endif
}

bool IsListSeparator(char c) { return c == ' ' || c == ','; }

}  // namespace

CQMRandom::CQMRandom() { Randomize(); }

CQMRandom::~CQMRandom() {}

void CQMRandom::Randomize() {
  m_state = static_cast<uint32_t>(std::time(nullptr)) * TickCount() * CycleCount();
}

int CQMRandom::Next() {
  m_state = m_state * 22695477u + 1u;
  return static_cast<int>((m_state >> 16) & 0x7FFF);
}

int CQMRandom::Rand(int n) { return n > 0 ? Next() % n : 0; }

bool FileExists(const char* path) {
  if (!path) return false;
  // The Windows runtime's stat refuses a folder written with a trailing
  // separator ("C:\\Games\\"), which GetFileAttributes accepts: drop it,
  // but keep a root ("\\", "C:\\", "/").
  std::string p(path);
  // Separators go one character at a time (a trail byte may be 0x5C).
  while (p.size() > 1) {
    const size_t at = static_cast<size_t>(GbkPrev(p.c_str(), p.c_str() + p.size()) - p.c_str());
    if (at != p.size() - 1 || (p[at] != '\\' && p[at] != '/') || p[at - 1] == ':') break;
    p.pop_back();
  }
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

int StripFileName(char* path) {
  if (!path) return 0;
  char* cut = nullptr;
  for (char* p = path; *p; p = GbkNext(p)) {  // a trail byte is never a separator
    if (*p == '\\' || *p == ':') cut = p;
  }
  if (cut) *cut = 0;
  return 1;
}

// The texts are compared over at most their first 1,023 bytes, cut on a
// character boundary.
const char* StrStrNoCase(const char* text, const char* pattern) {
  if (!text || !pattern) return nullptr;
  const size_t COMPARED = 1023;
  return GbkFindNoCase(text, GbkFit(text, strnlen(text, COMPARED), COMPARED), pattern,
                       GbkFit(pattern, strnlen(pattern, COMPARED), COMPARED));
}

char* StrStrNoCase(char* text, const char* pattern) {
  return const_cast<char*>(StrStrNoCase(static_cast<const char*>(text), pattern));
}

int ParseInt(const char* text) {
  if (!text) return 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint32_t v = 0;
    for (const char* p = text + 2;; ++p) {
      int d;
      if (*p >= '0' && *p <= '9') d = *p - '0';
      else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
      else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
      else break;
      v = v << 4 | static_cast<uint32_t>(d);
    }
    return static_cast<int>(v);
  }
  return PortAtoi(text);
}

const char* NextListInt(const char* text, int* value) {
  if (!text || !*text) return nullptr;
  const char* p = text;
  while (IsListSeparator(*p)) ++p;
  if (*p) *value = PortAtoi(p);
  while (*p && !IsListSeparator(*p)) ++p;
  while (IsListSeparator(*p)) ++p;
  return p;
}

namespace {

// One version part: atoi's reading (leading blanks, a sign, digits), kept
// modulo 256 without overflow.
uint32_t VersionPart(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) v = v * 10 + static_cast<uint32_t>(*p - '0');
  return (negative ? 0u - v : v) & 0xFF;
}

}  // namespace

uint32_t ParseDottedVersion(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p && !(*p >= '0' && *p <= '9') && *p != ',') ++p;
  uint32_t result = 0;
  for (int part = 0; part < 4; ++part) {
    result |= VersionPart(p) << (24 - 8 * part);
    p = std::strchr(p, '.');
    if (!p) break;
    ++p;
  }
  return result;
}
