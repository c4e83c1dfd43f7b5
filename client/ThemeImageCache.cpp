/*
 * Keeps copies of pictures in off-screen pages and finds them again by key. Small pictures share
 * pages, packed on shelves of equal height, while AddCopy gives a picture a page to itself.
 * Nothing is dropped singly: when one kind of page reaches its limit, all pages and slots go and
 * the generation number rises. A slot holds a page's device context, so one obtained before such a
 * restart must not be used after it.
 */
#include "client/ThemeImageCache.h"

#include "base/LogFile.h"

void CThemeImageCache::Reset() {
  for (Page& p : m_pages) {
    // The original bitmap goes back in first, since a bitmap still selected into a device context
    // cannot be deleted.
    SelectObject(p.hDC, p.hOld);
    DeleteDC(p.hDC);
    DeleteObject(p.hBitmap);
  }
  m_pages.clear();
  m_slots.clear();
  ++m_nGeneration;
}

void CThemeImageCache::Enable(bool on) {
  if (!on) Reset();
  m_bEnabled = on;
}

bool CThemeImageCache::Find(const Key& key, Slot* out) const {
  if (!m_bEnabled) return false;
  const auto it = m_slots.find(key);
  if (it == m_slots.end()) return false;
  *out = it->second;
  return true;
}

int CThemeImageCache::Count(bool own) const {
  int n = 0;
  for (const Page& p : m_pages) n += p.own == own;
  return n;
}

// Reaching the limit of one kind clears both kinds. The returned pointer leads into m_pages, so
// use it before another page is made or the cache is reset.
CThemeImageCache::Page* CThemeImageCache::NewPage(HDC like, int w, int h, bool own) {
  if (Count(own) >= (own ? MAX_OWN_PAGES : MAX_PAGES)) Reset();
  Page p = {};
  p.hDC = CreateCompatibleDC(like);
  // Made from like and not from the new context, which still holds a one-bit bitmap and would
  // yield a monochrome page.
  p.hBitmap = p.hDC ? CreateCompatibleBitmap(like, w, h) : NULL;
  if (!p.hBitmap) {
    if (p.hDC) DeleteDC(p.hDC);
    g_LogFile.Log("render: a %d x %d picture page could not be made", w, h);
    return nullptr;
  }
  p.hOld = HBITMAP(SelectObject(p.hDC, p.hBitmap));
  p.width = w;
  p.height = h;
  p.own = own;
  m_pages.push_back(p);
  return &m_pages.back();
}

// Looks first for a shelf of exactly this height with enough width left, on any shared page.
// Failing that, it opens a new shelf on the newest shared page, or on a new page: with nextY 100
// and h 40 the shelf starts at 100 and nextY becomes 140.
bool CThemeImageCache::Place(HDC like, int w, int h, Slot* out) {
  if (w <= 0 || h <= 0 || w > PAGE_WIDTH || h > PAGE_HEIGHT) return false;
  for (Page& p : m_pages) {
    if (p.own) continue;
    for (Shelf& s : p.shelves)
      if (s.height == h && s.nextX + w <= p.width) {
        *out = Slot{p.hDC, s.nextX, s.y};
        s.nextX += w;
        return true;
      }
  }
  Page* page = nullptr;
  for (auto it = m_pages.rbegin(); it != m_pages.rend() && !page; ++it)
    if (!it->own) page = &*it;
  if (!page || page->nextY + h > page->height) page = NewPage(like, PAGE_WIDTH, PAGE_HEIGHT, false);
  if (!page) return false;
  page->shelves.push_back(Shelf{page->nextY, h, w});
  *out = Slot{page->hDC, 0, page->nextY};
  page->nextY += h;
  return true;
}

bool CThemeImageCache::Add(const Key& key, HDC like, HDC src, int sx, int sy, int w, int h, Slot* out) {
  if (!m_bEnabled || !like || !src) return false;
  Slot slot;
  if (!Place(like, w, h, &slot)) return false;
  if (!::BitBlt(slot.hDC, slot.x, slot.y, w, h, src, sx, sy, SRCCOPY)) return false;
  // Recorded only once the pixels are copied, so Find cannot return a slot whose picture failed.
  m_slots[key] = slot;
  *out = slot;
  return true;
}

