// The result window's timers as a model stepped by ticks: the automatic
// ready's countdown (timer 1), the start button's delay (2), the fan
// lines' reveal (3), the wait for the outcome sound (4) and the score roll
// (5). The window starts and kills its timers as the model's periods
// say and acts on what a tick answers. Portable.
#pragma once

#include <cstdint>

#include "gamewnd/ResultRecord.h"

enum {
  RESULT_TIMER_COUNTDOWN = 1,
  RESULT_TIMER_START = 2,
  RESULT_TIMER_REVEAL = 3,
  RESULT_TIMER_SOUND = 4,
  RESULT_TIMER_ROLL = 5,
  RESULT_TIMERS = 6,  // ids 1-5
};

// One seat's score roll: the eight target digits of the change's
// magnitude (in units of 10,000 above 99,999 and of 100,000,000 above
// 999,999,999; 64-bit, so that of -2^31 fits) and their counters.
struct RESULT_ROLL {
  int anTarget[8];
  int anCounter[8];
  int nSign;       // -1, 0 or 1
  int nMagnitude;  // 0 units, 1 ten-thousands, 2 hundred-millions
};
void StartScoreRoll(RESULT_ROLL* roll, int32_t change);
// One step; true while the seat still rolls.
bool StepScoreRoll(RESULT_ROLL* roll, int digitLimit);

// What a tick asks of the window.
struct RESULT_TICK {
  bool bRedrawBack;   // draw the back image again before repainting
  bool bReady;        // run the start command (and nothing is redrawn)
  bool bEnableStart;  // enable the start button
  int nScrollTo;      // the hidden scroll bar's new position, or -1
};

class CResultFlow {
 public:
  CResultFlow() { Stop(); }
  // Every timer stopped.
  void Stop();
  // A record shown: win or drawn hand, the sound's delay, the countdown,
  // the start button's policy, the fan line count, the four score changes
  // and the digit limit.
  void Start(bool win, int soundDelayMs, int32_t countdown, const RESULT_START_BUTTON& button, int lineCount,
             const int32_t changes[4], int digitLimit);
  RESULT_TICK Tick(int id);
  // The start command ran: the countdown stops.
  void StopCountdown() { m_anPeriod[RESULT_TIMER_COUNTDOWN] = 0; }

  // Period of timer id in ms; 0 while it is stopped.
  int Period(int id) const { return id > 0 && id < RESULT_TIMERS ? m_anPeriod[id] : 0; }
  int32_t Countdown() const { return m_nCountdown; }
  int Revealed() const { return m_nRevealed; }
  int FirstVisible() const { return m_nFirstVisible; }
  void SetFirstVisible(int line) { m_nFirstVisible = line; }
  bool StartEnabled() const { return m_bStartEnabled; }
  const RESULT_ROLL& Roll(int seat) const { return m_aRoll[seat & 3]; }

 private:
  int m_anPeriod[RESULT_TIMERS];
  int32_t m_nCountdown;
  int m_nLines, m_nRevealed, m_nFirstVisible, m_nRevealTicks;
  bool m_bStartEnabled, m_bLookOn;
  int m_nDigitLimit;
  RESULT_ROLL m_aRoll[4];
};
