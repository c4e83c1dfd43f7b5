// How redraw requests combine, the pending word under several threads, and
// the order in which a frame restores, draws and caches its levels.
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/RenderLevels.h"

namespace {

// A redraw from a lower level also redraws what lies above it, so two requests can merge into one.
// Each pair is checked in both orders where that matters, and 0 stands for no request: {0, P} and
// {P, 0} both give P.
TEST(RenderLevels, RequestsCombineIntoTheLowerLevel) {
  const uint32_t B = LAYER_BACKGROUND, S = LAYER_SCENE, P = LAYER_SPRITES;
  struct Case {
    uint32_t a, b, combined;
  } cases[] = {
      {0, 0, 0}, {0, P, P}, {P, 0, P}, {P, S, S}, {S, P, S}, {S, S, S}, {B, 0, B}, {0, B, B},
      {B, S, B}, {P, B, B}, {B, B, B},
      // between the named levels: the larger as signed values, background only by itself
      {0x30000000u, S, S}, {0x7FFFFFFFu, S, 0x7FFFFFFFu}, {0xC0000000u, S, S},
  };
  // The last row separates signed from unsigned comparison: 0xC0000000 is negative as a signed
  // value, so S wins, though it would lose as unsigned.
  for (const Case& c : cases)
    EXPECT_EQ(c.combined, CombineLevels(c.a, c.b)) << std::hex << c.a << " + " << c.b;
}

TEST(RenderLevels, ThePendingWordIsTakenWholeAndLeftEmpty) {
  CPendingLevel pending;
  EXPECT_EQ(0u, pending.Take());
  pending.Request(LAYER_SPRITES);
  pending.Request(LAYER_SCENE);
  // A weaker request after a stronger one must not weaken it, so the word still holds the scene
  // level. Peek leaves it in place, while Take hands it out and leaves 0.
  pending.Request(LAYER_SPRITES);
  EXPECT_EQ(LAYER_SCENE, pending.Peek());
  EXPECT_EQ(LAYER_SCENE, pending.Take());
  EXPECT_EQ(0u, pending.Peek());
}

// Many threads request the upper levels while one asks once for the
// background: the background request is never overwritten.
TEST(RenderLevels, NoRequestIsLostToAnotherThread) {
  for (int round = 0; round < 100; ++round) {
    CPendingLevel pending;
    // Holds the threads in a spin until all four exist, so that their requests overlap instead of
    // running one thread after another.
    std::atomic<bool> go(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        while (!go) {
        }
        for (int i = 0; i < 2000; ++i) {
          // Adding t to i puts neighbouring threads on opposite levels at the same step, so the
          // word is contested with differing values.
          pending.Request((i + t) % 2 ? LAYER_SCENE : LAYER_SPRITES);
          // Asked midway, with 999 more rounds of this thread's own requests to follow, any of
          // which could overwrite it if combining were not atomic.
          if (t == 0 && i == 1000) pending.Request(LAYER_BACKGROUND);
        }
      });
    go = true;
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(LAYER_BACKGROUND, pending.Take()) << "round " << round;
  }
}

// While a taker empties the word, every request shows up in some take.
TEST(RenderLevels, RequestsMadeWhileTheWordIsTakenAllArrive) {
  CPendingLevel pending;
  std::atomic<bool> done(false);
  std::atomic<int> backgroundsTaken(0);
  std::atomic<int> backgroundsAsked(0);
  std::thread taker([&] {
    while (!done) {
      // A scene request that merges with a background one still comes out as background, so the
      // count misses no merged request.
      if (pending.Take() == LAYER_BACKGROUND) ++backgroundsTaken;
    }
  });
  std::vector<std::thread> askers;
  for (int t = 0; t < 3; ++t)
    askers.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        if (t == 0) {
          // ask, then wait until a take has seen it
          const int before = backgroundsTaken;
          // The count is read before asking; read afterwards, it could already include this
          // request and the wait would never end. Waiting for each take also keeps two background
          // requests from merging, so 300 asks need at least 300 takes.
          pending.Request(LAYER_BACKGROUND);
          ++backgroundsAsked;
          while (backgroundsTaken == before) std::this_thread::yield();
        } else {
          pending.Request(LAYER_SCENE);
        }
      }
    });
  for (std::thread& t : askers) t.join();
  // Set only after the askers have joined, because the first of them depends on the taker to
  // finish its waits.
  done = true;
  taker.join();
  EXPECT_EQ(300, backgroundsAsked.load());
  EXPECT_GE(backgroundsTaken.load(), 300);
}

