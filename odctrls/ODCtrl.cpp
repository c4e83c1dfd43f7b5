/*
 * Starts and stops the control library and gives the controls access to the theme's points, images
 * and cursors. ODCtrlInit stores the skin path and mode, hands the storage keys to the theme
 * manager, creates the theme window and then loads the theme through ODCtrlReloadTheme. That last
 * step alone marks the library as started. The remaining functions are small helpers for image
 * strips, window properties and the default font.
 */
#include "odctrls/ODCtrl.h"

#include <cstring>
#include <string>

#include "odctrls/ODThemeMgr.h"
#include "odctrls/ODThemeWnd.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/skin/SkinLoaders.h"
#include "platform/draw/ODSurface.h"

// The library-wide state, made in this order during static initialisation
// and destroyed in the reverse order at exit: the theme manager, the skin
// path, the message registration (before any control window can exist), the
// theme window object.
static CODThemeMgr g_ODThemeMgr;
static std::string g_strSkinPath;
static int g_nSkinMode = 1;
static int g_bInitialized = 0;
UINT g_uChangeThemeMsg = RegisterWindowMessageA("ChangeThemeMsg");
CODThemeWnd g_ODThemeWnd;

const char* const CTRL_PROP = "ODCtrl";

// Once started, another call returns 1 and ignores its arguments. After a failed load the flag is
// still 0, so the call can be repeated with another path.
int ODCtrlInit(const char* path, int mode) {
  if (g_bInitialized) return 1;
  g_strSkinPath = path ? path : "";
  g_nSkinMode = mode;
  // The storage keys, read once from the program's settings file.
  if (CODThemeMgr* theme = CODThemeMgr::Instance()) {
    CStoreKeys keys;
    keys.LoadProgramSettings(DefaultStoreFileSystem());
    theme->SetStoreKeys(keys);
  }
  // After a failed start the window is still there: it is made once.
  if (!g_ODThemeWnd.m_hWnd) g_ODThemeWnd.Create();
  return ODCtrlReloadTheme();
}

// The skin loaders run only after a successful load. If a later reload fails, 0 comes back but the
// library still counts as started.
int ODCtrlReloadTheme() {
  CODThemeMgr* theme = CODThemeMgr::Instance();
  if (!theme || !theme->Load(g_strSkinPath.c_str(), g_nSkinMode)) return 0;
  RunSkinLoaders();
  g_bInitialized = 1;
  return 1;
}

int ODCtrlExit() {
  if (!g_bInitialized) return 0;
  g_bInitialized = 0;
  // The window goes first, while the theme is still loaded.
  if (g_ODThemeWnd.m_hWnd) g_ODThemeWnd.DestroyWindow();
  if (CODThemeMgr* theme = CODThemeMgr::Instance()) theme->Unload();
  return 1;
}

int IsCtrlLibraryStarted() { return g_bInitialized; }

int ODGetThemePoint(const char* section, const char* key, POINT* point) {
  static_assert(sizeof(POINT) == sizeof(PIXEL_POINT), "POINT and PIXEL_POINT share one layout");
  return ODGetThemePoint(section, key, reinterpret_cast<PIXEL_POINT*>(point));
}

void ODLoadSkinImage(const char* desc, CODAnimImage* image) {
  if (CODThemeMgr* theme = CODThemeMgr::Instance()) theme->LoadSkinImage(desc, image);
}

HCURSOR ODLoadThemeCursor(int id) {
  CODThemeMgr* theme = CODThemeMgr::Instance();
  return theme ? theme->GetCursor(id) : NULL;
}

HBITMAP ODLoadThemeImage(int id, const char* type) {
  CODThemeMgr* theme = CODThemeMgr::Instance();
  return theme ? theme->GetImage(id, type) : NULL;
}

// The strip is emptied before anything can fail, so a result of 0 leaves no old image in it.
int LoadImageStrip(int id, int count, COLORREF tint, CODImageStrip* strip) {
  if (!strip) return 0;
  strip->Clear();
  if (count < 1) return 0;
  HBITMAP bmp = ODLoadThemeImage(id, "QMImage");
  if (!bmp) return 0;
  BITMAP info;
  // Requiring at least one pixel per cell keeps the cell width above 0. The division below rounds
  // down: 100 pixels in 3 cells give 33 each, and one column is unused.
  const bool sized = GetObjectA(bmp, sizeof info, &info) == sizeof info && info.bmWidth >= count;
  CODSurface* surface = sized ? new CODSurface : nullptr;
  if (surface && !surface->FromBitmap(bmp)) {
    delete surface;
    surface = nullptr;
  }
  // The bitmap is released whether or not the surface could be filled from it.
  DeleteObject(bmp);
  if (!surface) return 0;
  strip->m_pSurface = surface;
  strip->m_nCount = count;
  strip->m_nCellWidth = surface->m_nWidth / count;
  strip->m_nCellHeight = surface->m_nHeight;
  strip->m_crTint = tint;
  return 1;
}

void SetCtrlProps(HWND hwnd, const char* classProp, int code) {
  if (!hwnd) return;
  SetPropA(hwnd, CTRL_PROP, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(CTRL_PROP_VALUE)));
  if (classProp) SetPropA(hwnd, classProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(code)));
}

// Counterpart of SetCtrlProps. Windows expects properties to be removed before the window is
// destroyed, and classProp must be the name used when setting them.
void RemoveCtrlProps(HWND hwnd, const char* classProp) {
  if (!hwnd) return;
  RemovePropA(hwnd, CTRL_PROP);
  if (classProp) RemovePropA(hwnd, classProp);
}

void ODControlLogFont(LOGFONT* out, LONG height) {
  // Fields not set below, such as width, slant and underline, stay 0.
  std::memset(out, 0, sizeof *out);
  out->lfHeight = height;
  out->lfWeight = 400;
  out->lfCharSet = GB2312_CHARSET;
  out->lfOutPrecision = OUT_STROKE_PRECIS;
  out->lfClipPrecision = CLIP_STROKE_PRECIS;
  out->lfQuality = DRAFT_QUALITY;
  out->lfPitchAndFamily = VARIABLE_PITCH;
  // Copies at most LF_FACESIZE - 1 bytes and adds the terminator.
  lstrcpynA(out->lfFaceName, "宋体", LF_FACESIZE);
}
