/*
 * Loads an INI text into memory, answers lookups from it and writes it back when a plain text is
 * due to become enciphered. A load drops the old contents, takes off the marker, deciphers the
 * rest, refuses 0 bytes and passes the lines through ParseLine to AddLine, which fills the
 * sections and their folded name indexes. GetString follows those indexes. Save and Clear write
 * only when both m_changed and m_loaded are set. The Locked methods expect m_lock to be held
 * already.
 */
#include "odctrls/store/QMIniFile.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "base/GbkText.h"
#include "base/LogFile.h"
#include "odctrls/store/QMRC6.h"

namespace {

bool IsTrimmed(char c) { return c == ' '; }

// Strips spaces at both ends of [*begin, *end).
void Trim(const char** begin, const char** end) {
  while (*begin < *end && IsTrimmed(**begin)) ++*begin;
  while (*end > *begin && IsTrimmed((*end)[-1])) --*end;
}

// The name as the case-insensitive lookups see it (ASCII letters folded).
std::string Folded(const char* name) {
  std::string folded(name);
  GbkToLower(&folded[0], folded.size());
  return folded;
}

bool KeyFitsCipher(const std::string& key) {
  return key.size() * 8 >= static_cast<size_t>(CQMRC6::MIN_KEY_BITS) &&
         key.size() * 8 <= static_cast<size_t>(CQMRC6::MAX_KEY_BITS);
}

}  // namespace

CQMIniFile::CQMIniFile(const std::string& defaultKey) : CQMIniFile(DefaultStoreFileSystem(), defaultKey) {}

CQMIniFile::CQMIniFile(IStoreFileSystem& fs, const std::string& defaultKey)
    : m_fs(fs),
      m_nameless(-1),
      m_current(-1),
      m_changed(0),
      m_loaded(0),
      m_wantedForm(FORM_PLAIN),
      m_defaultKey(defaultKey) {}

CQMIniFile::~CQMIniFile() { Clear(); }

bool CQMIniFile::HasMarker(const void* data, size_t length) {
  if (!data || length < 4) return false;
  return LoadLE32(data) == MARKER;
}

int CQMIniFile::LoadFromFile(const char* path, int wantedForm, const char* key, int create) {
  if (!path || !*path || std::strlen(path) > STORE_MAX_PATH) return 0;
  std::vector<unsigned char> bytes;
  // A failed read ends the call with the earlier contents and path still in place, while a failure
  // in LoadFromMemory comes after they have been dropped. An empty file that reads well goes on as
  // a null block and loads as a store without sections.
  if (!ReadWholeFile(m_fs, path, create != 0, MAX_FILE_SIZE, &bytes)) {
    g_LogFile.Log("【CQMIniFile::LoadFromFile】无法读取文件%s", path);
    return 0;
  }
  int result = LoadFromMemory(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), wantedForm, key);
  if (result) {
    CStoreLockHolder hold(m_lock);
    m_path = path;
  }
  return result;
}

int CQMIniFile::LoadFromMemory(const void* data, int length, int wantedForm, const char* key) {
  CStoreLockHolder hold(m_lock);
  // The current contents are dropped without being written back.
  m_loaded = 0;
  // With m_loaded already 0, the SaveLocked call inside returns before it writes. In the other
  // order a pending change would go to the old path.
  ClearLocked();
  m_changed = 0;
  m_path.clear();

  if (length > 0 && static_cast<size_t>(length) > MAX_FILE_SIZE) {
    g_LogFile.Log("【CQMIniFile::LoadFromMemory】文本长%d字节，超过上限", length);
    return 0;
  }
  std::vector<unsigned char> text;
  if (data && length > 0) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    text.assign(bytes, bytes + length);
  }
  bool enciphered = HasMarker(text.data(), text.size());
  if (enciphered) text.erase(text.begin(), text.begin() + 4);
  // A plain text wanted enciphered is written back enciphered at the next
  // clear. An enciphered text is never written back as plain: nothing tells a
  // wrong key from the right one (a wrong key gives no 0 byte now and then,
  // and its garbage may even parse as key lines), and the garbage would
  // replace the only copy of the file.
  m_changed = !enciphered && wantedForm != FORM_PLAIN;

  m_key = key ? std::string(key) : m_defaultKey;
  m_wantedForm = wantedForm ? FORM_ENCIPHERED : FORM_PLAIN;
  // The key is also checked for a plain text that is to be enciphered, so an unusable key fails
  // the load and not the later save. A text that stays plain accepts a key of whatever length.
  if ((enciphered || m_wantedForm == FORM_ENCIPHERED) && !KeyFitsCipher(m_key)) {
    g_LogFile.Log("【CQMIniFile::LoadFromMemory】密钥长度须为4到48字节");
    return 0;
  }
  if (enciphered && !text.empty()) {
    CQMRC6 rc6;
    rc6.SetKey(m_key.data(), static_cast<int>(m_key.size() * 8));
    rc6.DecryptBuffer(text.data(), static_cast<int>(text.size()));
  }

  // AddLine hands names to Folded as C strings, so a 0 byte inside a name would cut it short.
  for (unsigned char c : text) {
    if (c == 0) {
      g_LogFile.Log("【CQMIniFile::LoadFromMemory】文本含有0字节（或密钥不对），拒绝载入");
      return 0;
    }
  }

  m_loaded = 1;
  if (!SplitLines(reinterpret_cast<const char*>(text.data()), text.size())) {
    g_LogFile.Log("【CQMIniFile::LoadFromMemory】行长超过%d个字符，载入失败", MAX_LINE_LENGTH);
    m_loaded = 0;
    return 0;
  }

  return 1;
}

