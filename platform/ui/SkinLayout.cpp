/*
 * Chooses which section of a layout source answers a key, and turns the text found there into a
 * string, a number or a picture name. SkinValueSection makes the choice for the string and integer
 * readers, which then read the value again from the chosen section. SkinReadBackgrounds asks the
 * dialog's section directly and falls back separately for each name still empty.
 */
#include "platform/ui/SkinLayout.h"

#include <climits>
#include <cstring>

const char* const SKIN_COMMON_SECTION = "QMDLG";
const char* const SKIN_SECTION_PREFIX = "QMDLG_";
const char* const SKIN_DEFAULT_BACKGROUND = "dialogBK.jpg";
const char* const SKIN_DEFAULT_INACTIVE_BACKGROUND = "dialogBKNA.jpg";
const char* const SKIN_DEFAULT_BUTTON = "dlgbutton.bmp";

namespace {
// An empty value counts as missing, so a key left blank in the dialog's section still falls
// through to the common one.
bool HasValue(const ISkinLayoutSource& src, const char* section, const char* key) {
  return section && *section && !src.ReadString(section, key).empty();
}

// The profile functions' integer reading: leading blanks, an optional sign,
// decimal digits, saturating rather than overflowing.
int ParseProfileInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) {
      // One above INT_MAX is held on purpose: negated it is exactly INT_MIN, and otherwise the
      // last test lowers it to INT_MAX. Stopping here also keeps long digit strings from
      // overflowing value.
      value = (long long)INT_MAX + 1;
      break;
    }
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return (int)value;
}
}  // namespace

// The result is either the caller's own dialogSection pointer or the common constant, so it lives
// no longer than the caller's string.
const char* SkinValueSection(const ISkinLayoutSource& src, const char* dialogSection, const char* key,
                             SkinLookup lookup) {
  if (!key || !*key) return nullptr;
  if (lookup != SKIN_COMMON_ONLY && HasValue(src, dialogSection, key)) return dialogSection;
  if (lookup != SKIN_DIALOG_ONLY && HasValue(src, SKIN_COMMON_SECTION, key)) return SKIN_COMMON_SECTION;
  return nullptr;
}

std::string SkinReadString(const ISkinLayoutSource& src, const char* dialogSection, const char* key,
                           SkinLookup lookup, const char* defaultValue) {
  const char* section = SkinValueSection(src, dialogSection, key, lookup);
  if (section) return src.ReadString(section, key);
  return defaultValue ? defaultValue : "";
}

int SkinReadInt(const ISkinLayoutSource& src, const char* dialogSection, const char* key, SkinLookup lookup,
                int defaultValue) {
  const char* section = SkinValueSection(src, dialogSection, key, lookup);
  // The default covers only a missing value. Text that is present but has no leading number reads
  // as 0, and "12px" reads as 12.
  return section ? ParseProfileInt(src.ReadString(section, key)) : defaultValue;
}

SkinBackgroundNames SkinReadBackgrounds(const ISkinLayoutSource& src, const char* dialogSection) {
  SkinBackgroundNames names;
  // A picture found here fills both names, so neither fallback below runs.
  if (dialogSection && *dialogSection) names.active = names.inactive = src.ReadString(dialogSection, "backgrdbmp");
  if (names.active.empty())
    names.active = SkinReadString(src, nullptr, "backgrdbmp", SKIN_COMMON_ONLY, SKIN_DEFAULT_BACKGROUND);
  if (names.inactive.empty())
    names.inactive = SkinReadString(src, nullptr, "backgrdbmpNA", SKIN_COMMON_ONLY, SKIN_DEFAULT_INACTIVE_BACKGROUND);
  return names;
}

std::string SkinPictureFile(const std::string& value, bool* hadComma) {
  const size_t comma = value.find(',');
  if (hadComma) *hadComma = comma != std::string::npos;
  if (comma == std::string::npos) return value;
  size_t start = comma + 1;
  while (start < value.size() && (value[start] == ' ' || value[start] == '\t')) ++start;
  // "x, a.bmp" gives "a.bmp" and "a,b,c" gives "b,c". A comma at the very end gives an empty name.
  return value.substr(start);
}
