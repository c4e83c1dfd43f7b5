/*
 * Turns raw INI and registry strings into colors, number pairs and language texts. The readers
 * reach storage only through the source interfaces they are given, so the same parsing serves the
 * system's sources and the portable CProfileIniSource. Each starts from an empty buffer or checks
 * the source's answer, so a missing value ends in the caller's default, an untouched pair or an
 * empty string.
 */
#include "platform/services/SettingReaders.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/GbkText.h"
#include "base/ProfileReader.h"
#include "base/port.h"
#include "platform/services/QMUtil.h"

namespace {

// COLORREF keeps red in the lowest byte: 255, 128, 0 gives 0x000080FF. Each part is cut to its low
// byte, so 300 becomes 44.
inline COLORREF MakeColor(unsigned red, unsigned green, unsigned blue) {
  return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

}  // namespace

int CProfileIniSource::GetString(const char* section, const char* key, const char* def, char* out, int size,
                                   const char* file) const {
  return ProfileGetString(section, key, def, out, size, file);
}

COLORREF ParseIniColor(const char* value, COLORREF def) {
  if (!value || !*value) return def;
  // A single digit is taken as the COLORREF itself, so "7" is a very dark red of 7; any other
  // single character gives black, not def.
  if (!value[1]) return value[0] >= '0' && value[0] <= '9' ? static_cast<COLORREF>(value[0] - '0') : 0;
  const char* comma = std::strchr(value, ',');
  if (!comma) {
    // A lone number has red on top, the reverse of COLORREF: "0xFF8000" is split into FF, 80 and
    // 00 and reassembled as 0x000080FF.
    const unsigned rgb = static_cast<unsigned>(ParseInt(value));
    return MakeColor(rgb >> 16, rgb >> 8, rgb);
  }
  const unsigned red = static_cast<unsigned>(PortAtoi(value));
  const char* next = std::strchr(comma + 1, ',');
  const unsigned green = static_cast<unsigned>(PortAtoi(comma + 1));
  // With only two parts blue is 0: "255,128" reads as 255, 128, 0.
  const unsigned blue = next ? static_cast<unsigned>(PortAtoi(next + 1)) : 0;
  return MakeColor(red, green, blue);
}

COLORREF ReadIniColor(const IIniSource& ini, const char* section, const char* key, COLORREF def,
                        const char* file) {
  char value[READER_COLOR_WIDTH] = "";
  ini.GetString(section, key, "", value, sizeof value, file);
  return ParseIniColor(value, def);
}

void ReadIniPair(const IIniSource& ini, const char* section, const char* key, POINT* pair, const char* file) {
  if (!pair) return;
  char value[READER_COLOR_WIDTH] = "";
  ini.GetString(section, key, "", value, sizeof value, file);
  if (!value[0]) return;
  pair->x = PortAtoi(value);
  // Without a comma only x changes: "12" keeps the old y, while "12,34" sets both.
  if (const char* comma = std::strchr(value, ',')) pair->y = PortAtoi(comma + 1);
}

CString ReadRegString(const IRegistrySource& reg, const char* keyPath, const char* valueName, const char* def) {
  char value[READER_REG_WIDTH];
  // A stored empty string that the source reports as read is returned as it is; def stands in only
  // for a failed read or a null keyPath.
  if (keyPath && reg.GetString(keyPath, valueName, value, sizeof value)) return CString(value);
  return CString(def ? def : "");
}

CString ReadLangString(const IIniSource& ini, const IRegistrySource& reg, int id) {
  CString folder = ReadRegString(reg, SHARE_REG_KEY, "Path", NULL);
  // Without a folder the path would start at the drive's root, so no lookup is made.
  if (folder.IsEmpty()) return CString();
  char key[16];
  std::snprintf(key, sizeof key, "%d", id);
  char value[READER_LANG_STRING_WIDTH] = "";
  ini.GetString("String", key, "", value, sizeof value, folder + "\\" LANG_FILE_NAME);
  return CString(value);
}

CString ReadLangURL(const IIniSource& ini, const char* folder, const char* key) {
  if (!folder || !*folder || !key) return CString();
  char value[READER_LANG_URL_WIDTH] = "";
  ini.GetString("URL", key, "", value, sizeof value, CString(folder) + "\\" LANG_FILE_NAME);
  return CString(value);
}

int QMStrRStr(const char* text, const char* pattern, int start) {
  if (!text || !pattern || !*text || !*pattern) return -1;
  const int length = static_cast<int>(std::strlen(text));
  const int width = static_cast<int>(std::strlen(pattern));
  // A start outside the text means its last byte. It limits where a match may begin, not where it
  // ends.
  if (start < 0 || start >= length) start = length - 1;
  // Walk the character starts forward; the last one that matches wins.
  int found = -1;
  // Going backward could mistake a trail byte for a character. In "abcabc" the pattern "bc" is
  // found at 4, or at 1 when start is 3; a match at index 0 is not counted.
  for (int i = 0; i <= start && i + width <= length;) {
    if (i > 0 && std::memcmp(text + i, pattern, static_cast<size_t>(width)) == 0) found = i;
    i += static_cast<int>(GbkCharSize(text + i));
  }
  return found;
}
