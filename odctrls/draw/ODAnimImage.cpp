/*
 * Plays an animation from a bitmap strip or from decoded frames, and keeps captured backgrounds in
 * a second class. EnsureStarted drives it with a timer on the host window if that is live, else
 * with a worker thread; either way Tick calls Step, which asks for a redraw of the last drawn
 * rectangle and moves m_nCurrent on. Draw paints the frame at m_nCurrent and records that
 * rectangle, so the two halves meet in these two fields. A strip is loaded while the animation is
 * stopped.
 */
#include "odctrls/draw/ODAnimImage.h"

#include <algorithm>

#include "platform/draw/BitmapHelpers.h"

namespace {

// The shortest pause of a worker between two frames, as the system's timers
// have: a delay of 0 would otherwise spin.
const int MIN_THREAD_DELAY = 10;

bool RectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

}  // namespace

CODAnimImage::CODAnimImage()
    : m_nDefaultDelay(300),
      m_nMode(MODE_OWN_SIZE),
      m_nTimerId(0),
      m_pHost(nullptr),
      m_bUseHost(1),
      m_nRedrawMode(1),
      m_nFramesPerRow(0),
      m_nRows(0),
      m_pStrip(nullptr),
      m_nCurrent(-1),
      m_bRunning(0),
      m_nFrameWidth(0),
      m_nFrameHeight(0),
      m_rcLast{0, 0, 0, 0},
      m_crBackground(0),
      m_nSource(SOURCE_NONE),
      m_bEmpty(1),
      m_bColorKey(0),
      m_nLayout(STRIP_LINE) {
  m_frames.reserve(10);
  m_cache.reserve(10);
}

CODAnimImage::~CODAnimImage() { Reset(); }

STRIP_LAYOUT CODAnimImage::Layout() const {
  STRIP_LAYOUT l;
  l.frameWidth = m_nFrameWidth;
  l.frameHeight = m_nFrameHeight;
  l.rows = m_nRows;
  l.framesPerRow = m_nFramesPerRow;
  l.layout = m_nLayout;
  return l;
}

// Bad arguments or a running animation are refused before Reset, so the present image survives
// them. A bitmap that cannot be read fails after Reset and leaves the object empty. m_bEmpty is
// cleared only at the end, once everything is in place.
BOOL CODAnimImage::LoadFromBitmap(CBitmap* bitmap, int keyRule, int cells, int rows, int framesPerRow, int delay,
                                  BOOL layout) {
  const int lay = layout ? STRIP_GRID : STRIP_LINE;
  if (!bitmap || !bitmap->m_hObject || !StripArgsValid(cells, rows, framesPerRow, delay, lay) || m_bRunning)
    return FALSE;
  Reset();
  HBITMAP hbm = static_cast<HBITMAP>(bitmap->m_hObject);
  int width = 0, height = 0;
  m_pStrip = new CODSurface;
  if (!GetBitmapSize(hbm, &width, &height) || !m_pStrip->FromBitmap(hbm)) {
    delete m_pStrip;
    m_pStrip = nullptr;
    return FALSE;
  }
  m_nLayout = lay;
  m_bColorKey = keyRule != -1;
  const STRIP_LAYOUT l = MakeStripLayout(width, height, cells, rows, framesPerRow, lay);
  m_nFrameWidth = l.frameWidth;
  m_nFrameHeight = l.frameHeight;

  int x = 0, y = 0;
  HRGN opaque = NULL;
  // The key can be absent, taken from the pixel at (x, y) or given as the colour itself. The
  // surface needs it for keyed drawing, and the region of the remaining pixels serves GetRegion.
  switch (StripKeyRule(keyRule, width, height, &x, &y)) {
    case KEY_RULE_NONE:
      break;
    case KEY_RULE_PIXEL:
      m_pStrip->SetKeyFromPixel(x, y);
      opaque = BitmapToRegionAt(hbm, x, y);
      break;
    case KEY_RULE_COLOUR:
      m_pStrip->SetColorKey(static_cast<COLORREF>(keyRule));
      opaque = BitmapToRegion(hbm, static_cast<COLORREF>(keyRule));
      break;
  }
  if (opaque) {
    // The first call only asks for the size. The region is kept as data for the whole strip;
    // GetRegion rebuilds a handle from it and cuts out one frame. If the second call fails the
    // data is dropped, and GetRegion then returns NULL.
    const DWORD size = GetRegionData(opaque, 0, NULL);
    if (size > 0) {
      m_regionData.resize(size);
      if (GetRegionData(opaque, size, reinterpret_cast<RGNDATA*>(m_regionData.data())) != size)
        m_regionData.clear();
    }
    DeleteObject(opaque);
  }
  m_nRows = rows;
  m_nFramesPerRow = framesPerRow;
  m_nCurrent = 0;
  m_nDefaultDelay = delay;
  m_nSource = SOURCE_BITMAP;
  m_bEmpty = 0;
  return TRUE;
}