class CRecordingOps : public ILayerOps {
 public:
  void CopySurface(LayerSurface from, LayerSurface to) override {
    // Indexed by the LayerSurface value, so the order here must match that enumeration.
    static const char* names[] = {"back", "bg", "scene"};
    Add(std::string("copy ") + names[from] + ">" + names[to]);
  }
  void DrawLevel(uint32_t level) override {
    Add(level == LAYER_BACKGROUND ? "draw bg" : level == LAYER_SCENE ? "draw scene" : "draw sprites");
    // The draw is recorded before the throw, so a failing level still appears in the text. The
    // default 0 equals none of the named levels.
    if (level == throwAt) throw std::runtime_error("owner failed");
  }
  void Add(const std::string& s) { ops += (ops.empty() ? "" : ", ") + s; }
  std::string ops;
  uint32_t throwAt = 0;
};

TEST(RenderLevels, TheCascadeRestoresDrawsAndSavesByFlagsAndLevel) {
  const uint32_t ALL = LAYER_BACKGROUND | LAYER_SCENE | LAYER_SPRITES;
  const uint32_t NO_SCENE_CACHE = LAYER_BACKGROUND | LAYER_SPRITES;
  const uint32_t NO_SPRITES = LAYER_BACKGROUND | LAYER_SCENE;
  // The flags decide which caches exist. Without the scene cache, a scene frame draws the scene
  // but does not save it, and a sprite frame restores from the background instead. With the sprite
  // flag alone, nothing is copied at all.
  struct Case {
    uint32_t flags, level;
    const char* ops;
  } cases[] = {
      {ALL, LAYER_BACKGROUND, "draw bg, copy back>bg, draw scene, copy back>scene, draw sprites"},
      {ALL, LAYER_SCENE, "copy bg>back, draw scene, copy back>scene, draw sprites"},
      {ALL, LAYER_SPRITES, "copy scene>back, draw sprites"},
      {NO_SCENE_CACHE, LAYER_BACKGROUND, "draw bg, copy back>bg, draw sprites"},
      {NO_SCENE_CACHE, LAYER_SCENE, "copy bg>back, draw scene, draw sprites"},
      {NO_SCENE_CACHE, LAYER_SPRITES, "copy bg>back, draw sprites"},
      {NO_SPRITES, LAYER_BACKGROUND, "draw bg, copy back>bg, draw scene, copy back>scene"},
      {NO_SPRITES, LAYER_SCENE, "copy bg>back, draw scene, copy back>scene"},
      {NO_SPRITES, LAYER_SPRITES, "copy scene>back"},
      {LAYER_SPRITES, LAYER_BACKGROUND, "draw bg, draw sprites"},
      {LAYER_SPRITES, LAYER_SPRITES, "draw sprites"},
      {0, LAYER_SCENE, "draw scene"},
      // values between the named levels count as the level below them
      {ALL, 0x7FFFFFFFu, "copy bg>back, draw scene, copy back>scene, draw sprites"},
      {ALL, 0xC0000000u, "draw bg, copy back>bg, draw scene, copy back>scene, draw sprites"},
      {ALL, 0, "copy scene>back, draw sprites"},
  };
  for (const Case& c : cases) {
    CRecordingOps ops;
    DrawLayerCascade(ops, c.flags, c.level);
    EXPECT_EQ(c.ops, ops.ops) << "flags " << std::hex << c.flags << " level " << c.level;
  }
}

TEST(RenderLevels, ALevelThatThrowsEndsOnlyItself) {
  CRecordingOps ops;
  ops.throwAt = LAYER_SCENE;
  DrawLayerCascade(ops, LAYER_BACKGROUND | LAYER_SCENE | LAYER_SPRITES, LAYER_BACKGROUND);
  // The text is the same as for a frame without failure: the exception stays inside the cascade,
  // and both the scene's save and the sprites still follow.
  EXPECT_EQ("draw bg, copy back>bg, draw scene, copy back>scene, draw sprites", ops.ops);
}

}  // namespace
