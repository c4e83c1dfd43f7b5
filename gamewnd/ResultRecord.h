// The hand-result record the result window shows: the first 1620 bytes of
// the hand-result message, header included, with the checks that keep a
// hostile record from indexing outside its arrays, the outcome sound and
// the start button's policy. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mahjong/MahJongFan.h"

#pragma pack(push, 1)
struct RESULT_RECORD {
  uint32_t dwMsgId;          // the message header
  uint32_t dwMsgLength;
  int32_t nNoWinner;         // nonzero: a drawn hand
  int32_t nWinner;           // absolute seat
  int32_t nDiscarder;        // the winner's seat again for a self-drawn win
  uint32_t dwWinTile;
  int32_t anScore[4];        // score change of seats 0-3
  uint8_t abReserved1[352];
  int32_t nCountdown;        // seconds before the automatic ready (0 or less: none)
  uint8_t abReserved2[32];
  int32_t nStartDelay;       // seconds before the start button is enabled
  FAN_RESULT fan;            // the winner's hand
  uint8_t abReserved3[28];
};
#pragma pack(pop)
static_assert(sizeof(RESULT_RECORD) == 1620, "RESULT_RECORD is 1620 bytes");
static_assert(offsetof(RESULT_RECORD, nCountdown) == 392, "countdown at 392");
static_assert(offsetof(RESULT_RECORD, nStartDelay) == 428, "start delay at 428");
static_assert(offsetof(RESULT_RECORD, fan) == 432, "fan result at 432");

const size_t RESULT_RECORD_SIZE = sizeof(RESULT_RECORD);

// Copies the record from a whole message (header first); false, with one
// log line, when the message is shorter than the record.
bool ReadResultRecord(const uint8_t* msg, size_t size, RESULT_RECORD* out);

// A seat of the record, or -1 when it is no seat 0-3.
inline int ResultSeat(int32_t seat) { return seat >= 0 && seat <= 3 ? seat : -1; }
inline bool ResultHasWinner(const RESULT_RECORD& r) { return r.nNoWinner == 0 && ResultSeat(r.nWinner) >= 0; }
inline bool ResultSelfDrawn(const RESULT_RECORD& r) { return (r.fan.nFlags & 0x10) != 0; }

// The end-of-hand sound of group 6 for the own seat: 34 no winner, 35 own
// self-drawn win, 32 own win on a discard, 40 own discard won on, 33
// another's self-drawn win, 36 another's win on a discard.
int ResultSoundId(const RESULT_RECORD& r, int ownSeat);
// The delay before the reveal starts: 4000 ms after a played sound.
inline int ResultSoundDelayMs(bool played) { return played ? 4000 : 1000; }

// The start button after Show: disabled for good (look-on), enabled now,
// or disabled for a number of milliseconds.
struct RESULT_START_BUTTON {
  bool bEnabled;
  int nDelayMs;  // > 0: enable after this long
};
// Delay value 5 with an own score change of 0 enables at once; a delay at
// or below 0 enables at once; at most an hour.
RESULT_START_BUTTON ResultStartButton(bool lookOn, int32_t delaySeconds, int32_t ownChange);
