#include "client/RenderLoop.h"

#include <exception>

#include "base/LogFile.h"
#include "client/SpriteList.h"

CRenderLoop::CRenderLoop()
    : m_pSpriteList(nullptr), m_nPeriod(0), m_nFrameLevel(LAYER_SPRITES), m_nLastTick(0) {}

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

void CRenderLoop::Run() {
  const int period = m_nPeriod;
  m_nLastTick = TickCount();
  for (;;) {
    if (!WaitTick(period) || !m_pSpriteList.load()) break;
    try {
      Tick(TickCount());
    } catch (const std::exception& e) {
      g_LogFile.Log("render: a tick failed: %s", e.what());
    } catch (...) {
      g_LogFile.Log("render: a tick failed");
    }
  }
}
