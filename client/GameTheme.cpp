// The table theme on Windows: probe, DCs, fonts, picture loading and the
// drawing helpers.
#include "client/GameTheme.h"

#include <ole2.h>
#include <olectl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/LogFile.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/ODSurface.h"
#include "platform/draw/QMImageDecode.h"

// ReadRect and ReadPoint cast the Windows structures to the theme's own types, which holds only
// while size and field order agree. A change to either type stops the build here.
static_assert(sizeof(RECT) == sizeof(ThemeRect) && offsetof(RECT, bottom) == offsetof(ThemeRect, bottom),
              "RECT and ThemeRect share one layout");
static_assert(sizeof(POINT) == sizeof(ThemePoint) && offsetof(POINT, y) == offsetof(ThemePoint, y),
              "POINT and ThemePoint share one layout");

namespace {

const char kChoiceFile[] = ".\\VEKO.ini";

// Failure also sets both sizes to 0, so callers that ignore the result, such as GetTileMetrics,
// still pass on defined values.
BOOL BitmapSize(HBITMAP bitmap, int* w, int* h) {
  BITMAP bm;
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) {
    *w = *h = 0;
    return FALSE;
  }
  *w = bm.bmWidth;
  *h = bm.bmHeight;
  return TRUE;
}

}  // namespace

int CWinThemeProfile::GetString(const char* section, const char* key, const char* def, char* out, int size) {
  return int(GetPrivateProfileStringA(section, key, def, out, DWORD(size), m_path));
}

int CWinThemeProfile::GetInt(const char* section, const char* key, int def) {
  return int(GetPrivateProfileIntA(section, key, def, m_path));
}

CGameTheme::CGameTheme()
    : m_hMemDC(NULL),
      m_hMemDCBitmap(NULL),
      m_hScratchDC(NULL),
      m_hScratchBitmap(NULL),
      m_hScratchOldBitmap(NULL),
      m_hFont(NULL),
      m_hBoldFont(NULL),
      m_hBold12Font(NULL),
      m_hSmallFont(NULL),
      m_hBold15Font(NULL),
      m_pCanvas(NULL),
      m_ahBitmap(),
      m_ahTileBody(),
      m_ahTileFace() {}

// A bitmap cannot be deleted while a DC holds it. FreeAll first puts the original bitmap back into
// m_hMemDC, and the scratch DC gives up its bitmap before that is deleted.
CGameTheme::~CGameTheme() {
  FreeAll();
  if (m_hScratchDC) {
    if (m_hScratchOldBitmap) SelectObject(m_hScratchDC, m_hScratchOldBitmap);
    DeleteDC(m_hScratchDC);
  }
  if (m_hScratchBitmap) DeleteObject(m_hScratchBitmap);
  if (m_hMemDC) DeleteDC(m_hMemDC);
}

// Fills the machine facts that later steps depend on: m_bWin9x picks the image loader and font
// shapes, m_bFastMachine the timings.
void CGameTheme::Probe() {
  HKEY key;
  bool read = false, isDword = false;
  DWORD type = 0, value = 0, size = sizeof value;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    LONG rc = RegQueryValueExA(key, "~MHz", NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    // a value of another type or size still counts as read
    read = rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA;
    // Only a complete DWORD is a usable speed. The read flag, the type test and the returned size
    // all go to ThemeCpuSpeed, which settles the value.
    isDword = rc == ERROR_SUCCESS && type == REG_DWORD;
    RegCloseKey(key);
  }
  m_dwCpuMhz = ThemeCpuSpeed(read, isDword, size, value);
  MEMORYSTATUS memory;
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  // Bytes to KiB: 536870912 bytes become 524288.
  m_dwRamKiB = DWORD(memory.dwTotalPhys / 1024);
  OSVERSIONINFOA version;
  std::memset(&version, 0, sizeof version);
  // GetVersionEx checks this size and fails without it. On failure the version fields keep the
  // values they had.
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version)) {
    m_dwOsMajor = version.dwMajorVersion;
    m_dwOsMinor = version.dwMinorVersion;
    std::snprintf(m_szOsName, sizeof m_szOsName, "%s",
                  ThemeOsName(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion));
    m_bWin9x = ThemeIsWin9x(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
  }
  m_bFastMachine = ThemeIsFastMachine(m_dwRamKiB, m_dwCpuMhz);
}

