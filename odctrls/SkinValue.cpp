/*
 * Parses the small text formats found in skin values and builds the path of the resource module.
 * ParseSkinColor and ParseSkinPoint step through their text with ScanInt, which moves the pointer
 * only when it finds a number, so a malformed tail leaves the remaining parts at 0. ParseSkinDesc
 * cuts its text with ODSplitString into fixed local buffers and then converts the fields. The
 * functions share no state, and results go only to the caller's buffers.
 */
#include "odctrls/SkinValue.h"

#include <cstring>

#include "base/GbkText.h"
#include "base/port.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// sscanf's %d: blanks, a sign, at least one digit; saturating. Moves p past
// what it read; false (p unchanged) when no number is there.
bool ScanInt(const char*& p, int* value) {
  const char* q = p;
  while (IsSpace(*q)) ++q;
  const char* digits = q;
  if (*digits == '-' || *digits == '+') ++digits;
  // Checking for a digit first lets the caller tell a missing number from a real 0.
  if (*digits < '0' || *digits > '9') return false;
  *value = PortAtoi(q);
  while (*digits >= '0' && *digits <= '9') ++digits;
  p = digits;
  return true;
}

}  // namespace

COLOR_REF ParseSkinColor(const char* text, COLOR_REF def) {
  if (!text || !*text) return def;
  if (*text != '#') return static_cast<COLOR_REF>(PortAtoi(text));
  int c[3] = {0, 0, 0};
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    if (*p != '#') break;
    ++p;
    if (!ScanInt(p, &c[i])) break;
  }
  // "#255#128#0" gives 255 + 128 * 256 = 33023. Parts are not limited to 8 bits, so "#256" sets
  // the lowest bit of the second component.
  return static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) | (static_cast<uint32_t>(c[2]) << 16);
}

int ParseSkinPoint(const char* text, PIXEL_POINT* point) {
  if (!text || !*text || !point) return 0;
  int x = 0, y = 0;
  const char* p = text;
  if (*p == '(') {
    ++p;
    // The closing bracket is never checked: "(7" gives 7,0 and "(3,4" gives 3,4. Text without an
    // opening bracket gives 0,0 and still returns 1.
    if (ScanInt(p, &x) && *p == ',') {
      ++p;
      ScanInt(p, &y);
    }
  }
  point->x = x;
  point->y = y;
  return 1;
}

int ODSplitString(char separator, const char* text, int count, const SPLIT_FIELD* fields) {
  if (!text) return 0;
  int n = 0;
  const char* start = text;
  for (;;) {
    const char* end = start;
    while (*end && *end != separator) ++end;
    // Fields past count are still counted: "a,,b" with count 2 stores "a" and an empty string and
    // returns 3. A separator at the end adds one more empty field.
    if (n < count && fields && fields[n].buffer && fields[n].size > 0) {
      size_t len = static_cast<size_t>(end - start);
      const size_t room = static_cast<size_t>(fields[n].size) - 1;
      if (len > room) len = room;
      std::memcpy(fields[n].buffer, start, len);
      fields[n].buffer[len] = '\0';
    }
    ++n;
    if (!*end) break;
    start = end + 1;
  }
  return n;
}

int ParseSkinDesc(const char* desc, SKIN_DESC* out) {
  if (!desc || !*desc || !out) return 0;
  enum { FIELDS = 7, NUMBER_SIZE = 32 };
  char type[NUMBER_SIZE] = {0};
  char source[SKIN_DESC::SOURCE_SIZE] = {0};
  char numbers[5][NUMBER_SIZE] = {{0}};
  const SPLIT_FIELD fields[FIELDS] = {
      {type, NUMBER_SIZE},       {source, SKIN_DESC::SOURCE_SIZE}, {numbers[0], NUMBER_SIZE},
      {numbers[1], NUMBER_SIZE}, {numbers[2], NUMBER_SIZE},         {numbers[3], NUMBER_SIZE},
      {numbers[4], NUMBER_SIZE}};
  const int n = ODSplitString(',', desc, FIELDS, fields);
  if (n < 2) return 0;
  // The type is stored before it is checked, so a rejected description can still have changed out;
  // use it only when the result is 1.
  out->type = PortAtoi(type);
  if (out->type != 0 && out->type != 1) return 0;
  std::memcpy(out->source, source, sizeof(source));
  out->id = PortAtoi(source);
  const int defaults[5] = {-1, 1, 1, 1, 0};
  int* const targets[5] = {&out->keyRule, &out->cells, &out->rows, &out->framesPerRow, &out->delay};
  // Defaults apply only to fields beyond the end. "0,12,,4" has n = 4, so the empty key rule is
  // converted as text, cells is 4, and rows, frames per row and delay take 1, 1 and 0.
  for (int i = 0; i < 5; ++i) *targets[i] = (i + 2 < n) ? PortAtoi(numbers[i]) : defaults[i];
  return 1;
}

bool ComposeResourcePath(const char* skinPath, const char* resFile, const char* programFolder,
                           char* out, size_t size) {
  if (!resFile || !out || size == 0) return false;
  out[0] = '\0';
  // In GBK the second byte of a character can equal a backslash, so a plain byte search could find
  // a separator inside a character.
  const bool hasFolder = GbkFindChar(resFile, '\\') || GbkFindChar(resFile, '/') || GbkFindChar(resFile, ':');
  size_t folderLen = 0;
  const char* folder = "";
  if (!hasFolder) {
    // The skin path up to and including its last backslash.
    const char* last = nullptr;
    if (skinPath) {
      for (const char* p = skinPath; (p = GbkFindChar(p, '\\')) != nullptr; ++p) last = p;
    }
    if (last) {
      folder = skinPath;
      // For "D:\skin\a.ini" the last backslash is at index 7, so 8 characters are kept, the
      // backslash included.
      folderLen = static_cast<size_t>(last - skinPath) + 1;
    } else if (programFolder) {
      folder = programFolder;
      folderLen = std::strlen(programFolder);
    }
  }
  const size_t nameLen = std::strlen(resFile);
  // The extra 1 is the terminator: 8 folder characters and "ODCtrlRes.dll" need 22 bytes. On
  // failure out is already an empty string.
  if (folderLen + nameLen + 1 > size) return false;
  std::memcpy(out, folder, folderLen);
  std::memcpy(out + folderLen, resFile, nameLen + 1);
  return true;
}
