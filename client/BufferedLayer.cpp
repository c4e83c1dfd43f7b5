/*
 * Keeps a memory DC and a bitmap for each surface: two frame buffers that trade places and up to
 * two caches chosen by the layer flags. A frame starts in DrawLayers, which stores the area and
 * hands this object to DrawLayerCascade, with DrawLevel and CopySurface as its callbacks;
 * SwapBuffers then makes the result the front, and Paint copies that to the window. m_BufferLock
 * guards the bitmaps and the back index between the two threads. Init has to come before Resize,
 * because only surfaces that have a DC get a bitmap.
 */
#include "client/BufferedLayer.h"

#include "base/LogFile.h"
#include "client/SpriteList.h"
#include "client/ThemeData.h"

namespace {

// Holds a critical section for a scope.
class CBufferHold {
 public:
  explicit CBufferHold(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
  ~CBufferHold() { LeaveCriticalSection(m_cs); }

 private:
  // Borrowed: the section must outlive the hold.
  CRITICAL_SECTION* m_cs;
};

// DSna: the destination where the source is 0.
const DWORD ROP_DEST_AND_NOT_SOURCE = 0x00220326;

}  // namespace

CBufferedLayer::CBufferedLayer()
    : m_ahDC(),
      m_hScratchDC(NULL),
      m_ahBitmap(),
      m_ahOldBitmap(),
      m_bWin9x(0),
      m_nBack(0),
      m_nBitmapWidth(0),
      m_nBitmapHeight(0),
      m_rcArea() {
  // The lock is all that is made here. The zero bitmap size makes the first Resize to a real size
  // create the bitmaps.
  InitializeCriticalSection(&m_BufferLock);
}

CBufferedLayer::~CBufferedLayer() {
  // Bitmaps go before the DCs, since FreeBitmaps needs the DCs to select the old bitmaps back.
  if (StopThread()) {
    FreeBitmaps();
    FreeDCs();
  }
  DeleteCriticalSection(&m_BufferLock);
}

// A repeated call keeps the DCs that exist and makes only the absent ones.
int CBufferedLayer::Init(const RENDER_LAYER_PARAM* param) {
  if (!CRenderLayer::Init(param)) return 0;
  HDC screen = GetDC(m_hWnd);
  bool ok = screen != NULL;
  for (int i = 0; ok && i < SURFACES; ++i) {
    // A cache the flags leave out keeps a NULL DC, which Resize and CopySurface take as no such
    // surface.
    if (i == BACKGROUND_CACHE && !(m_dwFlags & LAYER_BACKGROUND)) continue;
    if (i == SCENE_CACHE && !(m_dwFlags & LAYER_SCENE)) continue;
    if (!m_ahDC[i]) m_ahDC[i] = CreateCompatibleDC(screen);
    ok = m_ahDC[i] != NULL;
    // DrawLevel draws into the two buffers only; the caches just receive copies, so the text mode
    // does not matter for them.
    if (ok && i <= BUFFER1) SetBkMode(m_ahDC[i], TRANSPARENT);
  }
  if (ok && !m_hScratchDC) m_hScratchDC = CreateCompatibleDC(screen);
  ok = ok && m_hScratchDC != NULL;
  if (screen) ReleaseDC(m_hWnd, screen);
  if (!ok) {
    g_LogFile.Log("render: the layer's memory DCs could not be made");
    FreeDCs();
    return 0;
  }
  OSVERSIONINFOA vi = {};
  vi.dwOSVersionInfoSize = sizeof vi;
  // Selects the software blit in TransparentBlt. If the version query fails, the value is 0 and
  // the system blit is used.
  m_bWin9x = GetVersionExA(&vi) && ThemeIsWin9x(vi.dwPlatformId, vi.dwMajorVersion, vi.dwMinorVersion);
  return 1;
}

// GDI does not delete a bitmap that is selected into a DC, so the original one goes back first.
// The size falls to 0, which makes the next Resize build everything again.
void CBufferedLayer::FreeBitmaps() {
  CBufferHold hold(&m_BufferLock);
  for (int i = 0; i < SURFACES; ++i) {
    if (!m_ahBitmap[i]) continue;
    SelectObject(m_ahDC[i], m_ahOldBitmap[i]);
    DeleteObject(m_ahBitmap[i]);
    m_ahBitmap[i] = NULL;
    m_ahOldBitmap[i] = NULL;
  }
  m_nBitmapWidth = m_nBitmapHeight = 0;
}

void CBufferedLayer::FreeDCs() {
  for (int i = 0; i < SURFACES; ++i) {
    if (m_ahDC[i]) DeleteDC(m_ahDC[i]);
    m_ahDC[i] = NULL;
  }
  if (m_hScratchDC) DeleteDC(m_hScratchDC);
  m_hScratchDC = NULL;
}

void CBufferedLayer::Uninit() {
  // The thread draws into these: it stops first. One that would not stop may
  // still hold them, and they are left to it.
  if (StopThread()) {
    // The sprite list's lock comes before the buffer lock that FreeBitmaps enters.
    CSpriteListLock hold(GetSpriteList());
    FreeBitmaps();
    FreeDCs();
  }
  CRenderLayer::Uninit();
}

void CBufferedLayer::Resize(int w, int h) {
  // Width and height grow separately: bitmaps of 800 x 600 asked for 1000 x 500 become 1000 x 600.
  // The merge must precede FreeBitmaps, which clears the old size.
  if (w <= m_nBitmapWidth && h <= m_nBitmapHeight) return;
  if (w < m_nBitmapWidth) w = m_nBitmapWidth;
  if (h < m_nBitmapHeight) h = m_nBitmapHeight;
  FreeBitmaps();
  CBufferHold hold(&m_BufferLock);
  HDC screen = GetDC(m_hWnd);
  if (!screen) return;
  bool ok = true;
  for (int i = 0; i < SURFACES; ++i) {
    if (!m_ahDC[i]) continue;
    m_ahBitmap[i] = CreateCompatibleBitmap(screen, w, h);
    if (!m_ahBitmap[i]) {
      ok = false;
      continue;
    }
    m_ahOldBitmap[i] = HBITMAP(SelectObject(m_ahDC[i], m_ahBitmap[i]));
  }
  ReleaseDC(m_hWnd, screen);
  // The size is recorded only if every bitmap was made. Otherwise it stays 0, so the next Resize
  // frees the partial set and tries again.
  if (ok) {
    m_nBitmapWidth = w;
    m_nBitmapHeight = h;
  } else {
    g_LogFile.Log("render: the layer's %d x %d bitmaps could not be made", w, h);
  }
}

// The lock covers reading the index. The DC is used after it is released, and is the back buffer
// only until the next SwapBuffers.
HDC CBufferedLayer::GetBackDC() {
  CBufferHold hold(&m_BufferLock);
  return m_ahDC[m_nBack];
}

HDC CBufferedLayer::SurfaceDC(LayerSurface surface) {
  switch (surface) {
    case LAYER_SURFACE_BACK: return GetBackDC();
    case LAYER_SURFACE_BACKGROUND_CACHE: return m_ahDC[BACKGROUND_CACHE];
    case LAYER_SURFACE_SCENE_CACHE: return m_ahDC[SCENE_CACHE];
  }
  return NULL;
}

void CBufferedLayer::CopySurface(LayerSurface from, LayerSurface to) {
  HDC src = SurfaceDC(from), dst = SurfaceDC(to);
  // Copies the view size, not the bitmap size, which may be larger after the view shrank.
  if (src && dst) ::BitBlt(dst, 0, 0, m_nViewWidth, m_nViewHeight, src, 0, 0, SRCCOPY);
}

// Every level draws into the back buffer. A level that is neither background nor scene counts as
// the sprites.
void CBufferedLayer::DrawLevel(uint32_t level) {
  HDC back = GetBackDC();
  if (!back) return;
  const RECT* area = &m_rcArea;
  if (level == LAYER_BACKGROUND) {
    DrawBackground(back, area, area);
  } else if (level == LAYER_SCENE) {
    DrawScene(back, area, area);
  } else if (CSpriteList* list = GetSpriteList()) {
    list->ForEachShown([&](ANIM_RECORD* record) { DrawSprite(back, area, record); });
  }
}

void CBufferedLayer::DrawLayers(uint32_t level, const RECT* clip) {
  if (clip)
    m_rcArea = *clip;
  else
    SetRect(&m_rcArea, 0, 0, m_nViewWidth, m_nViewHeight);
  // m_rcArea must be set by now, because DrawLevel reads it during the cascade.
  DrawLayerCascade(*this, m_dwFlags, level);
}

void CBufferedLayer::SwapBuffers() {
  CBufferHold hold(&m_BufferLock);
  m_nBack = 1 - m_nBack;
}

void CBufferedLayer::Paint(HDC dc, int x, int y, int w, int h) {
  if (!dc || w < 0 || h < 0) return;
  const int vw = m_nViewWidth, vh = m_nViewHeight;
  if (vw < 1 || vh < 1) return;
  // One zero replaces both sizes: 0 x 300 paints at the full view size.
  if (w == 0 || h == 0) {
    w = vw;
    h = vh;
  }
  // Held through the blit, so a swap waits until the copy is complete.
  CBufferHold hold(&m_BufferLock);
  HDC front = m_ahDC[1 - m_nBack];
  if (!front) return;
  if (w == vw && h == vh)
    ::BitBlt(dc, x, y, w, h, front, 0, 0, SRCCOPY);
  else
    ::StretchBlt(dc, x, y, w, h, front, 0, 0, vw, vh, SRCCOPY);
}

BOOL CBufferedLayer::TransparentBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy,
                                    COLORREF key) {
  if (m_bWin9x) return MaskBlt(dest, x, y, w, h, bitmap, sx, sy, key);
  if (!dest || !bitmap || !m_hScratchDC || w <= 0 || h <= 0) return FALSE;
  HGDIOBJ old = SelectObject(m_hScratchDC, bitmap);
  const BOOL ok = ::TransparentBlt(dest, x, y, w, h, m_hScratchDC, sx, sy, w, h, key);
  // Deselecting frees the bitmap for the caller, as a bitmap can be in only one memory DC at a
  // time.
  SelectObject(m_hScratchDC, old);
  return ok;
}

