/*
 * Decodes an award message and derives what is shown for it. ReadAwardBody fills the AWARD_BODY
 * that AwardTexts turns into lines, using the caller's lookup functions, and AwardBlinkTimer into
 * a timer number. AwardBlinkStep takes that number on each tick, while the caller keeps the
 * counter.
 */
#include "gamewnd/AwardModel.h"

#include <cstdio>

#include "base/ByteOrder.h"

bool ReadAwardBody(const uint8_t* body, size_t size, AWARD_BODY* out) {
  // Bytes 4 to 7 are not read, so four fields need 20 bytes.
  if (!body || size < 20) return false;
  out->nSeat = int32_t(LoadLE32(body));
  out->nValue = int32_t(LoadLE32(body + 8));
  out->nKind = int32_t(LoadLE32(body + 12));
  out->dwData = LoadLE32(body + 16);
  return true;
}

namespace {
std::string Format(const std::string& fmt, const char* a, const char* b) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt.c_str(), a, b);
  return buf;
}
}  // namespace

AWARD_TEXTS AwardTexts(const AWARD_BODY& a, std::string (*text)(int id), std::string (*tileName)(uint32_t code)) {
  AWARD_TEXTS t;
  t.bFirst = t.bSecond = false;
  t.nFan = -1;
  t.bRemoveTools = false;
  if (a.nKind == 0) {
    if (a.dwData < 128) {
      t.nFan = int(a.dwData);
      t.first = text(13000 + t.nFan);
    }
    // Set even for 128 and above, where the text stays empty and nFan stays -1.
    t.bFirst = true;
  } else if (a.nKind == 1) {
    t.first = tileName(a.dwData);
    t.bFirst = true;
    t.bRemoveTools = true;
  } else if (a.nKind >= 2 && a.nKind <= 4) {
    char buf[512];
    std::snprintf(buf, sizeof buf, text(13211).c_str(), text(13210 + a.nKind).c_str(), int(a.dwData));
    t.second = buf;
    t.bSecond = true;
  } else if (a.nKind >= 5 && a.nKind <= 7) {
    t.second = Format(text(13210 + a.nKind), tileName(a.dwData >> 16).c_str(), tileName(a.dwData & 0xFFFF).c_str());
    t.bSecond = true;
  }
  return t;
}

int AwardTimerOfSelector(int selector) {
  if (selector == -1) return 3;
  return selector == 0 || selector == 1 ? 1 : 2;
}

int AwardBlinkTimer(const AWARD_BODY& a) { return AwardTimerOfSelector(a.nValue ? a.nKind : -1); }

int AwardBlinkStep(int timer, int counter, int frame0Delay) {
  if (counter < 0) return -1;
  const int times = timer == 3 ? 3 : 2;
  if (frame0Delay <= 0) return -1;
  ++counter;
  // With timer 3 and a delay of 10, counter 29 becomes 30 and 30 ends the blink.
  return counter > times * frame0Delay ? -1 : counter;
}
