// The three drawing levels of a render layer, how redraw requests combine,
// the pending-request word that any thread writes, and the order in which a
// frame restores, draws and caches the levels. Portable: the DC operations
// sit behind ILayerOps.
#pragma once

#include <atomic>
#include <cstdint>

// From the bottom up; a request names the lowest level that must be drawn
// again, and every level above it is drawn again as well. They are also the
// layer flags: bit 31 keeps a background cache, bit 30 a scene cache, bit 29
// draws the sprite level.
enum : uint32_t {
  LAYER_BACKGROUND = 0x80000000u,
  LAYER_SCENE = 0x40000000u,
  LAYER_SPRITES = 0x20000000u,
  LAYER_FLAG_MASK = 0xF0000000u,
};

// The lower level of two requests: BACKGROUND if either is, else the larger
// as signed values (0 is no request).
uint32_t CombineLevels(uint32_t a, uint32_t b);

// Redraw requests from any thread; the render thread takes them all at once.
class CPendingLevel {
 public:
  CPendingLevel() : m_word(0) {}
  // Combines level into the word; a request is never lost to another
  // thread's request made at the same time.
  void Request(uint32_t level);
  // The combined requests, leaving 0.
  uint32_t Take() { return m_word.exchange(0); }
  uint32_t Peek() const { return m_word.load(); }

 private:
  std::atomic<uint32_t> m_word;
};

// The surfaces of a buffered layer that the levels are copied between.
enum LayerSurface {
  LAYER_SURFACE_BACK,              // the back buffer that the frame is drawn into
  LAYER_SURFACE_BACKGROUND_CACHE,  // with flag bit 31
  LAYER_SURFACE_SCENE_CACHE,       // with flag bit 30
};

class ILayerOps {
 public:
  // Copies the view area from one surface to another.
  virtual void CopySurface(LayerSurface from, LayerSurface to) = 0;
  // Draws one level (LAYER_BACKGROUND, LAYER_SCENE or LAYER_SPRITES) into
  // the back buffer.
  virtual void DrawLevel(uint32_t level) = 0;

 protected:
  ~ILayerOps() {}
};

// One frame from `level` up, for a layer with `flags`: restore the cache
// below the level, draw it, save it into its cache, and go on with the
// levels above. A level whose drawing throws ends that level only (one log
// line). A level value between the named ones counts as the named level
// below it.
void DrawLayerCascade(ILayerOps& ops, uint32_t flags, uint32_t level);