// Does nothing on an empty object. The timer or worker is stopped before anything is freed,
// because Step reads m_frames and may run on the worker's thread. Mode, host, default delay and
// background colour are kept.
void CODAnimImage::Reset() {
  if (m_bEmpty) return;
  EnsureStopped(FALSE);
  m_worker.Stop();
  delete m_pStrip;
  m_pStrip = nullptr;
  // Both bitmaps of a decoded frame belong to this object, as do the cached surfaces below.
  for (DecodedFrame& f : m_frames) {
    if (f.bitmap) DeleteObject(f.bitmap);
    if (f.second) DeleteObject(f.second);
  }
  m_frames.clear();
  for (CacheEntry& e : m_cache) delete e.surface;
  m_cache.clear();
  m_regionData.clear();
  m_bRunning = 0;
  m_nFrameWidth = m_nFrameHeight = 0;
  m_nFramesPerRow = 0;
  m_nRows = 0;
  m_nSource = SOURCE_NONE;
  m_nCurrent = -1;
  m_bEmpty = 1;
}

// Stop kills the timer by the host and id held at that moment, so both must stay the same between
// Start and Stop.
void CODAnimImage::SetHost(CWnd* host, UINT timerId, int redrawMode) {
  m_pHost = host;
  m_nTimerId = timerId;
  m_nRedrawMode = redrawMode;
}

int CODAnimImage::SetMode(int mode) {
  const int old = m_nMode;
  m_nMode = mode;
  return old;
}

SIZE* CODAnimImage::GetSize(SIZE* out) const {
  if (out) {
    out->cx = m_nFrameWidth;
    out->cy = m_nFrameHeight;
  }
  return out;
}

// Decides between timer and thread. The window is asked for each time, since it can be destroyed
// while the pointer is still held.
bool CODAnimImage::HostIsLive() const {
  return m_bUseHost && m_pHost && m_pHost->m_hWnd && IsWindow(m_pHost->m_hWnd);
}

// A row with fewer than two frames has nothing to animate. Returns 1 as well when the animation is
// already running.
int CODAnimImage::EnsureStarted() {
  if (m_nFramesPerRow < 2) return 0;
  if (!m_bRunning) m_bRunning = Start() ? 1 : 0;
  return m_bRunning;
}

// Returns 1 when nothing is running any more, and 0 when no frames are loaded or the stop failed.
// Rewinding happens only if this call did the stopping.
int CODAnimImage::EnsureStopped(BOOL rewind) {
  if (m_nFramesPerRow == 0) return 0;
  if (m_bRunning && Stop() > 0) {
    m_bRunning = 0;
    if (rewind) m_nCurrent = 0;
  }
  return m_bRunning ? 0 : 1;
}

// A timer without a callback reaches the host as WM_TIMER, and the host has to call Tick for it.
BOOL CODAnimImage::Start() {
  if (HostIsLive()) {
    ::SetTimer(m_pHost->m_hWnd, m_nTimerId, static_cast<UINT>(m_nDefaultDelay), NULL);
    return TRUE;
  }
  // A worker that has ended still holds its handle until it is joined, and CDrawWorker refuses to
  // start while it has one.
  m_worker.Stop();
  return m_worker.Start(&CODAnimImage::ThreadProc, this) ? TRUE : FALSE;
}

BOOL CODAnimImage::Stop() {
  // The worker is looked at first: the host may have become live after the thread was started, and
  // killing a timer would not end that thread.
  if (m_worker.IsStarted()) return m_worker.Stop() ? TRUE : FALSE;
  if (HostIsLive()) {
    ::KillTimer(m_pHost->m_hWnd, m_nTimerId);
    return TRUE;
  }
  return FALSE;
}

DWORD WINAPI CODAnimImage::ThreadProc(void* image) {
  static_cast<CODAnimImage*>(image)->Tick();
  return 0;
}

