/*
 * Keeps the geometry of an off-screen surface and runs the thread that draws it. Setup stores the
 * window and the sizes; Start binds a sprite list and starts ThreadProc, which enters the base
 * class's Run. The waiting, Render and ShowFrame overrides supply that loop with its timing and
 * output. Geometry changes and frames both take the sprite list's lock, so a frame does not see a
 * half-changed size.
 */
#include "client/RenderLayer.h"

#include <exception>

#include "base/LogFile.h"
#include "client/SpriteList.h"

CRenderLayer::CRenderLayer()
    : m_hWnd(NULL),
      m_dwFlags(0),
      m_nWidth(0),
      m_nHeight(0),
      m_nViewWidth(0),
      m_nViewHeight(0),
      m_nOriginX(0),
      m_nOriginY(0),
      m_bThreadLeft(false),
      m_hWake(NULL) {}

CRenderLayer::~CRenderLayer() {
  // A derived layer has stopped the thread in its Uninit; this only catches
  // a layer that was never uninitialised.
  StopThread();
  // A thread that was left may still wait on it.
  if (m_hWake && !m_bThreadLeft) CloseHandle(m_hWake);
}

int CRenderLayer::Init(const RENDER_LAYER_PARAM* param) {
  if (!param) return 0;
  m_hWnd = param->hWnd;
  m_dwFlags = param->dwFlags & LAYER_FLAG_MASK;
  return 1;
}

void CRenderLayer::Uninit() {
  // The thread goes first, because it works with the list and window cleared below.
  StopThread();
  m_hWnd = NULL;
  m_dwFlags = 0;
  m_pSpriteList = nullptr;
  m_nPeriod = 0;
}

void CRenderLayer::GetRect(RECT* rect) {
  if (rect) SetRect(rect, 0, 0, m_nViewWidth, m_nViewHeight);
}

int CRenderLayer::Setup(const RENDER_LAYER_PARAM* param) {
  if (!param || !Init(param)) return 0;
  // The size must come first: origin and view are checked against it, and with the width still 0 a
  // view 800 wide would be ignored. Values turned down here do not make Setup fail.
  SetSize(param->nWidth, param->nHeight);
  SetOrigin(param->nOriginX, param->nOriginY);
  SetViewSize(param->nViewWidth, param->nViewHeight);
  return 1;
}

void CRenderLayer::SetSize(int w, int h) {
  if (w <= 0 || h <= 0 || (w == m_nWidth && h == m_nHeight)) return;
  CSpriteListLock hold(GetSpriteList());
  // The hook runs before the fields change, so an override can still compare with the old size,
  // and the old size stays if it throws.
  OnSize(w, h);
  m_nWidth = w;
  m_nHeight = h;
}

void CRenderLayer::SetOrigin(int x, int y) {
  if (x < 0 || x > m_nWidth || y < 0 || y > m_nHeight || (x == m_nOriginX && y == m_nOriginY)) return;
  {
    CSpriteListLock hold(GetSpriteList());
    OnOrigin(x, y);
    m_nOriginX = x;
    m_nOriginY = y;
  }
  Invalidate(LAYER_BACKGROUND);
}

void CRenderLayer::SetViewSize(int w, int h) {
  if (w <= 0 || w > m_nWidth || h <= 0 || h > m_nHeight || (w == m_nViewWidth && h == m_nViewHeight)) return;
  {
    CSpriteListLock hold(GetSpriteList());
    Resize(w, h);  // sees the old view size
    m_nViewWidth = w;
    m_nViewHeight = h;
  }
  Invalidate(LAYER_BACKGROUND);
}

// On a surface 1000 wide with origin 300, a view of 800 gives 800 when plain and otherwise the 700
// that remain.
int CRenderLayer::GetViewWidth(bool plain) const {
  if (plain) return m_nViewWidth;
  const int rest = m_nWidth - m_nOriginX;
  return m_nViewWidth < rest ? m_nViewWidth : rest;
}

int CRenderLayer::GetViewHeight(bool plain) const {
  if (plain) return m_nViewHeight;
  const int rest = m_nHeight - m_nOriginY;
  return m_nViewHeight < rest ? m_nViewHeight : rest;
}