bool CQMIniFile::SplitLines(const char* text, size_t length) {
  size_t start = 0;
  while (start < length) {
    size_t end = start;
    while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
    if (end - start > static_cast<size_t>(MAX_LINE_LENGTH)) return false;
    ParseLine(text + start, end - start);
    // Skips one end character, so CR LF yields an empty line in between, which ParseLine ignores.
    start = end + 1;
  }
  return true;
}

// Works within the given range, as the line has no terminator. Comments and ignored lines leave
// nothing in the store, so they are absent from a text that is written back.
void CQMIniFile::ParseLine(const char* line, size_t length) {
  const char* p = line;
  const char* end = line + length;
  while (p < end && (*p == ' ' || *p == '\r' || *p == '\n')) ++p;
  if (p == end || *p == ';') return;

  if (*p == '[') {
    const char* nameBegin = p + 1;
    // A trail byte may be 0x5D: the bracket is the first that is a character.
    const char* close = GbkFindChar(nameBegin, static_cast<size_t>(end - nameBegin), ']');
    if (!close) return;
    const char* nameEnd = close;
    Trim(&nameBegin, &nameEnd);
    if (nameBegin == nameEnd) return;
    AddLine(nameBegin, static_cast<size_t>(nameEnd - nameBegin), true, nullptr, 0);
    return;
  }

  // Plain memchr is enough for '=' and ';' because a GBK trail byte is 0x40 or higher, above both
  // 0x3D and 0x3B.
  const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(end - p)));
  if (!eq) return;
  const char* keyBegin = p;
  const char* keyEnd = eq;
  const char* valueBegin = eq + 1;
  // The value ends at the first ';' after the '='. The line "Left = 12 ; px" gives the key "Left"
  // and the value "12".
  const char* valueEnd = static_cast<const char*>(std::memchr(valueBegin, ';', static_cast<size_t>(end - valueBegin)));
  if (!valueEnd) valueEnd = end;
  Trim(&keyBegin, &keyEnd);
  Trim(&valueBegin, &valueEnd);
  if (keyBegin == keyEnd || valueBegin == valueEnd) return;
  AddLine(keyBegin, static_cast<size_t>(keyEnd - keyBegin), false, valueBegin,
          static_cast<size_t>(valueEnd - valueBegin));
}

void CQMIniFile::AddLine(const char* name, size_t nameLength, bool header, const char* value, size_t valueLength) {
  std::string text(name, nameLength);
  if (header) {
    // A name seen before makes that section current again.
    auto added = m_sectionIndex.emplace(Folded(text.c_str()), m_sections.size());
    if (added.second) m_sections.push_back(Section{true, text, {}, {}});
    m_current = static_cast<int>(added.first->second);
    return;
  }
  // True only while no header has been seen, so the nameless section is made at most once per load
  // and lies at index 0. BuildImage therefore writes its keys first, without a header, and a later
  // load finds them nameless again.
  if (m_current < 0) {
    // Keys before any header go to the nameless section, created here.
    m_nameless = static_cast<int>(m_sections.size());
    m_sections.push_back(Section{false, std::string(), {}, {}});
    m_current = m_nameless;
  }
  Section& section = m_sections[static_cast<size_t>(m_current)];
  // A repeated key keeps its first place and spelling but takes the last value: "Left=1" and then
  // "LEFT=2" leave Left with 2.
  auto added = section.keys.emplace(Folded(text.c_str()), section.entries.size());
  if (added.second)
    section.entries.push_back(Entry{text, std::string(value, valueLength)});
  else
    section.entries[added.first->second].value.assign(value, valueLength);
}

