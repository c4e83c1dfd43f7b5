/*
 * Turns redraw requests into the surface copies and level draws of one frame. Requests merge into
 * a single atomic word, and the cascade takes a level, restores what lies beneath it from a cache,
 * draws upward and refreshes the caches on the way.
 */
#include "client/RenderLevels.h"

#include <exception>

#include "base/LogFile.h"

uint32_t CombineLevels(uint32_t a, uint32_t b) {
  // Tested first because bit 31 makes this value negative as signed, so the comparison below would
  // rank it under 0.
  if (a == LAYER_BACKGROUND || b == LAYER_BACKGROUND) return LAYER_BACKGROUND;
  return int32_t(a) > int32_t(b) ? a : b;
}

void CPendingLevel::Request(uint32_t level) {
  uint32_t seen = m_word.load();
  // A failed exchange reloads seen, so the level is combined again with what another thread just
  // stored.
  while (!m_word.compare_exchange_weak(seen, CombineLevels(seen, level))) {
  }
}

namespace {

void DrawGuarded(ILayerOps& ops, uint32_t level) {
  try {
    ops.DrawLevel(level);
  } catch (const std::exception& e) {
    g_LogFile.Log("render: drawing level %08lX failed: %s", static_cast<unsigned long>(level), e.what());
  } catch (...) {
    g_LogFile.Log("render: drawing level %08lX failed", static_cast<unsigned long>(level));
  }
}

}  // namespace

void DrawLayerCascade(ILayerOps& ops, uint32_t flags, uint32_t level) {
  const bool backgroundCache = (flags & LAYER_BACKGROUND) != 0;
  const bool sceneCache = (flags & LAYER_SCENE) != 0;
  const bool sprites = (flags & LAYER_SPRITES) != 0;
  if (level & LAYER_BACKGROUND)
    level = LAYER_BACKGROUND;
  else if (level >= LAYER_SCENE)
    level = LAYER_SCENE;
  else
    level = LAYER_SPRITES;

  if (level == LAYER_BACKGROUND) {
    DrawGuarded(ops, LAYER_BACKGROUND);
    // Saved before the scene is drawn, so the cache holds the background alone for later scene
    // redraws.
    if (backgroundCache) ops.CopySurface(LAYER_SURFACE_BACK, LAYER_SURFACE_BACKGROUND_CACHE);
    if (sceneCache) {
      DrawGuarded(ops, LAYER_SCENE);
      ops.CopySurface(LAYER_SURFACE_BACK, LAYER_SURFACE_SCENE_CACHE);
    }
  } else if (level == LAYER_SCENE) {
    if (backgroundCache) ops.CopySurface(LAYER_SURFACE_BACKGROUND_CACHE, LAYER_SURFACE_BACK);
    DrawGuarded(ops, LAYER_SCENE);
    if (sceneCache) ops.CopySurface(LAYER_SURFACE_BACK, LAYER_SURFACE_SCENE_CACHE);
  } else {
    if (sceneCache)
      ops.CopySurface(LAYER_SURFACE_SCENE_CACHE, LAYER_SURFACE_BACK);
    else if (backgroundCache)
      ops.CopySurface(LAYER_SURFACE_BACKGROUND_CACHE, LAYER_SURFACE_BACK);
  }
  // Sprites come after every cache save, so they never end up in a cache.
  if (sprites) DrawGuarded(ops, LAYER_SPRITES);
}
