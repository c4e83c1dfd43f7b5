// Sprite-list entries for the client's tests.
#pragma once

#include "client/SpriteList.h"

namespace clienttest {

// Adds and starts a looping entry at (x, y) that tells its owner of every
// frame; its id.
inline uint32_t AddPlaying(CSpriteList& list, uint32_t interval, IAnimationSink* sink = nullptr, int x = 0,
                           int y = 0) {
  ANIM_RECORD r = {};
  r.nX = x;
  r.nY = y;
  r.nInterval = interval;
  r.nFrameCount = 1000000;
  r.nMode = ANIM_MODE_LOOP;
  r.dwEventMask = ANIM_EVENT_FRAME;
  r.pSink = sink;
  const uint32_t id = list.Add(&r);
  list.Restart(id);
  return id;
}

}  // namespace clienttest
