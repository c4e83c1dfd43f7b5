// The award pop-up's arithmetic: the body of an award message, the texts
// an award of each kind shows, the blink timer a seat award starts and
// when a blink stops. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fields of an award message's body.
struct AWARD_BODY {
  int32_t nSeat;   // -1: a general award
  int32_t nValue;
  int32_t nKind;   // 0 fan, 1 tile, 2-4 text, 5-7 two tiles
  uint32_t dwData;
};
// False when the body is too short for its fields.
bool ReadAwardBody(const uint8_t* body, size_t size, AWARD_BODY* out);

// What a general award changes: the first line (text, value), the
// second line (text, value), and for a fan award its index.
struct AWARD_TEXTS {
  bool bFirst, bSecond;  // which line changed
  std::string first, second;
  int nFan;              // fan award: the fan index, else -1
  bool bRemoveTools;     // a tile award drops the panel's tooltips
};
// Strings come from the resource module through `text(id)`: 13000 + fan,
// 13210 + kind, 13211; tile names through `tileName(code)` (long names).
AWARD_TEXTS AwardTexts(const AWARD_BODY& award, std::string (*text)(int id), std::string (*tileName)(uint32_t code));

// The blink timer a seat award starts: 3 for value 0, else 1 for kinds 0
// and 1 and 2 for any other kind.
int AwardBlinkTimer(const AWARD_BODY& award);
// The timer of a selector as StartBlinkTimer takes it (-1, a kind).
int AwardTimerOfSelector(int selector);
// A blink's counter after a tick of its timer: -1 once it passes twice
// (timers 1 and 2) or three times (timer 3) the animation's frame-0
// delay; a delay of 0 stops it at once.
int AwardBlinkStep(int timer, int counter, int frame0Delay);