// Probes the machine, makes the two working DCs, then loads pictures, layout, timings and fonts in
// that order. Returns 0 at the first failure; the DCs and pictures made by then stay with the
// object until FreeAll or the destructor releases them.
int CGameTheme::Init(CTableCanvas* canvas, int width, int height) {
  Probe();
  HDC screen = GetDC(NULL);
  if (!m_hMemDC) m_hMemDC = CreateCompatibleDC(screen);
  if (!m_hScratchDC) m_hScratchDC = CreateCompatibleDC(screen);
  if (!m_hMemDC || !m_hScratchDC) {
    ReleaseDC(NULL, screen);
    g_LogFile.Log("CreateCompatibleDC Error!");
    return 0;
  }
  if (!m_hScratchBitmap) {
    // This size is the largest area AlphaBlend can handle and must match the limits there. The
    // bitmap is made from the screen DC because a new memory DC holds a monochrome one, and a
    // bitmap compatible with that would have no colour.
    m_hScratchBitmap = CreateCompatibleBitmap(screen, 800, 201);
    if (!m_hScratchBitmap) {
      ReleaseDC(NULL, screen);
      g_LogFile.Log("CreateCompatibleBitmap Error!");
      return 0;
    }
    m_hScratchOldBitmap = HBITMAP(SelectObject(m_hScratchDC, m_hScratchBitmap));
  }
  ReleaseDC(NULL, screen);
  m_pCanvas = canvas;
  m_nWidth = width;
  m_nHeight = height;
  GetPrivateProfileStringA("theme", "theme", "default", m_szThemeName, sizeof m_szThemeName, kChoiceFile);
  // The default given to the profile call covers a missing key; a key that is present but has no
  // value yields an empty name, which would make the layout file ".\.thm".
  if (m_szThemeName[0] == '\0') std::strcpy(m_szThemeName, "default");
  if (!LoadImages() || !LoadLayoutAndDerived()) return 0;
  std::string file = std::string(".\\") + m_szThemeName + ".thm";
  CWinThemeProfile profile(file.c_str());
  ThemeLoadTimings(profile, m_bFastMachine != 0, m_aTiming);
  CreateFonts();
  // learn the bitmap the shared DC was made with, and give it back
  HGDIOBJ held = SelectObject(m_hMemDC, m_ahBitmap[TI_MAINBACK]);
  if (held && !m_hMemDCBitmap) m_hMemDCBitmap = HBITMAP(held);
  SelectObject(m_hMemDC, held);
  return 1;
}

// Must follow LoadImages: the derived layout is computed from the sizes of the loaded logo and
// call tip bitmaps, and a bitmap that is missing counts as 0 by 0.
int CGameTheme::LoadLayoutAndDerived() {
  std::string file = std::string(".\\") + m_szThemeName + ".thm";
  CWinThemeProfile profile(file.c_str());
  if (!LoadLayout(profile, g_LogFile)) return 0;
  int lw, lh, cw, ch;
  BitmapSize(m_ahBitmap[TI_LOGO], &lw, &lh);
  BitmapSize(m_ahBitmap[TI_CALLTIP], &cw, &ch);
  SetDerived(lw, lh, cw, ch);
  return 1;
}

// Builds the five fonts from one description in the theme file. The order of the pointers in fonts
// must match the order in which ThemeFontShapes fills shapes, since the loop pairs them by index.
void CGameTheme::CreateFonts() {
  CWinThemeProfile profile((std::string(".\\") + m_szThemeName + ".thm").c_str());
  m_Font = ThemeLoadFontDesc(profile);
  ThemeFontShape shapes[5];
  ThemeFontShapes(m_Font, m_bWin9x != 0, shapes);
  HFONT* fonts[5] = {&m_hFont, &m_hBoldFont, &m_hBold12Font, &m_hSmallFont, &m_hBold15Font};
  for (int i = 0; i < 5; ++i) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = shapes[i].height;
    lf.lfWeight = shapes[i].weight;
    // Windows face names hold at most 31 characters and a terminator; snprintf cuts a longer one.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", m_Font.face);
    if (*fonts[i]) DeleteObject(*fonts[i]);
    *fonts[i] = CreateFontIndirectA(&lf);
  }
}

