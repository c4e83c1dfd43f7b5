// The table's theme: every position, font, bitmap and animation timing the
// table and its windows are drawn with, loaded from the theme's layout file
// and picture folders, and the drawing helpers that put the pictures on
// screen through the theme's shared memory DC.
//
// The values are plain public data (CThemeData: MainWnd.rcChatDlg, ...).
// The shared memory DC and the scratch DC are used by the main and render
// threads: callers of BitBlt, AlphaBlend and SetWindowRgnFromBitmap, and
// of Resize, hold the sprite list's lock.
#pragma once

#include <windows.h>

#include "client/ThemeData.h"
#include "client/ThemeImageCache.h"
#include "platform/draw/QMGifImage.h"

class CTableCanvas;

// The layout values as the Windows types (same layout).
inline const RECT* AsRect(const ThemeRect& r) { return reinterpret_cast<const RECT*>(&r); }
inline const POINT* AsPoint(const ThemePoint& p) { return reinterpret_cast<const POINT*>(&p); }

// The system's profile functions over one file.
class CWinThemeProfile : public IThemeProfile {
 public:
  explicit CWinThemeProfile(const char* path) : m_path(path) {}
  int GetString(const char* section, const char* key, const char* def, char* out, int size) override;
  int GetInt(const char* section, const char* key, int def) override;

 private:
  const char* m_path;
};

// A GIF's first delay value (centiseconds): the theme's effect pictures
// give their frame count with it. 0 without a picture.
inline uint32_t GifFirstDelayValue(CQMGifImage* gif) { return gif ? gif->GetFrameDelay(0) / 10 : 0; }

class CGameTheme : public CThemeData {
 public:
  CGameTheme();
  ~CGameTheme() override;
  CGameTheme(const CGameTheme&) = delete;
  CGameTheme& operator=(const CGameTheme&) = delete;

  // Probe, DCs, name, pictures, layout, timings and fonts; 1 on success.
  int Init(CTableCanvas* canvas, int width, int height);
  // Reloads pictures, layout and fonts when the width moves across 800.
  int Resize(int width, int height);
  static bool IsLargeSize(int width) { return ThemeIsLargeSize(width); }
  // 0 when the key is missing or empty, else 1.
  static int ReadRect(const char* section, const char* key, RECT* rect, const char* file);
  static int ReadPoint(const char* section, const char* key, POINT* point, const char* file);

  // The pictures in load order; 0 at the first failure, after its line.
  int LoadImages();
  // "folder\\Mfile" or "folder\\Lfile" through LoadImageFile.
  HBITMAP LoadThemeBitmap(const char* folder, const char* file, int medium);
  int LoadThemeImage(CQMGifImage* image, const char* folder, const char* file, int medium);
  // Any picture the system's picture loader reads, as a bitmap of the
  // caller's own (always a copy, never the loader's handle); 0 on failure.
  HBITMAP LoadImageFile(const char* path);
  void GetTileMetrics();
  void FreeAll();

  // Both draw the theme's own pictures from the image cache where they can
  // (the same pixels, no bitmap selected), else through the shared DC.
  BOOL BitBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, DWORD rop);
  BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key);
  // The cache's copy of one of the theme's own bitmaps (made at its first
  // use); false for another bitmap or one of another pixel format.
  bool CopyOf(HBITMAP bitmap, CThemeImageCache::Slot* out);
  bool IsOwnBitmap(HBITMAP bitmap) const;
  // Blends w x h of src (from its (0, 0); with `masked`, the AND mask
  // stands at (w, 0)) over dest at (x, y) with constant alpha, through the
  // 800 x 201 scratch area (a larger area is cut to it).
  BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, BYTE alpha, int masked);
  // One frame of colour with alpha as its per-pixel opacity; nothing for a
  // picture without frames or a frame without a bitmap.
  BOOL DrawImageFrame(HDC dest, CQMGifImage* colour, CQMGifImage* alpha, int frame, int x, int y);
  BOOL SetWindowRgnFromBitmap(HWND wnd, HBITMAP bitmap, int border, COLORREF key);

  HBITMAP Bitmap(ThemeImageId id) const { return m_ahBitmap[id]; }
  // The animated picture of a GIF entry and its alpha companion (null for
  // other entries).
  CQMGifImage* Animation(ThemeImageId id);
  CQMGifImage* AnimationAlpha(ThemeImageId id);

  HDC m_hMemDC;
  HBITMAP m_hMemDCBitmap;  // the one the DC held when it was made
  HDC m_hScratchDC;
  HBITMAP m_hScratchBitmap, m_hScratchOldBitmap;
  // normal, bold, bold 12 px, small 11 px, bold 15 px
  HFONT m_hFont, m_hBoldFont, m_hBold12Font, m_hSmallFont, m_hBold15Font;
  CTableCanvas* m_pCanvas;

  HBITMAP m_ahBitmap[TI_COUNT];
  HBITMAP m_ahTileBody[20], m_ahTileFace[20];  // shared sets repeat a handle
  // What the table draws often, ready to blit; emptied with the pictures.
  CThemeImageCache m_ImageCache;

 private:
  void Probe();
  int LoadLayoutAndDerived();
  void CreateFonts();
  int LoadEntry(const ThemeImageDef& def);
  int AnimationSlot(ThemeImageId id) const;

  static const int kAnimations = 13;
  CQMGifImage m_aAnimation[kAnimations], m_aAnimationAlpha[kAnimations];
};
