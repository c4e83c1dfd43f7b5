// The framework's paths: the program folder, the game INI file, and the
// skinned dialogs' image folder and layout file, with the switch that turns
// the skinned user interface on once they are set. Set once at start-up on
// the main thread; read-only afterwards.
#pragma once

#include <cstdint>

const int THEME_PATH_SIZE = 260;

extern char g_szModuleDir[THEME_PATH_SIZE];   // the program's folder, no trailing backslash
extern char g_szGameIni[THEME_PATH_SIZE];     // "<folder>\<name>.ini"
extern char g_szThemeDir[THEME_PATH_SIZE];    // skinned dialogs' image folder, with a trailing backslash
extern char g_szThemeFile[THEME_PATH_SIZE];   // skinned dialogs' layout file (an INI file)
extern char g_szThemeName[64];             // the product name the paths were made for
extern uint32_t g_dwSkinUI;                // 0 until the paths are set, then 1

// A folder given by a portal that keeps the game elsewhere.
struct FOLDER_INFO {
  char szFolder[THEME_PATH_SIZE];
};

// The paths for a program file, product name, layout and folder record:
// 1. the folder is the file name cut at its last backslash, the game INI
//    "%s\%s.ini";
// 2. portal layout: the part of the folder before "Game\<name>" (found
//    ignoring letter case) followed by "Game\Share\" is the base; images
//    "<base>Theme\share\", layout "<base>Theme\<name>.thm"; a folder without
//    "Game\<name>" goes on with 3;
// 3. a folder record with a folder: "<folder>\Theme\", "<folder>\<name>.thm";
// 4. otherwise: "<program folder>\Theme\", "<program folder>\<name>.thm".
// Texts that do not fit their buffers fail the call (0) and leave the
// globals untouched; on success the skinned-UI flag becomes 1.
int SetThemePaths(const char* moduleFile, const char* name, int portalLayout, const FOLDER_INFO* folder);