// Returns 1 without touching anything when ThemeResizeReloads sees no need. Otherwise the old
// pictures and fonts are freed before the new ones load, so a 0 leaves the theme without a full
// set. Timings are not read again.
int CGameTheme::Resize(int width, int height) {
  if (!ThemeResizeReloads(m_nWidth, m_nHeight, width, height)) return 1;
  m_nWidth = width;
  m_nHeight = height;
  FreeAll();
  if (!LoadImages() || !LoadLayoutAndDerived()) return 0;
  CreateFonts();
  return 1;
}

int CGameTheme::ReadRect(const char* section, const char* key, RECT* rect, const char* file) {
  CWinThemeProfile profile(file);
  return ThemeReadRect(profile, section, key, reinterpret_cast<ThemeRect*>(rect));
}

int CGameTheme::ReadPoint(const char* section, const char* key, POINT* point, const char* file) {
  CWinThemeProfile profile(file);
  return ThemeReadPoint(profile, section, key, reinterpret_cast<ThemePoint*>(point));
}

// Returns a bitmap that the caller must delete, or NULL. Outside Windows 9x the whole file is read
// into memory and decoded by OLE; an empty file or a short read gives NULL.
HBITMAP CGameTheme::LoadImageFile(const char* path) {
  if (m_bWin9x) return LoadImageFromResourceOrFile(NULL, path, NULL, 0);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return NULL;
  DWORD size = GetFileSize(file, NULL), got = 0;
  // With GMEM_FIXED the handle is also the memory's address, so ReadFile can write straight into
  // it.
  HGLOBAL block = size && size != INVALID_FILE_SIZE ? GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size) : NULL;
  BOOL read = block && ReadFile(file, block, size, &got, NULL) && got == size;
  CloseHandle(file);
  HBITMAP result = NULL;
  IStream* stream = NULL;
  // FALSE keeps the stream from freeing the block when it is released. The block stays ours and is
  // freed at the end, after stream and picture are gone.
  if (read && CreateStreamOnHGlobal(block, FALSE, &stream) == S_OK) {
    IPicture* picture = NULL;
    HRESULT hr = OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
    stream->Release();
    if (SUCCEEDED(hr) && picture) {
      OLE_HANDLE handle = 0;
      SHORT type = 0;
      // only a bitmap picture has a bitmap to copy
      if (picture->get_Type(&type) == S_OK && type == PICTYPE_BITMAP && picture->get_Handle(&handle) == S_OK)
        // a real copy: the picture deletes its own bitmap on release
        result = HBITMAP(CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
      picture->Release();
    }
  }
  if (block) GlobalFree(block);
  return result;
}

// The size letter goes directly before the file name: folder "a" and file "x.bmp" give "a\Mx.bmp"
// for medium and "a\Lx.bmp" for large.
HBITMAP CGameTheme::LoadThemeBitmap(const char* folder, const char* file, int medium) {
  std::string path = std::string(folder) + "\\" + (medium ? 'M' : 'L') + file;
  return LoadImageFile(path.c_str());
}

int CGameTheme::LoadThemeImage(CQMGifImage* image, const char* folder, const char* file, int medium) {
  std::string path = std::string(folder) + "\\" + (medium ? 'M' : 'L') + file;
  return image->LoadFile(path.c_str());
}

// The slot is the number of GIF rows before this one in kThemeImages: with GIFs in rows 4 and 9
// alone, id 9 gets slot 1. This relies on each GIF's row index equalling its id. Other kinds, and
// GIFs beyond kAnimations, get -1.
int CGameTheme::AnimationSlot(ThemeImageId id) const {
  int slot = 0;
  for (int i = 0; i < TI_COUNT; ++i) {
    if (kThemeImages[i].kind != THEME_IMAGE_GIF) continue;
    if (i == id) return slot < kAnimations ? slot : -1;
    ++slot;
  }
  return -1;
}

// Colour and alpha pictures of one id share the same slot number in two parallel arrays, so the
// blend can look both up by id.
CQMGifImage* CGameTheme::Animation(ThemeImageId id) {
  int slot = AnimationSlot(id);
  return slot < 0 ? NULL : &m_aAnimation[slot];
}