// Runs in two ways: on the worker's thread it loops until the stop, while a call from any other
// thread makes one step.
int CODAnimImage::Tick() {
  if (m_worker.IsCurrent()) {
    // Thread mode: step until asked to stop.
    for (;;) {
      const int delay = std::max(Step(), MIN_THREAD_DELAY);
      // The pause is a wait on the stop event, so a request to stop ends it at once instead of
      // after the delay.
      if (m_worker.WaitStop(static_cast<DWORD>(delay))) break;
    }
    return 0;
  }
  // Decoded frames can each have their own delay, so the timer is set anew after every step. A
  // strip has one delay for all frames and its repeating timer just runs on.
  if (HostIsLive() && m_nSource == SOURCE_DECODED) {
    ::KillTimer(m_pHost->m_hWnd, m_nTimerId);
    const int delay = Step();
    ::SetTimer(m_pHost->m_hWnd, m_nTimerId, static_cast<UINT>(delay), NULL);
  } else {
    Step();
  }
  return 0;
}

int CODAnimImage::Step() {
  RECT r = m_rcLast;
  // In this mode the frame covers only its own size from the corner: a 16 x 16 frame last drawn in
  // (10, 10, 100, 50) redraws (10, 10, 26, 26).
  if (m_nMode == MODE_OWN_SIZE) {
    r.right = r.left + m_nFrameWidth;
    r.bottom = r.top + m_nFrameHeight;
  }
  // Comes before the index moves on: with a redraw mode of 0 the host handles the message inside
  // this call, while m_nCurrent still names the frame whose delay is returned.
  Invalidate(&r);
  const int current = m_nCurrent;
  int delay = m_nDefaultDelay;
  if (m_nSource == SOURCE_DECODED && current >= 0 && current < static_cast<int>(m_frames.size()) &&
      m_frames[current].delay > 0)
    delay = m_frames[current].delay;
  m_nCurrent = NextStripFrame(current, m_nFramesPerRow);
  return delay;
}

// InvalidateRect reaches only the client area and paints later. A redraw mode of 0 serves images
// in the window's border: WM_NCPAINT is sent, so it is handled before this returns, and the
// rectangle is not used.
void CODAnimImage::Invalidate(const RECT* rect) {
  if (!HostIsLive()) return;
  if (m_nRedrawMode)
    ::InvalidateRect(m_pHost->m_hWnd, rect, TRUE);
  else
    ::SendMessageA(m_pHost->m_hWnd, WM_NCPAINT, 0, 0);
}

// The rectangle is in strip coordinates, for the given row and the current frame.
void CODAnimImage::GetFrameRect(int row, RECT* out) const {
  const PIXEL_RECT r = StripFrameRect(Layout(), row, m_nCurrent);
  out->left = r.left;
  out->top = r.top;
  out->right = r.right;
  out->bottom = r.bottom;
}

// Keeps one tiled surface per row and frame, and rebuilds it only when a larger one is needed: a
// cached 200 x 50 serves 120 x 50, but 120 x 80 makes it anew. The result can be larger than
// asked, so the caller draws just its part. The cache owns it; null means there is no strip or the
// surface could not be made.
CODSurface* CODAnimImage::GetTiledSurface(int row, int width, int height) {
  if (!m_pStrip) return nullptr;
  const int key = StripCacheKey(Layout(), row, m_nCurrent);
  CacheEntry* entry = nullptr;
  for (CacheEntry& e : m_cache) {
    if (e.key == key) {
      entry = &e;
      break;
    }
  }
  if (entry && entry->surface && entry->surface->m_nWidth >= width && entry->surface->m_nHeight >= height)
    return entry->surface;
  if (!entry) {
    m_cache.push_back(CacheEntry{nullptr, key});
    // The pointer is taken after the insertion, which may move the entries.
    entry = &m_cache.back();
  }
  if (!entry->surface) entry->surface = new CODSurface;
  CODSurface* s = entry->surface;
  if (s->m_nWidth < width || s->m_nHeight < height) {
    if (!s->Create(width, height)) return nullptr;
    COLOR_REF key565 = 0;
    // The tiled copy needs the strip's key too, so that keyed drawing leaves out the same pixels.
    if (m_pStrip->GetColorKey(&key565)) s->SetColorKey(key565);
  }
  RECT frame;
  GetFrameRect(row, &frame);
  if (!FillTiled(s, m_pStrip, *PixelRectOf(&frame), width, height)) return nullptr;
  return s;
}

