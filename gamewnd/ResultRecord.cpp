/*
 * Checks and copies the hand-result message, then derives from the record which sound plays and
 * when the start button is enabled.
 */
#include "gamewnd/ResultRecord.h"

#include <cstring>

#include "base/LogFile.h"

bool ReadResultRecord(const uint8_t* msg, size_t size, RESULT_RECORD* out) {
  if (!msg || size < RESULT_RECORD_SIZE) {
    g_LogFile.Log("【CResultWnd::Show】hand result of %u bytes is shorter than its %u-byte record",
                  (unsigned)size, (unsigned)RESULT_RECORD_SIZE);
    return false;
  }
  std::memcpy(out, msg, RESULT_RECORD_SIZE);
  return true;
}

int ResultSoundId(const RESULT_RECORD& r, int ownSeat) {
  if (r.nNoWinner) return 34;
  // A bad seat becomes -1, so the tests for 0 or more keep two bad seats from passing as a
  // self-drawn win.
  const int w = ResultSeat(r.nWinner), d = ResultSeat(r.nDiscarder);
  if (w >= 0 && ownSeat == w) return w == d ? 35 : 32;
  if (d >= 0 && ownSeat == d) return 40;
  return w >= 0 && w == d ? 33 : 36;
}

RESULT_START_BUTTON ResultStartButton(bool lookOn, int32_t delaySeconds, int32_t ownChange) {
  if (lookOn) return {false, 0};
  if (delaySeconds != 0 && (ownChange != 0 || delaySeconds != 5)) {
    if (delaySeconds < 0) return {true, 0};
    // Capped before multiplying, so the product stays within int: 3600 gives 3,600,000 ms.
    const int32_t capped = delaySeconds > 3600 ? 3600 : delaySeconds;
    return {false, capped * 1000};
  }
  return {true, 0};
}