CQMGifImage* CGameTheme::AnimationAlpha(ThemeImageId id) {
  int slot = AnimationSlot(id);
  return slot < 0 ? NULL : &m_aAnimationAlpha[slot];
}

// Loads one table row into the place its id selects and returns 0 on failure. A GIF row loads two
// files, the colour picture and its alpha partner, and counts as loaded only when both are there
// and equal in size.
int CGameTheme::LoadEntry(const ThemeImageDef& def) {
  const bool medium = !IsLarge();
  const std::string folder = ThemeImageFolder(def, m_szThemeName);
  const std::string path = ThemeImagePath(def, m_szThemeName, !medium);
  switch (def.kind) {
    case THEME_IMAGE_DIB:
      // LR_CREATEDIBSECTION keeps the file's own pixel format; without it the bitmap would be
      // converted to the display's.
      m_ahBitmap[def.id] = HBITMAP(LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
      return m_ahBitmap[def.id] != NULL;
    case THEME_IMAGE_GIF: {
      CQMGifImage* colour = Animation(def.id);
      CQMGifImage* alpha = AnimationAlpha(def.id);
      if (!colour) return 0;
      // Only rows whose letter depends on the size can load the medium variant; the other GIF rows
      // use the L file at either size.
      int letterMedium = def.letter == THEME_LETTER_SIZE && medium;
      if (!LoadThemeImage(colour, folder.c_str(), def.file, letterMedium) ||
          !LoadThemeImage(alpha, folder.c_str(), ThemeAlphaFile(def.file).c_str(), letterMedium))
        return 0;
      // the blend reads the alpha picture over the colour picture's area
      if (alpha->m_nWidth != colour->m_nWidth || alpha->m_nHeight != colour->m_nHeight) {
        g_LogFile.Log("Load Resource Error::%s is %dx%d, %s is %dx%d", ThemeAlphaFile(def.file).c_str(),
                      int(alpha->m_nWidth), int(alpha->m_nHeight), def.file, int(colour->m_nWidth),
                      int(colour->m_nHeight));
        alpha->Clear();
        return 0;
      }
      return 1;
    }
    default:
      m_ahBitmap[def.id] = LoadImageFile(path.c_str());
      return m_ahBitmap[def.id] != NULL;
  }
}

// Loads the table in order and logs each failure in the wording for its id range. A failed row
// ends the load with 0 unless it is optional; an optional bitmap just stays NULL, so drawing code
// has to expect that.
int CGameTheme::LoadImages() {
  for (const ThemeImageDef& def : kThemeImages) {
    if (LoadEntry(def)) continue;
    std::string file = def.file;
    if (def.id >= TI_TILEBODY0 && def.id <= TI_TILEBODY17)
      g_LogFile.Log("Load Resouce Error::tilebody.bmp (%s)", def.file);
    else if (def.id >= TI_TILEFACE3 && def.id <= TI_TILEFACE19)
      g_LogFile.Log("Load Resouce Error::tileface.bmp (%s)", def.file);
    else if (def.id == TI_GAINTILEMARKL || def.id == TI_GAINTILEMARKM)
      g_LogFile.Log("Load Resouce Error::%s\\gaintilemark.bmp (%s)", ThemeImageFolder(def, m_szThemeName).c_str(),
                    def.file);
    else if (def.id >= TI_FANHELPERBTN0 && def.id <= TI_FANHELPERBTN3)
      g_LogFile.Log("Load Resouce Error::m_sFanHelperBmpInfo.hbmpBtn[ %d ] (%s)", def.id - TI_FANHELPERBTN0, def.file);
    else if (def.id >= TI_EXCHANGEBTN0 && def.id <= TI_EXCHANGEBTN2)
      g_LogFile.Log("Load Resouce Error::m_sExchangeBmpInfo.hbmpBtn[ %d ] (%s)", def.id - TI_EXCHANGEBTN0, def.file);
    else if (def.id >= TI_FAN0 && def.id <= TI_FAN17)
      g_LogFile.Log("Load Resouce Error::m_ahFanBmp[ %d ] (%s)", def.id - TI_FAN0, def.file);
    else
      g_LogFile.Log(def.logFormat, def.file);
    if (!def.optional) return 0;
  }
  for (int s = 0; s < 20; ++s) {
    // These entries borrow handles owned by m_ahBitmap and must not be deleted themselves. A
    // negative face index marks a set without a face picture.
    m_ahTileBody[s] = m_ahBitmap[kThemeTileSets[s].body];
    m_ahTileFace[s] = kThemeTileSets[s].face >= 0 ? m_ahBitmap[kThemeTileSets[s].face] : NULL;
  }
  // Needs the body and face entries filled just above. A NULL face is measured as 0 by 0.
  GetTileMetrics();
  BitmapSize(m_ahBitmap[TI_RESULTWND], &m_nResultWndWidth, &m_nResultWndHeight);
  BitmapSize(m_ahBitmap[TI_HELPWND], &m_nHelpWndWidth, &m_nHelpWndHeight);
  BitmapSize(m_ahBitmap[TI_THEMESOUNDTIP], &m_nSoundTipWidth, &m_nSoundTipHeight);
  return 1;
}

void CGameTheme::GetTileMetrics() {
  int body[20][2], face[20][2];
  for (int s = 0; s < 20; ++s) {
    BitmapSize(m_ahTileBody[s], &body[s][0], &body[s][1]);
    BitmapSize(m_ahTileFace[s], &face[s][0], &face[s][1]);
  }
  SetTileMetrics(body, face);
}

// Releases pictures, fonts and cached copies but keeps the DCs and the scratch bitmap, so Resize
// can load again without Init.
void CGameTheme::FreeAll() {
  // The cache is keyed by bitmap handle values, and Windows may give a freed value to a new
  // bitmap. Entries that outlived their bitmaps could then return the wrong picture.
  m_ImageCache.Reset();
  // Takes a theme bitmap out of the shared DC, since DeleteObject fails on one that is still
  // selected.
  if (m_hMemDC && m_hMemDCBitmap) SelectObject(m_hMemDC, m_hMemDCBitmap);
  for (HBITMAP& b : m_ahBitmap) {
    if (b) DeleteObject(b);
    b = NULL;
  }
  for (int s = 0; s < 20; ++s) m_ahTileBody[s] = m_ahTileFace[s] = NULL;
  HFONT* fonts[5] = {&m_hFont, &m_hBoldFont, &m_hBold12Font, &m_hSmallFont, &m_hBold15Font};
  for (HFONT* f : fonts) {
    if (*f) DeleteObject(*f);
    *f = NULL;
  }
  for (int i = 0; i < kAnimations; ++i) {
    m_aAnimation[i].Clear();
    m_aAnimationAlpha[i].Clear();
  }
}

// CopyOf caches only these bitmaps, because their handles stay valid until FreeAll, which also
// resets the cache. A caller's bitmap could be deleted or redrawn without the cache noticing.
bool CGameTheme::IsOwnBitmap(HBITMAP bitmap) const {
  if (!bitmap) return false;
  for (HBITMAP b : m_ahBitmap)
    if (b == bitmap) return true;
  return false;
}

// Finds the cached copy of a theme bitmap, or makes one. False is no error: it tells the caller to
// draw from the bitmap itself.
bool CGameTheme::CopyOf(HBITMAP bitmap, CThemeImageCache::Slot* out) {
  // GDI handles carry only 32 significant bits, also in 64-bit programs, so the cast loses nothing
  // that tells two apart.
  const CThemeImageCache::Key key = {CThemeImageCache::KEY_COPY, uint32_t(reinterpret_cast<uintptr_t>(bitmap))};
  if (m_ImageCache.Find(key, out)) return true;
  if (!m_ImageCache.IsEnabled() || !m_hMemDC || !m_hScratchDC || !IsOwnBitmap(bitmap) ||
      !CThemeImageCache::SameFormat(bitmap, m_hScratchBitmap))
    return false;
  int w = 0, h = 0;
  if (!BitmapSize(bitmap, &w, &h)) return false;
  HGDIOBJ old = SelectObject(m_hMemDC, bitmap);
  const bool ok = m_ImageCache.AddCopy(key, m_hScratchDC, m_hMemDC, w, h, out);
  // A bitmap can be in only one DC at a time, so the shared DC gives it up whether or not the copy
  // worked.
  SelectObject(m_hMemDC, old);
  return ok;
}

// Draws from the cached copy when there is one, which saves selecting the bitmap for each call;
// otherwise the shared DC holds it for the length of the blit. The :: is needed to reach the
// Windows function instead of this method.
BOOL CGameTheme::BitBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, DWORD rop) {
  if (!bitmap || !m_hMemDC) return FALSE;
  CThemeImageCache::Slot copy;
  if (CopyOf(bitmap, &copy)) return ::BitBlt(dest, x, y, w, h, copy.hDC, sx, sy, rop);
  HGDIOBJ old = SelectObject(m_hMemDC, bitmap);
  BOOL ok = ::BitBlt(dest, x, y, w, h, m_hMemDC, sx, sy, rop);
  SelectObject(m_hMemDC, old);
  return ok;
}