void CODAnimImage::DrawFrameAt(HDC dc, int row, int x, int y) {
  if (m_nSource == SOURCE_BITMAP) {
    RECT frame;
    GetFrameRect(row, &frame);
    if (m_bColorKey)
      m_pStrip->DrawKeyed(dc, &frame, x, y);
    else
      m_pStrip->Draw(dc, &frame, x, y);
  } else {
    // Decoded frames have no rows, so row is ignored here. The background goes only around the
    // frame, and the frame itself is drawn after it.
    const POINT at = {x, y};
    FillFrameBackground(dc, &at, m_nCurrent);
    DrawDecodedFrame(dc, &at, m_nCurrent);
  }
}

void CODAnimImage::Draw(CDC* dc, const RECT* rect, int row) {
  if (!dc || !dc->m_hDC || m_nSource == SOURCE_NONE || RectEmpty(rect)) return;
  const int current = m_nCurrent;
  if (current < 0 || current >= m_nFramesPerRow) return;
  HDC hdc = dc->m_hDC;
  // Step redraws this rectangle. It is recorded only once there is a frame to draw, and is all
  // zero until then.
  m_rcLast = *rect;
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  switch (m_nMode) {
    case MODE_OWN_SIZE:
      DrawFrameAt(hdc, row, rect->left, rect->top);
      break;
    case MODE_TILED:
      if (m_nSource == SOURCE_BITMAP) {
        CODSurface* tiled = GetTiledSurface(row, w, h);
        if (!tiled) return;
        const RECT part = {0, 0, w, h};
        if (m_bColorKey)
          tiled->DrawKeyed(hdc, &part, rect->left, rect->top);
        else
          tiled->Draw(hdc, &part, rect->left, rect->top);
      } else {
        for (const PIXEL_RECT& t : StripTiles(rect->left, rect->top, w, h, m_nFrameWidth, m_nFrameHeight))
          DrawFrameAt(hdc, row, t.left, t.top);
      }
      break;
    // The target's pixels are copied first so that transparent parts of the frame have something
    // beneath them. The memory bitmap is at least as large as the frame and holds all of it. A 32
    // x 32 frame in a 100 x 50 rectangle is drawn into the corner of a 100 x 50 bitmap and that
    // corner is then stretched.
    case MODE_STRETCHED: {
      const int tw = std::max(w, m_nFrameWidth), th = std::max(h, m_nFrameHeight);
      HDC mem = CreateCompatibleDC(hdc);
      HBITMAP bmp = mem ? CreateCompatibleBitmap(hdc, tw, th) : NULL;
      if (bmp) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, tw, th, hdc, rect->left, rect->top, SRCCOPY);
        DrawFrameAt(mem, row, 0, 0);
        StretchBlt(hdc, rect->left, rect->top, tw, th, mem, 0, 0, m_nFrameWidth, m_nFrameHeight, SRCCOPY);
        // A bitmap cannot be deleted properly while it is selected in a device context.
        SelectObject(mem, old);
        DeleteObject(bmp);
      }
      if (mem) DeleteDC(mem);
      break;
    }
    default:
      break;
  }
}

// Returns the part of the drawn area that the frame leaves transparent, as a region the caller
// must delete. NULL means there is no such part, or that there is no key, the image is stretched
// or the rectangle is empty.
HRGN CODAnimImage::GetRegion(const RECT* rect, int row) {
  if (m_regionData.empty() || m_bEmpty || m_nMode == MODE_STRETCHED || !m_bColorKey || RectEmpty(rect))
    return NULL;
  if (m_nMode != MODE_OWN_SIZE && m_nMode != MODE_TILED) return NULL;
  HRGN opaque = ExtCreateRegion(NULL, static_cast<DWORD>(m_regionData.size()),
                                reinterpret_cast<const RGNDATA*>(m_regionData.data()));
  if (!opaque) return NULL;
  // The opaque part of the frame drawn, with the frame's corner at (0, 0).
  RECT frame;
  GetFrameRect(row, &frame);
  HRGN frameRgn = CreateRectRgnIndirect(&frame);
  CombineRgn(opaque, opaque, frameRgn, RGN_AND);
  DeleteObject(frameRgn);
  // A frame that starts at x = 64 in the strip moves by -64, so its region can be placed by adding
  // the target corner.
  OffsetRgn(opaque, -frame.left, -frame.top);

  HRGN result = NULL;
  if (m_nMode == MODE_OWN_SIZE) {
    OffsetRgn(opaque, rect->left, rect->top);
    result = CreateRectRgn(rect->left, rect->top, rect->left + m_nFrameWidth, rect->top + m_nFrameHeight);
    CombineRgn(result, result, opaque, RGN_DIFF);
  } else {
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    // CombineRgn needs an existing region as its destination, hence the two empty ones.
    HRGN covered = CreateRectRgn(0, 0, 0, 0);
    HRGN tile = CreateRectRgn(0, 0, 0, 0);
    for (const PIXEL_RECT& t : StripTiles(rect->left, rect->top, w, h, m_nFrameWidth, m_nFrameHeight)) {
      // Copied afresh for each tile, because OffsetRgn changes the region it is given.
      CombineRgn(tile, opaque, NULL, RGN_COPY);
      OffsetRgn(tile, t.left, t.top);
      CombineRgn(covered, covered, tile, RGN_OR);
    }
    DeleteObject(tile);
    result = CreateRectRgnIndirect(rect);
    // Starting from the rectangle keeps the result inside it, even where the last tiles reach past
    // its edges.
    CombineRgn(result, result, covered, RGN_DIFF);
    DeleteObject(covered);
  }
  DeleteObject(opaque);
  RECT box;
  // An empty region becomes NULL, so the caller has only one case for nothing transparent.
  if (GetRgnBox(result, &box) == NULLREGION) {
    DeleteObject(result);
    return NULL;
  }
  return result;
}

