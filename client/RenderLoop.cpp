#include "client/RenderLoop.h"

#include <exception>

#include "base/LogFile.h"
#include "client/SpriteList.h"

CRenderLoop::CRenderLoop()
    : m_pSpriteList(nullptr), m_nPeriod(0), m_nFrameLevel(LAYER_SPRITES), m_nLastTick(0), m_bResting(false) {}

CRenderLoop::~CRenderLoop() {}

bool CRenderLoop::Tick(uint32_t now) {
  CSpriteList* list = m_pSpriteList.load();
  if (!list) return false;
  m_nFrameLevel = LAYER_SPRITES;
  const uint32_t elapsed = now - m_nLastTick;  // tick counts wrap
  m_nLastTick = now;
  int changed = 0;
  if (elapsed > 0) changed = list->Advance(elapsed);
  if (changed == 0 && m_Pending.Peek() == 0) return false;
  {
    CSpriteListLock hold(list);
    Prepare();
    const uint32_t level = CombineLevels(m_nFrameLevel, m_Pending.Take());
    RenderFrame(level);
  }
  ShowFrame();
  return true;
}

bool CRenderLoop::MayRest(CSpriteList* list) {
  m_bResting = true;
  if (m_Pending.Peek() == 0 && !list->IsAnyPlaying()) return true;
  m_bResting = false;
  return false;
}

void CRenderLoop::Run() {
  const int period = m_nPeriod;
  CSpriteList* const watched = m_pSpriteList.load();
  if (watched) watched->SetPlayWatcher(this);
  m_nLastTick = TickCount();
  int wait = period;
  for (;;) {
    if (!WaitTick(wait) || !m_pSpriteList.load()) break;
    wait = period;
    try {
      Tick(TickCount());
    } catch (const std::exception& e) {
      g_LogFile.Log("render: a tick failed: %s", e.what());
    } catch (...) {
      g_LogFile.Log("render: a tick failed");
    }
    CSpriteList* list = m_pSpriteList.load();
    if (!list || !MayRest(list)) continue;
    const bool go = WaitRest();
    m_bResting = false;
    if (!go || !m_pSpriteList.load()) break;
    // Back on the beat: the next tick comes when it would have come had the
    // thread ticked every period, and advances by the time since the beat
    // before it, as such a tick would.
    const uint32_t since = TickCount() - m_nLastTick;
    const uint32_t p = uint32_t(period > 0 ? period : 1);
    m_nLastTick += since / p * p;
    wait = int(p - since % p);
  }
  // A list that was taken away is its owner's to forget the watcher in.
  if (watched && m_pSpriteList.load() == watched) watched->ClearPlayWatcher(this);
}

void CRenderLoop::ForgetPlayWatcher() {
  if (CSpriteList* list = m_pSpriteList.load()) list->ClearPlayWatcher(this);
}