BOOL CGameTheme::TransparentBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key) {
  // A keyed part kept in the cache draws as the system's transparent blit
  // does (dest AND mask, dest OR picture); it is made for parts inside one
  // of the theme's own bitmaps drawn into a DC of the cache's format.
  int bw = 0, bh = 0;
  CThemeImageCache::Slot copy, picture, mask;
  // BitmapSize must come before the two bounds tests, which read the sizes it sets. In a bitmap
  // 100 wide, a part at sx 80 with w 30 would end at 110, so it takes the uncached way below.
  if (!m_bWin9x && dest && w > 0 && h > 0 && sx >= 0 && sy >= 0 && BitmapSize(bitmap, &bw, &bh) && sx + w <= bw &&
      sy + h <= bh && CopyOf(bitmap, &copy) && CThemeImageCache::SameFormat(dest, m_hScratchBitmap)) {
    const uint32_t handle = uint32_t(reinterpret_cast<uintptr_t>(bitmap));
    // Width and height share one key word: 32 by 48 gives 0x00300020. The halves stay distinct
    // while the width is below 65536.
    const uint32_t part = uint32_t(w) | uint32_t(h) << 16;
    const CThemeImageCache::Key pictureKey = {CThemeImageCache::KEY_KEYED, handle, uint32_t(sx), uint32_t(sy), part,
                                              uint32_t(key)};
    CThemeImageCache::Key maskKey = pictureKey;
    maskKey[0] = CThemeImageCache::KEY_KEYED_MASK;
    // Picture and mask are useful only as a pair, so if either is absent AddKeyed is asked for
    // both.
    if ((m_ImageCache.Find(pictureKey, &picture) && m_ImageCache.Find(maskKey, &mask)) ||
        m_ImageCache.AddKeyed(pictureKey, maskKey, m_hScratchDC, copy.hDC, sx, sy, w, h, key, &picture, &mask)) {
      ::BitBlt(dest, x, y, w, h, mask.hDC, mask.x, mask.y, SRCAND);
      // The mask is white and the picture black where the key colour was. There a destination of
      // 0x336699 passes both steps unchanged; elsewhere the AND leaves 0 and the OR puts in the
      // picture's colour.
      return ::BitBlt(dest, x, y, w, h, picture.hDC, picture.x, picture.y, SRCPAINT);
    }
  }
  return DrawKeyedBitmapPart(dest, x, y, w, h, bitmap, sx, sy, key, m_bWin9x);
}

