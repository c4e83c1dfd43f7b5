/*
 * Turns frame counters, theme rectangles, settings and generator draws into plain values such as
 * source cells, animation records, velocities and string ids. It draws nothing and keeps nothing
 * between calls; the dice speeds alone also advance the generator passed in. DiceVelocity needs
 * the result of MakeDiceSpeeds, so a throw draws its speeds first.
 */
#include "app/FrameAnim.h"

#include <cstring>

#include "client/GameProtocol.h"
#include "platform/services/QMUtil.h"
#include "platform/ui/HyperText.h"

void TurnClockDigits(uint32_t frameCount, uint32_t frame, const ThemeRect& rcNumber, FRAME_CELL out[2]) {
  // Both counts are unsigned, so they are compared first: a frame past the end would wrap to a
  // huge number and show 99 instead of 0.
  uint32_t r = frameCount > frame ? frameCount - frame : 0;
  if (r > 99) r = 99;
  const int w = rcNumber.Width(), h = rcNumber.Height();
  // With 42 seconds left and a 20 x 30 rcNumber, the tens come from (80, 0) and the ones from (40,
  // 30).
  out[0] = {int32_t(r / 10) * w, 0, rcNumber.left, rcNumber.top, w, h};
  out[1] = {int32_t(r % 10) * w, h, rcNumber.left + w, rcNumber.top, w, h};
}

FRAME_CELL StripCell(int index, const ThemeRect& at) {
  return {index * at.Width(), 0, at.left, at.top, at.Width(), at.Height()};
}

int SeatEffectFrame(uint32_t frame, uint32_t pictureFrames) {
  // Keeps the modulo below from dividing by zero. With 5 picture frames, record frame 6 is back at
  // picture frame 0.
  if (pictureFrames == 0) return -1;
  return int(uint32_t(EffectFrame(frame)) % pictureFrames);
}

ANIM_RECORD SeatEffectRecord(const ThemeRect& avatar, int pictureWidth, uint32_t delayValue, int repeat, int effect,
                             IAnimationSink* sink) {
  ANIM_RECORD r;
  std::memset(&r, 0, sizeof r);
  // A picture wider than the avatar sticks out on both sides: left 100, width 60 and picture 100
  // give 80.
  r.nX = avatar.left + (avatar.Width() - pictureWidth) / 2;
  r.nY = avatar.top;
  r.nLayer = SEAT_EFFECT_LAYER;
  r.nInterval = SEAT_EFFECT_INTERVAL_MS;
  r.nFrameCount = delayValue * uint32_t(repeat > 0 ? repeat : 0);
  r.nMode = ANIM_MODE_ONCE;
  r.nKind = ANIM_KIND_SEAT_EFFECT;
  r.nParam = uint32_t(effect);
  r.pSink = sink;
  return r;
}

ANIM_RECORD ClaimLabelRecord(const ThemeRect& showCartoon, int label, uint32_t ms, IAnimationSink* sink) {
  ANIM_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.nX = showCartoon.left;
  r.nY = showCartoon.top;
  r.nLayer = CLAIM_LABEL_LAYER;
  r.nInterval = ms;
  r.nFrameCount = 2;
  r.nMode = ANIM_MODE_ONCE;
  r.nKind = ANIM_KIND_CLAIM_LABEL;
  r.nParam = uint32_t(label);
  r.dwEventMask = ANIM_EVENT_FRAME | ANIM_EVENT_END;
  r.pSink = sink;
  return r;
}

namespace {
void SpeedSeries(CQMRandom& random, int s, int g, int out[4]) {
  // With s = 6 and g = 4 the first speed is 6 to 11 and each next one 4 to 9 higher, so the series
  // rises.
  out[0] = random.Rand(s) + s;
  for (int i = 1; i < 4; ++i) out[i] = out[i - 1] + random.Rand(s) + g;
}
}  // namespace

DICE_SPEEDS MakeDiceSpeeds(CQMRandom& random) {
  DICE_SPEEDS d;
  const int s = random.Rand(5) + 6;
  const int g = random.Rand(2) + 4;
  SpeedSeries(random, s, g, d.x);
  SpeedSeries(random, s, g, d.y);
  return d;
}

ThemePoint DiceStartCorner(const ThemeRect& r, int screenSeat) {
  switch (screenSeat) {
    case 0: return {r.left, r.bottom};
    case 1: return {r.left, r.top};
    case 2: return {r.right, r.top};
    default: return {r.right, r.bottom};
  }
}

void DiceVelocity(const DICE_SPEEDS& speeds, int die, double* vx, double* vy) {
  static const int a[4] = {-1, 1, 1, -1}, b[4] = {1, -1, -1, 1};
  const int i = die & 3;
  *vx = double(speeds.x[i] * a[i]);
  *vy = double(speeds.y[i] * b[i]);
}

int ButtonTipStringId(int index, const SETTINGS_RECORD& settings, bool ownAutoPlay) {
  if (index < 3 || index > 16 || index == 10) return 0;
  switch (index) {
    case 7: return settings.EnableAnimate ? 13242 : 13252;
    case 8: return settings.Watchable ? 13243 : 13253;
    case 9: return settings.EnableSound ? 13244 : 13254;
    case 14: return ownAutoPlay ? 13255 : 13249;
    // Button 3 gives 13238. The toggles' own ids in this series are their first choice, except
    // button 14, where 13249 means auto-play is off.
    default: return 13235 + index;
  }
}

void MapSoundScheme(const SETTINGS_RECORD& settings, int group, int id, uint32_t* scheme) {
  // A sound that is not chosen leaves *scheme as it was, so the caller sets it beforehand.
  if (!scheme || !settings.ListenMode) return;
  bool chosen = false;
  switch (group) {
    case 2: chosen = true; break;
    case 4: chosen = id == 1 || id == 2 || id == 4 || id == 8 || id == 64; break;
    case 5: chosen = id >= 21 && id <= 25; break;
  }
  if (chosen) *scheme = settings.Language;
}

std::string SafeWebAddress(const char* address, size_t maxBytes) {
  if (!address) return std::string();
  // Reads at most maxBytes, so the field may lack its terminating zero; a maxBytes of 0 also ends
  // in the empty result.
  const size_t n = strnlen(address, maxBytes);
  if (n == maxBytes) return std::string();  // no end within its field
  std::string url;
  return HyperSafeAddress(std::string(address, n), &url) ? url : std::string();
}
