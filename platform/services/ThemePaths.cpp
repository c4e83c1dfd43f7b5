/*
 * Turns a program file name, a product name and an optional folder record into the framework's
 * path globals. The paths are built in local buffers and the globals are written together at the
 * end, so a refused call leaves the previous set whole. The flag rises last, after the texts it
 * stands for.
 */
#include "platform/services/ThemePaths.h"

#include <cstdio>
#include <cstring>

#include "platform/services/QMUtil.h"

char g_szModuleDir[THEME_PATH_SIZE] = "";
char g_szGameIni[THEME_PATH_SIZE] = "";
char g_szThemeDir[THEME_PATH_SIZE] = "";
char g_szThemeFile[THEME_PATH_SIZE] = "";
char g_szThemeName[64] = "";
uint32_t g_dwSkinUI = 0;

namespace {

// snprintf that reports a cut text as a failure.
template <typename... Args>
bool Format(char* out, const char* format, Args... args) {
  // snprintf answers the length the whole text needs, so 260 or more means it was cut.
  const int n = std::snprintf(out, THEME_PATH_SIZE, format, args...);
  return n >= 0 && n < THEME_PATH_SIZE;
}

}  // namespace

int SetThemePaths(const char* moduleFile, const char* name, int portalLayout, const FOLDER_INFO* folder) {
  if (!moduleFile || !name || std::strlen(moduleFile) >= static_cast<size_t>(THEME_PATH_SIZE) ||
      std::strlen(name) >= sizeof(g_szThemeName))
    return 0;
  char dir[THEME_PATH_SIZE], ini[THEME_PATH_SIZE], images[THEME_PATH_SIZE], layout[THEME_PATH_SIZE];
  std::strcpy(dir, moduleFile);
  StripFileName(dir);
  if (!Format(ini, "%s\\%s.ini", dir, name)) return 0;

  bool placed = false;
  if (portalLayout) {
    char marker[THEME_PATH_SIZE];
    if (!Format(marker, "Game\\%s", name)) return 0;
    if (const char* at = StrStrNoCase(dir, marker)) {
      char base[THEME_PATH_SIZE];
      // With dir "D:\Portal\game\veko" the match begins at "game", so base becomes
      // "D:\Portal\Game\Share\".
      if (!Format(base, "%.*sGame\\Share\\", static_cast<int>(at - dir), dir)) return 0;
      if (!Format(images, "%sTheme\\share\\", base) || !Format(layout, "%sTheme\\%s.thm", base, name)) return 0;
      placed = true;
    }
  }
  if (!placed && folder && folder->szFolder[0]) {
    char given[THEME_PATH_SIZE];
    // The record's text may fill all 260 bytes without a NUL; the copy's last byte then ends it.
    std::memcpy(given, folder->szFolder, sizeof given);
    given[THEME_PATH_SIZE - 1] = '\0';
    if (!Format(images, "%s\\Theme\\", given) || !Format(layout, "%s\\%s.thm", given, name)) return 0;
    placed = true;
  }
  if (!placed && (!Format(images, "%s\\Theme\\", dir) || !Format(layout, "%s\\%s.thm", dir, name))) return 0;

  std::strcpy(g_szModuleDir, dir);
  std::strcpy(g_szGameIni, ini);
  std::strcpy(g_szThemeDir, images);
  std::strcpy(g_szThemeFile, layout);
  std::strcpy(g_szThemeName, name);
  g_dwSkinUI = 1;
  return 1;
}
