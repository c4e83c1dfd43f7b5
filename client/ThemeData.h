// The table theme's values and the rules that fill them: the layout-file
// reading (number lists, the key walk), size classes, the animation
// timings, the font settings, the system probe's names, the tile metrics
// and the window-region corner scan. Portable: the Windows theme object
// (CGameTheme) adds the device contexts, bitmaps and drawing on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ThemeManifest.h"

class CLogFile;
class CProfileReader;

// The profile reading the theme needs; the Windows side reads through the
// system's profile functions, tests and tools through CProfileReader.
class IThemeProfile {
 public:
  virtual ~IThemeProfile() {}
  // As GetPrivateProfileString: the value (or def) into out, cut to size.
  virtual int GetString(const char* section, const char* key, const char* def, char* out,
                        int size) = 0;
  // As GetPrivateProfileInt.
  virtual int GetInt(const char* section, const char* key, int def) = 0;
};

class CThemeProfileReader : public IThemeProfile {
 public:
  explicit CThemeProfileReader(const CProfileReader& reader) : m_reader(reader) {}
  int GetString(const char* section, const char* key, const char* def, char* out,
                int size) override;
  int GetInt(const char* section, const char* key, int def) override;

 private:
  const CProfileReader& m_reader;
};

// Reads up to n numbers separated by commas or blanks (leading separators
// skipped, each by atoi's rule) into values; the ones not present stay as
// they were. Answers how many were read.
int ThemeParseNumbers(const char* text, int32_t* values, int n);
// 0 when the key is missing or empty, else 1 with the value parsed in.
int ThemeReadRect(IThemeProfile& profile, const char* section, const char* key, ThemeRect* rect);
int ThemeReadPoint(IThemeProfile& profile, const char* section, const char* key, ThemePoint* pt);
// Reads every layout key for the size letter into layout, in order. A
// missing required value writes its line and ends the walk with false;
// a missing optional one only writes its line; integers take defaults.
bool ThemeLoadLayout(IThemeProfile& profile, char letter, ThemeLayout* layout, CLogFile& log);

struct ThemeTiming {
  uint32_t interval;  // ms
  uint32_t count;     // frames
};
// Section "CartoonConfig"; a value below 1 counts as 1.
void ThemeLoadTimings(IThemeProfile& profile, bool fastMachine, ThemeTiming timings[THEME_TIMING_COUNT]);
// At least 256000 KiB of memory and 700 MHz.
bool ThemeIsFastMachine(uint32_t ramKiB, uint32_t mhz);
// "Win95", "Win98", "WinME", "WinNT", "Win2000", "WinXP" or "" from the
// version platform id (1 = the 95 family, 2 = NT) and version numbers.
const char* ThemeOsName(uint32_t platformId, uint32_t major, uint32_t minor);
bool ThemeIsWin9x(uint32_t platformId, uint32_t major, uint32_t minor);
// The processor speed from the registry value: a 4-byte DWORD gives it,
// another type or size 666, a value that could not be read 0.
uint32_t ThemeCpuSpeed(bool read, bool isDword, uint32_t size, uint32_t value);

struct ThemeFontDesc {
  char face[32];
  int32_t height, height2;
};
// Section "Font": FontName (default "宋体"), FontHeight 12, FontHeight2 14.
ThemeFontDesc ThemeLoadFontDesc(IThemeProfile& profile);
// The five fonts' heights and weights: normal, bold, bold 12, small 11,
// bold 15; each 4 pixels taller on Windows 95/98.
struct ThemeFontShape {
  int32_t height, weight;
};
void ThemeFontShapes(const ThemeFontDesc& desc, bool win9x, ThemeFontShape shapes[5]);

// A resize reloads only when the width moves across 800.
bool ThemeResizeReloads(int oldWidth, int oldHeight, int newWidth, int newHeight);
inline bool ThemeIsLargeSize(int width) { return width > 800; }

struct ThemeTileMetrics {
  int32_t width, height, step;
};
struct ThemeFaceCell {
  int32_t width, height;
};
// From a body strip's size: 4 cells side by side.
ThemeTileMetrics ThemeBodyMetrics(int bodyWidth, int bodyHeight, int step);
// From a face sheet's size: 9 x 5 cells with 1-pixel lines.
ThemeFaceCell ThemeFaceMetrics(int sheetWidth, int sheetHeight);
// The face offset of image set 3: 22 large, 16 medium.
inline int32_t ThemeFaceOffset(bool large) { return large ? 22 : 16; }

// The pixels a window region loses: those of the four corner squares
// (x <= border or x >= width - border, and y <= border or y >= height -
// border, over 0 .. width and 0 .. height inclusive) that are key-coloured.
// isKey is asked only for pixels inside the bitmap.
std::vector<ThemePoint> ThemeCornerKeyPixels(int width, int height, int border,
                                             const std::function<bool(int, int)>& isKey);

// The portable part of the table theme: probe results, name, size, every
// layout value (the sections as members: MainWnd.rcChatDlg, ...), derived
// values, timings, fonts and tile metrics.
class CThemeData : public ThemeLayout {
 public:
  CThemeData();
  virtual ~CThemeData() {}

  // The layout for the stored size, then nothing else.
  bool LoadLayout(IThemeProfile& profile, CLogFile& log);
  // The derived values from the pictures' sizes (logo, call tip, windows).
  void SetDerived(int logoW, int logoH, int callTipW, int callTipH);
  // Metrics of the 20 sets from their bitmaps' sizes (0 x 0 for none).
  void SetTileMetrics(const int bodySize[20][2], const int faceSize[20][2]);
  bool IsLarge() const { return ThemeIsLargeTable(m_nWidth, m_nHeight); }
  char SectionLetter() const { return ThemeSectionLetter(m_nWidth, m_nHeight); }

  // System probe.
  uint32_t m_dwRamKiB, m_dwCpuMhz, m_dwOsMajor, m_dwOsMinor;
  char m_szOsName[64];
  int m_bFastMachine, m_bWin9x;

  char m_szThemeName[32];
  int32_t m_nWidth, m_nHeight;

  // Derived while the layout loads.
  ThemeRect m_rcLogo;
  int32_t m_nCallTipHalfWidth, m_nCallTipHeight;
  int32_t m_nCallTipLeft, m_nCallTipRightGap;  // rcFirstTip.left; half width - rcFirstTip.right
  int32_t m_nResultWndWidth, m_nResultWndHeight;
  int32_t m_nHelpWndWidth, m_nHelpWndHeight;
  int32_t m_nSoundTipWidth, m_nSoundTipHeight;

  ThemeTileMetrics m_aTileMetrics[20];
  ThemeFaceCell m_aFaceCell[20];
  int32_t m_nFaceOffset3;

  ThemeTiming m_aTiming[THEME_TIMING_COUNT];
  ThemeFontDesc m_Font;
};