bool CThemeImageCache::AddCopy(const Key& key, HDC like, HDC src, int w, int h, Slot* out) {
  if (!m_bEnabled || !like || !src || w <= 0 || h <= 0) return false;
  Page* page = NewPage(like, w, h, true);
  if (!page) return false;
  const Slot slot = {page->hDC, 0, 0};
  if (!::BitBlt(slot.hDC, 0, 0, w, h, src, 0, 0, SRCCOPY)) return false;
  m_slots[key] = slot;
  *out = slot;
  return true;
}

// Stores a picture with its key colour turned black and a mask that is white there and black
// elsewhere. ANDing the mask onto a target and then ORing the picture leaves the target visible
// where the key colour was.
bool CThemeImageCache::AddKeyed(const Key& pictureKey, const Key& maskKey, HDC like, HDC src, int sx, int sy, int w,
                                int h, COLORREF key, Slot* picture, Slot* mask) {
  if (!m_bEnabled || !like || !src) return false;
  Slot p, m;
  const unsigned generation = m_nGeneration;
  if (!Place(like, w, h, &p) || !Place(like, w, h, &m)) return false;
  // the second place started the cache again: the first is gone with it
  if (generation != m_nGeneration && !Place(like, w, h, &p)) return false;
  HDC monoDC = CreateCompatibleDC(like);
  HBITMAP mono = monoDC ? CreateCompatibleBitmap(monoDC, w, h) : NULL;  // one bit a pixel
  bool ok = mono != NULL;
  if (ok) {
    HGDIOBJ old = SelectObject(monoDC, mono);
    // the picture as it is, then the mask: 1 where the key colour is
    ok = ::BitBlt(p.hDC, p.x, p.y, w, h, src, sx, sy, SRCCOPY) != 0;
    // When colour is copied to one bit, pixels equal to the source's background colour become 1
    // and the others 0.
    SetBkColor(p.hDC, key);
    ok = ok && ::BitBlt(monoDC, 0, 0, w, h, p.hDC, p.x, p.y, SRCCOPY);
    // the key colour blackened (a 1 reads as the background colour)
    SetBkColor(p.hDC, RGB(0, 0, 0));
    // The 0 bits read as white, and ANDing with white leaves the rest of the picture unchanged.
    SetTextColor(p.hDC, RGB(255, 255, 255));
    ok = ok && ::BitBlt(p.hDC, p.x, p.y, w, h, monoDC, 0, 0, SRCAND);
    // the mask in colour: white where the key is, black elsewhere
    SetBkColor(m.hDC, RGB(255, 255, 255));
    SetTextColor(m.hDC, RGB(0, 0, 0));
    ok = ok && ::BitBlt(m.hDC, m.x, m.y, w, h, monoDC, 0, 0, SRCCOPY);
    SelectObject(monoDC, old);
  }
  if (mono) DeleteObject(mono);
  if (monoDC) DeleteDC(monoDC);
  if (!ok) return false;
  m_slots[pictureKey] = p;
  m_slots[maskKey] = m;
  *picture = p;
  *mask = m;
  return true;
}

// GetObjectA fills a whole DIBSECTION only for a DIB section, so the returned size tells the two
// bitmap kinds apart. Depths up to 8 bits are refused, as equal depth says nothing about their
// colour tables.
bool CThemeImageCache::SameFormat(HBITMAP a, HBITMAP b) {
  DIBSECTION da = {}, db = {};
  const int na = GetObjectA(a, sizeof da, &da), nb = GetObjectA(b, sizeof db, &db);
  if (!na || !nb || da.dsBm.bmBitsPixel != db.dsBm.bmBitsPixel || da.dsBm.bmBitsPixel <= 8) return false;
  const bool sectionA = na == int(sizeof da), sectionB = nb == int(sizeof db);
  if (sectionA != sectionB) return false;
  if (!sectionA) return true;
  if (da.dsBmih.biCompression != db.dsBmih.biCompression) return false;
  // With BI_BITFIELDS the depth is not enough: 5-5-5 and 5-6-5 are both 16 bits, so the three
  // colour masks must match too.
  return da.dsBmih.biCompression != BI_BITFIELDS ||
         (da.dsBitfields[0] == db.dsBitfields[0] && da.dsBitfields[1] == db.dsBitfields[1] &&
          da.dsBitfields[2] == db.dsBitfields[2]);
}

bool CThemeImageCache::SameFormat(HDC dc, HBITMAP like) {
  if (!dc || GetObjectType(dc) != OBJ_MEMDC) return false;
  return SameFormat(HBITMAP(GetCurrentObject(dc, OBJ_BITMAP)), like);
}