// A null name asks for the nameless section; an empty one finds nothing, as ParseLine adds no
// header without a name. The pointer leads into m_sections, so it holds only until a section is
// added or the store is cleared.
CQMIniFile::Section* CQMIniFile::FindSection(const char* name) {
  if (!name) return m_nameless < 0 ? nullptr : &m_sections[static_cast<size_t>(m_nameless)];
  auto found = m_sectionIndex.find(Folded(name));
  return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

CQMIniFile::Entry* CQMIniFile::FindKey(Section& section, const char* key) {
  auto found = section.keys.find(Folded(key));
  return found == section.keys.end() ? nullptr : &section.entries[found->second];
}

int CQMIniFile::GetString(const char* section, const char* key, const char* def, char* buffer, int size) {
  if (!buffer || size <= 0 || !key) return 0;
  CStoreLockHolder hold(m_lock);
  const char* found = nullptr;
  size_t foundLength = 0;
  if (Section* s = FindSection(section)) {
    if (Entry* e = FindKey(*s, key)) {
      found = e->value.data();
      foundLength = e->value.size();
    }
  }
  if (!found) {
    if (!def) return 0;
    found = def;
    foundLength = std::strlen(def);
  }
  // One byte is kept for the terminator: with size 8, a 12-byte value gives 7 bytes and the result
  // 7. Size 1 gives an empty string and 0.
  size_t n = foundLength < static_cast<size_t>(size - 1) ? foundLength : static_cast<size_t>(size - 1);
  std::memcpy(buffer, found, n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

void CQMIniFile::BuildImage(std::string* image) const {
  image->clear();
  image->reserve(10240);
  for (const Section& s : m_sections) {
    if (s.named) {
      *image += "\r\n[";
      *image += s.name;
      *image += "]\r\n";
    }
    for (const Entry& e : s.entries) {
      *image += e.key;
      *image += '=';
      *image += e.value;
      *image += "\r\n";
    }
  }
}

int CQMIniFile::Save(const char* target) {
  CStoreLockHolder hold(m_lock);
  return SaveLocked(target);
}

int CQMIniFile::SaveLocked(const char* target) {
  if (!m_changed || !m_loaded) {
    m_changed = 0;
    return 1;
  }
  // A text loaded from memory has no path, so saving it without a target fails and m_changed stays
  // set.
  const char* path = target ? target : (m_path.empty() ? nullptr : m_path.c_str());
  if (!path) return 0;

  std::string image;
  if (m_wantedForm == FORM_ENCIPHERED) image.assign("\x01\xBE\x02\xED", 4);
  // Enciphering starts after the marker, at byte 4, just as a load takes off 4 bytes before it
  // deciphers. An empty store is written as the marker alone.
  size_t textStart = image.size();
  std::string text;
  BuildImage(&text);
  image += text;
  if (m_wantedForm == FORM_ENCIPHERED && image.size() > textStart) {
    CQMRC6 rc6;
    if (!rc6.SetKey(m_key.data(), static_cast<int>(m_key.size() * 8))) return 0;
    rc6.EncryptBuffer(&image[textStart], static_cast<int>(image.size() - textStart));
  }
  if (!WriteFileSafely(m_fs, path, image.data(), image.size())) {
    g_LogFile.Log("【CQMIniFile::Save】写入%s失败，原文件未改动", path);
    return 0;
  }
  m_changed = 0;
  return 1;
}

void CQMIniFile::Clear() {
  CStoreLockHolder hold(m_lock);
  ClearLocked();
}

void CQMIniFile::ClearLocked() {
  // The write needs the sections and the key, so it comes before they are emptied.
  SaveLocked(nullptr);
  m_sections.clear();
  m_sectionIndex.clear();
  m_nameless = -1;
  m_current = -1;
  m_key.clear();
  m_loaded = 0;
}
