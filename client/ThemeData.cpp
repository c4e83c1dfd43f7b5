// The portable rules of the table theme.
#include "client/ThemeData.h"

#include <cstring>

#include "base/LogFile.h"
#include "base/ProfileReader.h"
#include "base/port.h"

int CThemeProfileReader::GetString(const char* section, const char* key, const char* def, char* out,
                                   int size) {
  return m_reader.GetString(section, key, def, out, size);
}

int CThemeProfileReader::GetInt(const char* section, const char* key, int def) {
  return m_reader.GetInt(section, key, def);
}

namespace {

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// A layout value is read into a buffer of this size and parsed from there.
const int kValueBytes = 128;

// T is treated as a plain row of n 32-bit integers, so it must hold at least n of them without
// padding, and n may not exceed the 4 of the local array.
template <class T>
int ReadNumbers(IThemeProfile& profile, const char* section, const char* key, T* value, int n) {
  char text[kValueBytes];
  profile.GetString(section, key, "", text, sizeof text);
  if (text[0] == '\0') return 0;
  int32_t numbers[4];
  // The present values go in first, so a short list changes only its leading numbers: {0, 0, 100,
  // 50} read with "5,6" becomes {5, 6, 100, 50}.
  std::memcpy(numbers, value, sizeof(int32_t) * size_t(n));
  ThemeParseNumbers(text, numbers, n);
  std::memcpy(value, numbers, sizeof(int32_t) * size_t(n));
  return 1;
}

}  // namespace

