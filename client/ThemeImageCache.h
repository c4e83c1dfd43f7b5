// Pictures the table draws over and over, kept ready in memory DCs of their
// own: copies of theme bitmaps, composed tiles with their masks, and keyed
// parts (a picture with its key colour blackened and the mask that lets
// the destination show through there). Drawing from here selects no bitmap
// into a DC; selecting one costs far more than blitting a tile on some
// systems, and the table draws about 150 tiles and a dozen pictures a frame.
//
// Every page has the pixel format of the DC it is made like (the theme's
// scratch DC, the screen's format), and a source is taken only when its own
// format is that one too: a copy in and out changes no pixel.
//
// Used on the render and main threads under the sprite list's lock (as the
// theme's DCs are).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CThemeImageCache {
 public:
  // A picture's place: its DC and its top-left there.
  struct Slot {
    HDC hDC;
    int x, y;
  };
  // What identifies a picture (kind first, then what it is made from).
  using Key = std::array<uint32_t, 6>;
  enum : uint32_t {
    KEY_TILE = 1,       // a composed tile
    KEY_TILE_MASK = 2,  // a tile set's mask
    KEY_COPY = 3,       // a whole bitmap (page of its own size)
    KEY_KEYED = 4,      // a keyed part's picture; KEY_KEYED_MASK its mask
    KEY_KEYED_MASK = 5,
  };

  // Pages of small pictures; a larger picture gets a page of its size.
  static constexpr int PAGE_WIDTH = 1024, PAGE_HEIGHT = 512;
  static constexpr int MAX_PAGES = 12;
  static constexpr int MAX_OWN_PAGES = 64;

  CThemeImageCache() = default;
  ~CThemeImageCache() { Reset(); }
  CThemeImageCache(const CThemeImageCache&) = delete;
  CThemeImageCache& operator=(const CThemeImageCache&) = delete;

  // Frees every page and forgets every picture.
  void Reset();
  // A cache turned off finds and keeps nothing (callers then draw from the
  // sources as before); turning it off drops what it holds.
  void Enable(bool on);
  bool IsEnabled() const { return m_bEnabled; }

  bool Find(const Key& key, Slot* out) const;
  // Copies w x h of src at (sx, sy) into a new slot for key, on a page made
  // like `like` (its format); false when off or no page can be made. A full
  // cache starts again empty (slots found before are then gone).
  bool Add(const Key& key, HDC like, HDC src, int sx, int sy, int w, int h, Slot* out);
  // A keyed part: the picture w x h of src at (sx, sy) with the pixels of
  // colour `key` black, and its mask (white there, black elsewhere), made
  // as the system's transparent blit makes them in a DC of like's format.
  // Drawn as dest AND mask, then dest OR picture.
  bool AddKeyed(const Key& pictureKey, const Key& maskKey, HDC like, HDC src, int sx, int sy, int w, int h,
                COLORREF key, Slot* picture, Slot* mask);
  // A copy of the whole w x h picture selected in src, on a page of its
  // own size, so that blits from it clip as blits from the bitmap do.
  bool AddCopy(const Key& key, HDC like, HDC src, int w, int h, Slot* out);
  int PageCount() const { return int(m_pages.size()); }
  // Changes with every reset: slots found before another value are gone.
  unsigned Generation() const { return m_nGeneration; }

  // Whether two bitmaps store their pixels alike (both device bitmaps of
  // one depth, or both sections of one layout), above 8 bits a pixel.
  static bool SameFormat(HBITMAP a, HBITMAP b);
  // Whether the bitmap selected in dc stores its pixels as `like` does.
  static bool SameFormat(HDC dc, HBITMAP like);

 private:
  struct Shelf {
    int y, height, nextX;
  };
  struct Page {
    HDC hDC;
    HBITMAP hBitmap, hOld;
    int width, height, nextY;
    bool own;  // one picture of the page's size
    std::vector<Shelf> shelves;
  };
  bool Place(HDC like, int w, int h, Slot* out);
  Page* NewPage(HDC like, int w, int h, bool own);
  int Count(bool own) const;

  bool m_bEnabled = true;
  unsigned m_nGeneration = 0;  // counts the resets
  std::map<Key, Slot> m_slots;
  std::vector<Page> m_pages;
};