int CRenderLayer::Start(CSpriteList* list, int period) {
  if (!list) return 0;
  if (period < 1) period = DEFAULT_PERIOD;
  if (list == GetSpriteList() && period == m_nPeriod && m_Thread.IsStarted()) return 1;
  // A new list or period needs the old thread stopped first; if it will not stop, the old list and
  // period stay in place.
  if (GetSpriteList() && !StopThread()) return 0;
  m_pSpriteList = list;
  m_nPeriod = period;
  return StartThread();
}

int CRenderLayer::StartThread() {
  if (m_Thread.IsStarted()) return 0;
  if (m_bThreadLeft) {
    g_LogFile.Log("render: a render thread that did not stop is still running; no other is started");
    return 0;
  }
  // Made once and kept across stops and restarts; the destructor closes it.
  if (!m_hWake) m_hWake = CreateEventA(NULL, FALSE, FALSE, NULL);
  if (!m_hWake) {
    g_LogFile.Log("render: the render thread's wake event could not be made (error %lu)", GetLastError());
    return 0;
  }
  if (!m_Thread.Start(&CRenderLayer::ThreadProc, this)) {
    g_LogFile.Log("render: the render thread could not be started (error %lu)", GetLastError());
    return 0;
  }
  return 1;
}

int CRenderLayer::StopThread() {
  if (!m_Thread.IsStarted()) return 1;
  const bool stopped = m_Thread.Stop(STOP_WAIT_MS);
  ForgetPlayWatcher();
  if (stopped) return 1;
  // Stays set, which bars StartThread from running a second thread beside this one and keeps the
  // destructor from closing the event it may wait on.
  m_bThreadLeft = true;
  g_LogFile.Log("render: the render thread did not stop within %lu ms and is left running",
                static_cast<unsigned long>(STOP_WAIT_MS));
  return 0;
}

bool CRenderLayer::WaitTick(int period) { return !m_Thread.WaitStop(DWORD(period)); }

bool CRenderLayer::WaitRest() { return !m_Thread.WaitStopOr(m_hWake, INFINITE); }

void CRenderLayer::WakeRest() {
  // The event stays set until a wait takes it, so a wake sent just before the rest begins is not
  // lost.
  if (m_hWake) SetEvent(m_hWake);
}

DWORD WINAPI CRenderLayer::ThreadProc(void* layer) {
  // An exception leaving a thread procedure would end the whole process.
  try {
    static_cast<CRenderLayer*>(layer)->Run();
  } catch (...) {
    g_LogFile.Log("render: the render thread ended on an exception");
  }
  return 0;
}

// Without a list this does nothing. Unlock looks the list up again, so it must not change between
// the two calls.
void CRenderLayer::Lock() {
  if (CSpriteList* list = GetSpriteList()) list->Lock();
}

void CRenderLayer::Unlock() {
  if (CSpriteList* list = GetSpriteList()) list->Unlock();
}

void CRenderLayer::Render(uint32_t level, const RECT* clip) {
  // In surface coordinates: origin 100 and view 800 give 100 to 900, and a clip of 850 to 1000
  // cuts that to 850 to 900. An empty overlap draws and presents nothing.
  RECT area = {m_nOriginX, m_nOriginY, m_nOriginX + m_nViewWidth, m_nOriginY + m_nViewHeight};
  if (clip && !IntersectRect(&area, &area, clip)) return;
  CSpriteListLock hold(GetSpriteList());
  // A failed frame is logged and skips what is left of it, Present included if drawing threw; the
  // loop can go on to the next.
  try {
    DrawLayers(level, &area);
    Present();
  } catch (const std::exception& e) {
    g_LogFile.Log("render: a frame failed: %s", e.what());
  } catch (...) {
    g_LogFile.Log("render: a frame failed");
  }
}

void CRenderLayer::ShowFrame() {
  RECT rect;
  GetRect(&rect);
  // This only marks the area for a later WM_PAINT, without erasing the background first.
  if (m_hWnd) InvalidateRect(m_hWnd, &rect, FALSE);
}