// A decoded frame may cover just a part of the image, so its own offset is added to the corner.
void CODAnimImage::DrawDecodedFrame(HDC dc, const POINT* at, int index) {
  if (index < 0 || index >= static_cast<int>(m_frames.size())) return;
  const DecodedFrame& f = m_frames[index];
  if (!f.bitmap) return;
  const int x = at->x + f.x, y = at->y + f.y;
  if (!f.transparent)
    DrawBitmapAt(dc, f.bitmap, x, y);
  else
    DrawTransparentBitmap(f.bitmap, m_crBackground, 1, dc, x, y, 0, 0, FALSE);
}

// Fills the image area except the frame's own rectangle. For a 40 x 40 image at (0, 0) with a 20 x
// 20 frame at offset (5, 5), the square from 5 to 25 is left alone.
void CODAnimImage::FillFrameBackground(HDC dc, const POINT* at, int index) {
  if (index < 0 || index >= static_cast<int>(m_frames.size())) return;
  const DecodedFrame& f = m_frames[index];
  HRGN area = CreateRectRgn(at->x, at->y, at->x + m_nFrameWidth, at->y + m_nFrameHeight);
  HRGN own = CreateRectRgn(at->x + f.x, at->y + f.y, at->x + f.x + f.width, at->y + f.y + f.height);
  CombineRgn(area, area, own, RGN_DIFF);
  HBRUSH brush = CreateSolidBrush(m_crBackground);
  FillRgn(dc, area, brush);
  DeleteObject(brush);
  DeleteObject(own);
  DeleteObject(area);
}

// ---- CODAnimFrame ----------------------------------------------------------

CODAnimFrame::CODAnimFrame() : m_bCaptured(0) {}

CODAnimFrame::~CODAnimFrame() { Clear(); }

// Dropping the flag makes the next Draw capture again.
void CODAnimFrame::Clear() {
  Free();
  m_bCaptured = 0;
}

// Only the size of rect counts here; the pixels come from the source at from. On failure the flag
// stays 0.
void CODAnimFrame::Capture(CDC* source, const RECT* rect, const POINT* from) {
  Clear();
  if (!source || !source->m_hDC || RectEmpty(rect) || !from) return;
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  HDC mem = CreateCompatibleDC(source->m_hDC);
  HBITMAP bmp = mem ? CreateCompatibleBitmap(source->m_hDC, w, h) : NULL;
  if (bmp) {
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, source->m_hDC, from->x, from->y, SRCCOPY);
    // The bitmap is deselected before it is read, since it can be selected in only one device
    // context at a time.
    SelectObject(mem, old);
    m_bCaptured = FromBitmap(bmp) ? 1 : 0;
    DeleteObject(bmp);
  }
  if (mem) DeleteDC(mem);
}

// The first call captures, and later ones repeat the stored pixels at the new position without
// reading the source, which must still be given. After a failed capture the next call tries again.
// TRUE says only that the arguments were usable.
BOOL CODAnimFrame::Draw(CDC* dest, CDC* source, const RECT* rect, const POINT* from) {
  if (!dest || !dest->m_hDC || !source || !source->m_hDC || !rect) return FALSE;
  if (!m_bCaptured) Capture(source, rect, from);
  CODSurface::Draw(dest->m_hDC, NULL, rect->left, rect->top);
  return TRUE;
}
