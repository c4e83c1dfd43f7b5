// The skinned control library's entry points and its lookups: start and
// stop, the skin reload, images, cursors and skin images, the registered
// message that reloads the skin, and the window properties every skinned
// control window carries.
#pragma once

#include <windows.h>

#include "odctrls/ThemeLookups.h"

class CODAnimImage;
class CODImageStrip;

// "ChangeThemeMsg", registered during static initialisation, before any
// control window can exist.
extern UINT g_uChangeThemeMsg;

// 1 loaded, 0 failed. A second call while started returns 1 and loads
// nothing.
int ODCtrlInit(const char* path, int mode);
// 1 stopped, 0 when the library was not started.
int ODCtrlExit();
// Loads the skin again from the stored path and mode and runs every class
// skin loader; 1 loaded, 0 failed.
int ODCtrlReloadTheme();
// Whether the library is started.
int IsCtrlLibraryStarted();

int ODGetThemePoint(const char* section, const char* key, POINT* point);
void ODLoadSkinImage(const char* desc, CODAnimImage* image);
HCURSOR ODLoadThemeCursor(int id);
// The caller owns and deletes the bitmap.
HBITMAP ODLoadThemeImage(int id, const char* type);
// Fills an image strip of the 16-bit surface code from a skin image: the
// strip picture, count cells of equal width and the tint colour. 1 filled, 0
// (the strip cleared) when the image is missing or narrower than count.
int LoadImageStrip(int id, int count, COLORREF tint, CODImageStrip* strip);

// Window properties.
extern const char* const CTRL_PROP;  // "ODCtrl"
enum : int {
  CTRL_PROP_VALUE = 0x1000,
  CTRL_PROP_EDIT = 0x1001,
  CTRL_PROP_BUTTON = 0x1005,
  CTRL_PROP_LIST_BOX = 0x1006,
  CTRL_PROP_NC_MGR_WND = 0x1007,
  CTRL_PROP_TOOL_TIP = 0x1008,
  CTRL_PROP_LIST_CTRL = 0x1009,
  CTRL_PROP_COMBO_BOX = 0x100A,
  CTRL_PROP_HEADER_CTRL = 0x100C,
  CTRL_PROP_SB_CONTAINER = 0x100D,
  CTRL_PROP_SCROLL_BAR_EX = 0x100E,
  CTRL_PROP_THEME_WND = 0x1000,
};
// Sets "ODCtrl" = 0x1000 and the class's own property.
void SetCtrlProps(HWND hwnd, const char* classProp, int code);
// The controls' text font: 宋体 of the given height (12 pixels unless
// told), GB2312 character set.
void ODControlLogFont(LOGFONT* out, LONG height = -12);
// Removes both (before the window is destroyed).
void RemoveCtrlProps(HWND hwnd, const char* classProp);
