// The table frame's portable rules for its effects, dice throws, button
// tips, sound schemes and web pages: the records, cells and choices that
// the Windows frame (MainFrameAnim.cpp, MainFrameTable.cpp) draws and uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/AnimRecord.h"
#include "client/ThemeManifest.h"

class CQMRandom;
struct SETTINGS_RECORD;

// What the frame's render-thread events post to the main thread.
enum : uint32_t {
  // The hand-start effect moved on (wParam 0) or ended (1): the own hand is
  // laid out again; at the end it is sorted and the user may pick tiles.
  FRAME_MSG_HAND_START = 0x0400 + 1012,
};

// ---- the turn clock's digits
// One cell of a strip: where it is taken from and where it goes.
struct FRAME_CELL {
  int32_t srcX, srcY, x, y, w, h;
};
// The remaining seconds (frame count - frame; 99 at most, the strip's two
// digits) as two cells of the digit strip (10 columns, 2 rows of cells the
// size of rcNumber): the tens from row 0 at rcNumber, the ones from row 1
// one digit width to the right.
void TurnClockDigits(uint32_t frameCount, uint32_t frame, const ThemeRect& rcNumber, FRAME_CELL out[2]);
// Cell `index` of a strip of equal cells of the target rectangle's size.
FRAME_CELL StripCell(int index, const ThemeRect& at);

// ---- effect pictures
// The picture frame of an effect at record frame n: max(n - 1, 0).
inline int EffectFrame(uint32_t frame) { return frame > 0 ? int(frame - 1) : 0; }
// The seat effect's picture frame: the effect frame modulo the picture's
// frames; -1 (nothing drawn) for a picture without frames.
int SeatEffectFrame(uint32_t frame, uint32_t pictureFrames);

// The win effect's parameter: picture in bits 16-31, winner 8-15, payer 0-7.
struct WIN_EFFECT_PARAM {
  int picture, winner, payer;
};
inline uint32_t PackWinEffect(int picture, int winner, int payer) {
  return uint32_t(picture) << 16 | (uint32_t(winner) & 0xFF) << 8 | (uint32_t(payer) & 0xFF);
}
inline WIN_EFFECT_PARAM UnpackWinEffect(uint32_t param) {
  return {int(param >> 16), int((param >> 8) & 0xFF), int(param & 0xFF)};
}
// The paying seat's picture beside a win: 8, or 12 with win picture 6.
inline int PaoPicture(int winPicture) { return winPicture == 6 ? 12 : 8; }

// The seat effect (award picture `effect` over the seat's avatar): centred
// across rcAvatar at its top, 200 ms frames, delayValue x repeat frames.
ANIM_RECORD SeatEffectRecord(const ThemeRect& avatar, int pictureWidth, uint32_t delayValue, int repeat, int effect,
                             IAnimationSink* sink);
enum { SEAT_EFFECT_INTERVAL_MS = 200, SEAT_EFFECT_LAYER = 9, CLAIM_LABEL_LAYER = 80 };
// The claim label `label` at the left-top of rcShowCartoon, two frames of ms.
ANIM_RECORD ClaimLabelRecord(const ThemeRect& showCartoon, int label, uint32_t ms, IAnimationSink* sink);

// ---- dice
// The speed series of one throw, drawn from the generator in order: base
// s = 6-10, step g = 4 or 5, x0 = s + Rand(s), x(i+1) = x(i) + Rand(s) + g,
// then the y series the same way.
struct DICE_SPEEDS {
  int x[4], y[4];
};
DICE_SPEEDS MakeDiceSpeeds(CQMRandom& random);
// Where the thrower's dice start: a corner of rcDiscardTile of its screen
// seat (0 left-bottom, 1 left-top, 2 right-top, 3 right-bottom).
ThemePoint DiceStartCorner(const ThemeRect& discardArea, int screenSeat);
// The velocity of die i: (x_i * a_i, y_i * b_i), a = (-1, 1, 1, -1),
// b = (1, -1, -1, 1).
void DiceVelocity(const DICE_SPEEDS& speeds, int die, double* vx, double* vy);

// ---- the skin buttons' tips
// The string of button `index`'s tip (buttons 3-16 except 10), 0 for none.
int ButtonTipStringId(int index, const SETTINGS_RECORD& settings, bool ownAutoPlay);

// ---- sound schemes
// In listen mode the discards (group 2), the claims of group 4 (ids 1, 2,
// 4, 8, 64) and the win calls (group 5, ids 21-25) take the user's chosen
// scheme; every other sound keeps the scheme given.
void MapSoundScheme(const SETTINGS_RECORD& settings, int group, int id, uint32_t* scheme);

// ---- web pages: the address the shell may open (absolute http/https of
// URL characters), or "" when it must not be opened.
std::string SafeWebAddress(const char* address, size_t maxBytes);