// Composes the source over a copy of the destination in the scratch DC, then blends that result
// back with one constant alpha.
BOOL CGameTheme::AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, BYTE alpha, int masked) {
  if (!m_hScratchDC || w <= 0 || h <= 0) return FALSE;
  // The scratch bitmap is 800 by 201, so a larger request draws only its top left part.
  if (w > 800) w = 800;
  if (h > 201) h = 201;
  ::BitBlt(m_hScratchDC, 0, 0, w, h, dest, x, y, SRCCOPY);
  // A masked source holds the picture at x 0 and its mask directly to the right, at x w.
  // Masked-out pixels keep the destination's own colour in the scratch copy, so the blend leaves
  // them as they were.
  if (masked) {
    ::BitBlt(m_hScratchDC, 0, 0, w, h, src, w, 0, SRCAND);
    ::BitBlt(m_hScratchDC, 0, 0, w, h, src, 0, 0, SRCPAINT);
  } else {
    ::BitBlt(m_hScratchDC, 0, 0, w, h, src, 0, 0, SRCCOPY);
  }
  // The last 0 turns per-pixel alpha off, so alpha applies to the whole area. With alpha 128, a
  // source value of 200 over 100 gives (200 * 128 + 100 * 127) / 255, about 150.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
  return ::AlphaBlend(dest, x, y, w, h, m_hScratchDC, 0, 0, w, h, blend);
}