// Combines two masked copies: the destination ANDed with the mask, and the source ANDed with its
// inverse, joined by OR. At a key pixel the mask is white, so the destination stays and the source
// part is black; elsewhere it is the other way round. The destination is written once, at the end.
BOOL CBufferedLayer::MaskBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key) {
  if (!dest || !bitmap || w <= 0 || h <= 0) return FALSE;
  HDC src = CreateCompatibleDC(dest);
  HDC mask = CreateCompatibleDC(dest);
  HDC work = CreateCompatibleDC(dest);
  HDC part = CreateCompatibleDC(dest);
  HBITMAP maskBits = CreateBitmap(w, h, 1, 1, NULL);
  HBITMAP workBits = CreateCompatibleBitmap(dest, w, h);
  HBITMAP partBits = CreateCompatibleBitmap(dest, w, h);
  // If anything could not be made, the destination is left as it was and the cleanup below still
  // runs.
  BOOL ok = src && mask && work && part && maskBits && workBits && partBits;
  if (ok) {
    HGDIOBJ oldSrc = SelectObject(src, bitmap);
    HGDIOBJ oldMask = SelectObject(mask, maskBits);
    HGDIOBJ oldWork = SelectObject(work, workBits);
    HGDIOBJ oldPart = SelectObject(part, partBits);
    // The mask: 1 where the source has the key colour.
    SetBkColor(src, key);
    ::BitBlt(mask, 0, 0, w, h, src, sx, sy, SRCCOPY);
    // A monochrome source reads 1 as the destination's background colour
    // (white) and 0 as its text colour (black).
    SetBkColor(work, RGB(255, 255, 255));
    SetTextColor(work, RGB(0, 0, 0));
    SetBkColor(part, RGB(255, 255, 255));
    SetTextColor(part, RGB(0, 0, 0));
    // What shows through: the destination where the key is.
    ::BitBlt(work, 0, 0, w, h, dest, x, y, SRCCOPY);
    ::BitBlt(work, 0, 0, w, h, mask, 0, 0, SRCAND);
    // What covers: a copy of the source, black where the key is.
    ::BitBlt(part, 0, 0, w, h, src, sx, sy, SRCCOPY);
    ::BitBlt(part, 0, 0, w, h, mask, 0, 0, ROP_DEST_AND_NOT_SOURCE);
    ::BitBlt(work, 0, 0, w, h, part, 0, 0, SRCPAINT);
    ok = ::BitBlt(dest, x, y, w, h, work, 0, 0, SRCCOPY);
    // The bitmaps must leave their DCs before they can be deleted below.
    SelectObject(src, oldSrc);
    SelectObject(mask, oldMask);
    SelectObject(work, oldWork);
    SelectObject(part, oldPart);
  }
  if (maskBits) DeleteObject(maskBits);
  if (workBits) DeleteObject(workBits);
  if (partBits) DeleteObject(partBits);
  if (src) DeleteDC(src);
  if (mask) DeleteDC(mask);
  if (work) DeleteDC(work);
  if (part) DeleteDC(part);
  return ok;
}