// A run of separators counts as one, so a position cannot be left blank: "1,,3" fills the first
// two values with 1 and 3. Numbers beyond n are ignored.
int ThemeParseNumbers(const char* text, int32_t* values, int n) {
  int count = 0;
  const char* p = text;
  while (count < n) {
    while (*p && IsSeparator(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && !IsSeparator(*p)) ++p;
    char token[kValueBytes];
    size_t len = size_t(p - start);
    // A longer token is cut to 127 characters so that it and its NUL fit the buffer.
    if (len >= sizeof token) len = sizeof token - 1;
    std::memcpy(token, start, len);
    token[len] = '\0';
    values[count++] = PortAtoi(token);
  }
  return count;
}

int ThemeReadRect(IThemeProfile& profile, const char* section, const char* key, ThemeRect* rect) {
  return ReadNumbers(profile, section, key, rect, 4);
}

int ThemeReadPoint(IThemeProfile& profile, const char* section, const char* key, ThemePoint* pt) {
  return ReadNumbers(profile, section, key, pt, 2);
}

bool ThemeLoadLayout(IThemeProfile& profile, char letter, ThemeLayout* layout, CLogFile& log) {
  // key.offset counts from the start of the ThemeLayout part, so the pointer passed in must be to
  // that part and not to the start of a derived object.
  char* base = reinterpret_cast<char*>(layout);
  for (const ThemeKeyDef& key : ThemeLayoutKeys()) {
    std::string section = ThemeSectionName(key, letter);
    void* dest = base + key.offset;
    // Stays 1 for integers, which fall back to their default and so are never reported missing.
    int found = 1;
    switch (key.type) {
      case THEME_RECT:
        found = ThemeReadRect(profile, section.c_str(), key.key.c_str(), static_cast<ThemeRect*>(dest));
        break;
      case THEME_POINT:
        found = ThemeReadPoint(profile, section.c_str(), key.key.c_str(), static_cast<ThemePoint*>(dest));
        break;
      case THEME_INT:
        *static_cast<int32_t*>(dest) = profile.GetInt(section.c_str(), key.key.c_str(), key.intDefault);
        break;
    }
    if (!found) {
      log.Log("%s", key.logLine.c_str());
      // Values read before this point stay in the layout, so after false it may be partly filled.
      if (!key.optional) return false;
    }
  }
  return true;
}

void ThemeLoadTimings(IThemeProfile& profile, bool fastMachine, ThemeTiming timings[THEME_TIMING_COUNT]) {
  for (int i = 0; i < THEME_TIMING_COUNT; ++i) {
    const ThemeTimingDef& d = kThemeTimings[i];
    int interval = profile.GetInt("CartoonConfig", d.intervalKey,
                                  int(fastMachine ? d.intervalFast : d.intervalSlow));
    int count = profile.GetInt("CartoonConfig", d.countKey, int(d.count));
    // The comparison is made while the value is still signed; a configured -5 becomes 1 and not a
    // huge unsigned number.
    timings[i].interval = uint32_t(interval < 1 ? 1 : interval);
    timings[i].count = uint32_t(count < 1 ? 1 : count);
  }
}

// 256000 lies below the 262144 KiB of a full 256 MB, so a machine reporting slightly less than
// that still passes.
bool ThemeIsFastMachine(uint32_t ramKiB, uint32_t mhz) { return ramKiB >= 256000u && mhz >= 700u; }

// Versions outside the listed pairs, such as platform 2 with 5.2 or 6.0, give an empty string,
// never null.
const char* ThemeOsName(uint32_t platformId, uint32_t major, uint32_t minor) {
  if (platformId == 1 && major == 4) {
    if (minor == 0) return "Win95";
    if (minor == 10) return "Win98";
    if (minor == 90) return "WinME";
  } else if (platformId == 2) {
    if (major <= 4) return "WinNT";
    if (major == 5 && minor == 0) return "Win2000";
    if (major == 5 && minor == 1) return "WinXP";
  }
  return "";
}

// Windows ME (minor 90) is left out, although ThemeOsName names it, so it does not count as 9x for
// the font heights.
bool ThemeIsWin9x(uint32_t platformId, uint32_t major, uint32_t minor) {
  return platformId == 1 && major == 4 && (minor == 0 || minor == 10);
}

uint32_t ThemeCpuSpeed(bool read, bool isDword, uint32_t size, uint32_t value) {
  if (!read) return 0;
  // Both fallback speeds, 666 here and 0 above, are under the 700 that ThemeIsFastMachine asks
  // for, so an unclear reading counts as a slow machine.
  return isDword && size == 4 ? value : 666;
}

ThemeFontDesc ThemeLoadFontDesc(IThemeProfile& profile) {
  ThemeFontDesc desc;
  profile.GetString("Font", "FontName", "宋体", desc.face, sizeof desc.face);
  desc.height = profile.GetInt("Font", "FontHeight", 12);
  desc.height2 = profile.GetInt("Font", "FontHeight2", 14);
  return desc;
}

void ThemeFontShapes(const ThemeFontDesc& desc, bool win9x, ThemeFontShape shapes[5]) {
  const ThemeFontShape base[5] = {{desc.height, 0}, {desc.height2, 1000}, {12, 1000}, {11, 0}, {15, 1000}};
  for (int i = 0; i < 5; ++i) {
    shapes[i] = base[i];
    // With the default heights 12 and 14, the five fonts become 16, 18, 16, 15 and 19 high.
    if (win9x) shapes[i].height += 4;
  }
}

bool ThemeResizeReloads(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  if (oldWidth == newWidth && oldHeight == newHeight) return false;
  // 1024 to 1280 stays in the large class and keeps the pictures; 1024 to 800 changes class, since
  // 800 itself is not large. A change of height alone never reloads.
  return ThemeIsLargeSize(oldWidth) != ThemeIsLargeSize(newWidth);
}

ThemeTileMetrics ThemeBodyMetrics(int bodyWidth, int bodyHeight, int step) {
  return ThemeTileMetrics{bodyWidth / 4, bodyHeight, step};
}

ThemeFaceCell ThemeFaceMetrics(int sheetWidth, int sheetHeight) {
  // Nine columns have 8 lines between them and five rows have 4: a 278 x 204 sheet gives cells of
  // 30 x 40.
  return ThemeFaceCell{(sheetWidth - 8) / 9, (sheetHeight - 4) / 5};
}

std::vector<ThemePoint> ThemeCornerKeyPixels(int width, int height, int border,
                                             const std::function<bool(int, int)>& isKey) {
  std::vector<ThemePoint> cut;
  for (int y = 0; y <= height; ++y) {
    if (!(y <= border || y >= height - border)) continue;
    for (int x = 0; x <= width; ++x) {
      if (!(x <= border || x >= width - border)) continue;
      // The loops run one past the last column and row, so the bounds are tested before isKey.
      // With width 100 and border 5, the columns asked for are 0 to 5 and 95 to 99.
      if (x < width && y < height && isKey(x, y)) cut.push_back(ThemePoint{x, y});
    }
  }
  return cut;
}

// The starting size of 1024 x 740 lets SectionLetter and IsLarge work on a fresh object.
CThemeData::CThemeData()
    : ThemeLayout(),
      m_dwRamKiB(0),
      m_dwCpuMhz(0),
      m_dwOsMajor(0),
      m_dwOsMinor(0),
      m_bFastMachine(0),
      m_bWin9x(0),
      m_nWidth(1024),
      m_nHeight(740),
      m_rcLogo(),
      m_nCallTipHalfWidth(0),
      m_nCallTipHeight(0),
      m_nCallTipLeft(0),
      m_nCallTipRightGap(0),
      m_nResultWndWidth(0),
      m_nResultWndHeight(0),
      m_nHelpWndWidth(0),
      m_nHelpWndHeight(0),
      m_nSoundTipWidth(0),
      m_nSoundTipHeight(0),
      m_aTileMetrics(),
      m_aFaceCell(),
      m_nFaceOffset3(0),
      m_aTiming(),
      m_Font() {
  m_szOsName[0] = '\0';
  std::strcpy(m_szThemeName, "default");
}

// m_nWidth and m_nHeight must be set first, as the section letter comes from them. Passing this
// converts it to the ThemeLayout part that the key offsets count from.
bool CThemeData::LoadLayout(IThemeProfile& profile, CLogFile& log) {
  return ThemeLoadLayout(profile, SectionLetter(), this, log);
}

// Call after LoadLayout, whose values it reads. Logo.ptCenter serves as the logo's top left
// corner: at (100, 50) a 200 x 80 logo gives (100, 50, 300, 129), the bottom being one less than
// top plus height.
void CThemeData::SetDerived(int logoW, int logoH, int callTipW, int callTipH) {
  m_rcLogo = ThemeRect{Logo.ptCenter.x, Logo.ptCenter.y, Logo.ptCenter.x + logoW,
                       Logo.ptCenter.y + logoH - 1};
  m_nCallTipHalfWidth = callTipW / 2;
  m_nCallTipHeight = callTipH;
  m_nCallTipLeft = Calltip.rcFirstTip.left;
  // Needs the half width set above: a tip 200 wide with rcFirstTip.right 30 leaves 100 - 30 = 70.
  m_nCallTipRightGap = m_nCallTipHalfWidth - Calltip.rcFirstTip.right;
}

// A set without a bitmap keeps its earlier width, height and face cell, but its step is still
// renewed, because that depends on the size class alone. The class comes from the stored size,
// which must be current.
void CThemeData::SetTileMetrics(const int bodySize[20][2], const int faceSize[20][2]) {
  const int cls = IsLarge() ? 0 : 1;
  for (int s = 0; s < 20; ++s) {
    if (bodySize[s][0] > 0)
      m_aTileMetrics[s] = ThemeBodyMetrics(bodySize[s][0], bodySize[s][1], kThemeTileStep[cls][s]);
    else
      m_aTileMetrics[s].step = kThemeTileStep[cls][s];
    if (faceSize[s][0] > 0) m_aFaceCell[s] = ThemeFaceMetrics(faceSize[s][0], faceSize[s][1]);
  }
  m_nFaceOffset3 = ThemeFaceOffset(IsLarge());
}
