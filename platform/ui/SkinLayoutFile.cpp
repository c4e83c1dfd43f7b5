/*
 * Reads strings and colours from the file named by g_szThemeFile, using the lookup rules of
 * SkinValueSection for colours.
 */
#include "platform/ui/SkinLayoutFile.h"

#include "platform/services/ThemePaths.h"
#include "platform/services/QMResource.h"

std::string CSkinLayoutFile::ReadString(const char* section, const char* key) const {
  char buffer[260] = {0};
  // A null section or key would make the profile call list names instead of reading a value.
  if (!section || !key || !g_szThemeFile[0]) return std::string();
  ::GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), g_szThemeFile);
  return buffer;
}

COLORREF CSkinLayoutFile::ReadColor(const char* dialogSection, const char* key, SkinLookup lookup,
                                    COLORREF defaultColor) const {
  const char* section = SkinValueSection(*this, dialogSection, key, lookup);
  return section ? QMGetIniColor(section, key, defaultColor, g_szThemeFile) : defaultColor;
}

// No separator is added, so g_szThemeDir has to end with one.
std::string SkinPicturePath(const std::string& name) { return std::string(g_szThemeDir) + name; }