// Draws one animation frame through its alpha picture: the destination area is copied to a bitmap,
// blended in memory and drawn back in one step. FALSE when a picture or frame is missing or the
// sizes differ.
BOOL CGameTheme::DrawImageFrame(HDC dest, CQMGifImage* colour, CQMGifImage* alpha, int frame, int x, int y) {
  if (!colour || !alpha) return FALSE;
  const int count = int(colour->GetFrameCount(0));
  if (count <= 0 || alpha->GetFrameCount(0) == 0) return FALSE;
  // A frame outside the range shows the last one: with 8 frames, both -1 and 8 become 7.
  if (frame < 0 || frame >= count) frame = count - 1;
  const int w = colour->m_nWidth, h = colour->m_nHeight;
  if (w <= 0 || h <= 0 || alpha->m_nWidth != w || alpha->m_nHeight != h) return FALSE;
  // An alpha picture with fewer frames repeats its last, so a single alpha frame can serve a whole
  // animation.
  int alphaFrame = frame < int(alpha->GetFrameCount(0)) ? frame : int(alpha->GetFrameCount(0)) - 1;
  HBITMAP colourFrame = colour->GetFrameBitmap(0, frame);
  HBITMAP alphaFrameBmp = alpha->GetFrameBitmap(0, alphaFrame);
  HBITMAP background = CreateCompatibleBitmap(dest, w, h);
  HDC temp = CreateCompatibleDC(dest);
  BOOL ok = FALSE;
  if (colourFrame && alphaFrameBmp && background && temp) {
    HGDIOBJ old = SelectObject(temp, background);
    ::BitBlt(temp, 0, 0, w, h, dest, x, y, SRCCOPY);
    // The background must leave temp before the surface gets it, as a bitmap can be selected into
    // only one DC at a time.
    SelectObject(temp, old);
    CODSurface back, fore, mask;
    if (back.FromBitmap(background) && fore.FromBitmap(colourFrame) && mask.FromBitmap(alphaFrameBmp)) {
      RECT whole = {0, 0, w, h};
      back.CopyFrom(&mask, &fore, &whole, 0, 0);
      ok = back.Draw(dest, NULL, x, y) != 0;
    }
  }
  // Reached whether or not the blend ran, so a partly failed setup still frees what it created,
  // including the two frame bitmaps.
  if (temp) DeleteDC(temp);
  if (background) DeleteObject(background);
  if (colourFrame) DeleteObject(colourFrame);
  if (alphaFrameBmp) DeleteObject(alphaFrameBmp);
  return ok;
}

// Shapes the window as the bitmap's rectangle minus the key-coloured pixels that
// ThemeCornerKeyPixels finds with the given border. On FALSE no new region has been set.
BOOL CGameTheme::SetWindowRgnFromBitmap(HWND wnd, HBITMAP bitmap, int border, COLORREF key) {
  int w, h;
  if (!BitmapSize(bitmap, &w, &h) || !m_hMemDC) return FALSE;
  HRGN region = CreateRectRgn(0, 0, w, h);
  if (!region) return FALSE;
  HGDIOBJ old = SelectObject(m_hMemDC, bitmap);
  // The callback reads pixels through m_hMemDC, so the bitmap has to stay selected until the list
  // is complete.
  std::vector<ThemePoint> cut =
      ThemeCornerKeyPixels(w, h, border, [&](int px, int py) { return GetPixel(m_hMemDC, px, py) == key; });
  SelectObject(m_hMemDC, old);
  for (const ThemePoint& p : cut) {
    HRGN dot = CreateRectRgn(p.x, p.y, p.x + 1, p.y + 1);
    // XOR with a single pixel inside the region removes it. A point listed twice would be put
    // back, so the points must be distinct.
    CombineRgn(region, region, dot, RGN_XOR);
    DeleteObject(dot);
  }
  // the window owns the region from here on
  if (!SetWindowRgn(wnd, region, TRUE)) {
    // After a failed call the region still belongs to this method and has to be deleted here.
    DeleteObject(region);
    return FALSE;
  }
  return TRUE;
}
