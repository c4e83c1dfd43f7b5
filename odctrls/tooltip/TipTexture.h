// The backgrounds of a tip without a device: the 64-band gradient, what each
// effect fills, and the procedural textures (effects 7 to 15) made into an
// 8-bit palette image, with the random numbers from an injected generator.
// No Windows header here.
#pragma once

#include <cstdint>
#include <vector>

#include "odctrls/draw/DibBlock.h"
#include "platform/draw/SurfacePixels.h"

// Random numbers from 0 to 32767.
class ITipRandom {
 public:
  virtual ~ITipRandom() {}
  virtual int Next() = 0;
};

// The sequence of the C runtime's rand(): the same numbers from the same
// seed (1 when never seeded).
class CRuntimeRandom : public ITipRandom {
 public:
  explicit CRuntimeRandom(uint32_t seed = 1) : m_state(seed) {}
  int Next() override {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

struct TIP_BAND {
  PIXEL_RECT rect;
  COLOR_REF colour;
};
// 64 bands from `from` toward `to`, left to right (across) or top to bottom;
// empty bands are left out, the last one is band 63's colour.
void PlanTipGradient(const PIXEL_RECT& r, COLOR_REF from, COLOR_REF to, bool across, std::vector<TIP_BAND>* out);

// What a background without a bitmap fills: a solid colour (begin), bands,
// or the texture at (0, 0).
enum TipFill { TIP_FILL_SOLID, TIP_FILL_BANDS, TIP_FILL_TEXTURE };
TipFill PlanTipBackground(uint32_t effect, const PIXEL_RECT& r, COLOR_REF begin, COLOR_REF mid, COLOR_REF end,
                          std::vector<TIP_BAND>* bands);

// Whether a texture effect can be made at that size: effect 14 needs 6 x 2,
// effect 15 at most 32767 each way, all at least 1 x 1.
bool TipTextureFits(uint32_t effect, int32_t w, int32_t h);
// Makes the texture of an effect (7 to 15) at w x h: the palette ramps end ->
// middle -> begin, tinted toward the tint colour, then the pixels. False (and
// the image reset) for another effect or a size it does not fit.
bool MakeTipTexture(CDibBlock* dib, int32_t w, int32_t h, uint32_t effect, uint32_t granularity, int tintPercent,
                    COLOR_REF tint, COLOR_REF begin, COLOR_REF mid, COLOR_REF end, ITipRandom* random);
