/*
 * Parses INI text into an ordered list of sections, each with its entries in file order, and
 * answers lookups from that list. Load reads the whole file and hands it to LoadText, which splits
 * it into lines; Find searches the result, GetString builds on Find, and GetInt on GetString. The
 * free functions at the end parse the file again on every call, so a caller with many keys does
 * better to keep one reader.
 */
#include "base/ProfileReader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/port.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Narrows the range without touching the text; a range of blanks ends with *begin == *end.
// Stepping back bytewise cannot split a GBK character, whose trail bytes start at 0x40, above
// every blank.
void Trim(const char** begin, const char** end) {
  while (*begin < *end && IsBlank(**begin)) ++*begin;
  while (*end > *begin && IsBlank((*end)[-1])) --*end;
}

int Copy(const char* value, size_t length, char* out, int size) {
  if (!out || size <= 0) return 0;
  // One byte is kept for the NUL: length 5 with size 4 copies 3 bytes and returns 3.
  size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
  std::memcpy(out, value, n);
  out[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

bool CProfileReader::Load(const char* path) {
  // Cleared before anything can fail, so after a failed load every lookup gives its default.
  m_sections.clear();
  if (!path) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::string text;
  char block[4096];
  bool ok = true;
  for (;;) {
    size_t got = std::fread(block, 1, sizeof block, f);
    if (got == 0) break;
    // Tested before the append, so text never grows past the limit; a file of exactly
    // MAX_FILE_BYTES is accepted.
    if (text.size() + got > MAX_FILE_BYTES) {
      g_LogFile.Log("【CProfileReader::Load】%s is larger than %u bytes", path,
                    static_cast<unsigned>(MAX_FILE_BYTES));
      ok = false;
      break;
    }
    text.append(block, got);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (ok && std::ferror(f)) {
    g_LogFile.Log("【CProfileReader::Load】reading %s failed", path);
    ok = false;
  }
  std::fclose(f);
  if (!ok) return false;
  LoadText(text.data(), text.size());
  return true;
}

void CProfileReader::LoadText(const char* text, size_t length) {
  m_sections.clear();
  Section* current = nullptr;  // keys before the first section belong to none
  const char* end = text + length;
  for (const char* line = text; line < end;) {
    const char* stop = line;
    while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
    // Steps over one line-end byte only. The LF of a CR LF pair then forms an empty line, which is
    // skipped below.
    const char* next = stop < end ? stop + 1 : end;
    const char* b = line;
    const char* e = stop;
    line = next;
    Trim(&b, &e);
    if (b == e) continue;
    if (*b == '[') {
      // The last closing bracket that is a character of its own (a trail
      // byte may be 0x5D).
      const char* bracket = GbkFindLastChar(b + 1, static_cast<size_t>(e - b - 1), ']');
      if (!bracket) continue;  // no closing bracket: not a section line
      const char* nb = b + 1;
      const char* ne = bracket;
      Trim(&nb, &ne);
      m_sections.push_back(Section{std::string(nb, ne), {}});
      // push_back may move the sections, so the pointer is taken anew after each one.
      current = &m_sections.back();
      continue;
    }
    if (!current) continue;
    Entry entry;
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". A plain byte search
    // will do, as '=' (0x3D) is below the GBK trail bytes.
    const char* eq = static_cast<const char*>(std::memchr(b, '=', e - b));
    if (eq) {
      const char* kb = b;
      const char* ke = eq;
      Trim(&kb, &ke);
      const char* vb = eq + 1;
      const char* ve = e;
      // A NUL byte ends the value, as it ends the text a caller gets.
      const char* nul = static_cast<const char*>(std::memchr(vb, 0, static_cast<size_t>(ve - vb)));
      if (nul) ve = nul;
      Trim(&vb, &ve);
      entry.key.assign(kb, ke);
      entry.value.assign(vb, ve);
      entry.hasValue = true;
    } else {
      entry.key.assign(b, e);
      // Still stored: as the first match it hides a later entry with the same key, and GetString
      // answers the default.
      entry.hasValue = false;
    }
    current->entries.push_back(std::move(entry));
  }
}

// A name as it is compared: without surrounding blanks.
std::string CProfileReader::Name(const char* text) {
  const char* b = text;
  const char* e = text + std::strlen(text);
  Trim(&b, &e);
  return std::string(b, e);
}

// The result points into m_sections and is valid until the next Load or LoadText.
const CProfileReader::Entry* CProfileReader::Find(const char* section, const char* key) const {
  if (!section || !key) return nullptr;
  const std::string sectionName = Name(section);
  const std::string keyName = Name(key);
  for (const Section& s : m_sections) {
    if (GbkCompareNoCase(s.name.c_str(), sectionName.c_str()) != 0) continue;
    for (const Entry& entry : s.entries)
      if (GbkCompareNoCase(entry.key.c_str(), keyName.c_str()) == 0) return &entry;
    return nullptr;  // only the first section of a name is searched
  }
  return nullptr;
}

int CProfileReader::GetString(const char* section, const char* key, const char* def, char* out,
                              int size) const {
  const Entry* entry = Find(section, key);
  if (entry && entry->hasValue) {
    const std::string& v = entry->value;
    // The size test keeps a lone quote as it is. Blanks inside the quotes survive, since trimming
    // came before.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
      return Copy(v.data() + 1, v.size() - 2, out, size);
    return Copy(v.data(), v.size(), out, size);
  }
  if (!def) def = "";
  size_t n = std::strlen(def);
  while (n > 0 && def[n - 1] == ' ') --n;
  return Copy(def, n, out, size);
}

int CProfileReader::GetInt(const char* section, const char* key, int def) const {
  char text[32];
  // Length 0 covers a missing key, a line without '=' and an empty value. Only the first 31
  // characters of a longer value are read.
  if (GetString(section, key, "", text, sizeof text) == 0) return def;
  const char* p = text;
  while (*p && static_cast<unsigned char>(*p) <= ' ') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  unsigned base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  } else if (p[0] == '0' && (p[1] == 'o' || p[1] == 'O')) {
    base = 8;
    p += 2;
  } else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) {
    base = 2;
    p += 2;
  }
  uint32_t value = 0;  // wraps like the system's conversion
  for (;; ++p) {
    unsigned d;
    if (*p >= '0' && *p <= '9') d = static_cast<unsigned>(*p - '0');
    else if (*p >= 'a' && *p <= 'f') d = static_cast<unsigned>(*p - 'a' + 10);
    else if (*p >= 'A' && *p <= 'F') d = static_cast<unsigned>(*p - 'A' + 10);
    else break;
    // A digit too large for the base ends the number: "12ab" gives 12, "0b102" gives 2, and "abc"
    // gives 0, not the default.
    if (d >= base) break;
    value = value * base + d;
  }
  // Negated while unsigned, where wrapping is defined; "4294967295" without a sign comes out as
  // -1.
  if (negative) value = 0u - value;
  return static_cast<int>(static_cast<int32_t>(value));
}

int ProfileGetString(const char* section, const char* key, const char* def, char* out, int size,
                     const char* path) {
  CProfileReader reader;
  // The result can be ignored: a failed load leaves the reader empty, so the default is answered.
  reader.Load(path);
  return reader.GetString(section, key, def, out, size);
}

int ProfileGetInt(const char* section, const char* key, int def, const char* path) {
  CProfileReader reader;
  reader.Load(path);
  return reader.GetInt(section, key, def);
}
