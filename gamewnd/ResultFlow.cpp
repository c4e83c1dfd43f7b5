/*
 * Runs the result display as a chain of timer periods. A win first waits for the sound timer,
 * whose tick starts the reveal and the score roll; the end of the reveal starts the countdown. A
 * drawn hand starts roll and countdown at once. A tick whose period is already 0 changes nothing,
 * so a timer message that arrives late does no harm.
 */
#include "gamewnd/ResultFlow.h"

#include <cstring>

void StartScoreRoll(RESULT_ROLL* roll, int32_t change) {
  std::memset(roll, 0, sizeof *roll);
  int64_t m = change < 0 ? -int64_t(change) : int64_t(change);
  roll->nSign = change < 0 ? -1 : change > 0 ? 1 : 0;
  // 1,234,567 becomes 123 with magnitude 1, the rest being dropped; 99,999 stays whole. The result
  // always fits the eight digits.
  if (m > 999999999) {
    m /= 100000000;
    roll->nMagnitude = 2;
  } else if (m > 99999) {
    m /= 10000;
    roll->nMagnitude = 1;
  }
  for (int i = 7; i >= 0; --i, m /= 10) roll->anTarget[i] = int(m % 10);
}

bool StepScoreRoll(RESULT_ROLL* roll, int digitLimit) {
  bool rolling = false;
  for (int i = 0; i < 8; ++i) {
    const int target = roll->anTarget[i];
    int& c = roll->anCounter[i];
    if (target < 1) continue;
    if (c == 0) {
      c = 10;
      rolling = true;
    } else if (c >= 10 && c - 10 < target) {
      const int grown = c + 1;
      c = grown >= digitLimit ? target : grown;
      rolling = true;
    } else {
      c = target;
    }
  }
  return rolling;
}

void CResultFlow::Stop() {
  std::memset(m_anPeriod, 0, sizeof m_anPeriod);
  m_nCountdown = 0;
  m_nLines = m_nRevealed = m_nFirstVisible = m_nRevealTicks = 0;
  m_bStartEnabled = false;
  m_bLookOn = false;
  m_nDigitLimit = 18;
  std::memset(m_aRoll, 0, sizeof m_aRoll);
}

void CResultFlow::Start(bool win, int soundDelayMs, int32_t countdown, const RESULT_START_BUTTON& button, int lineCount,
                        const int32_t changes[4], int digitLimit) {
  Stop();
  m_nCountdown = countdown;
  m_nDigitLimit = digitLimit;
  for (int s = 0; s < 4; ++s) StartScoreRoll(&m_aRoll[s], changes[s]);
  if (win) {
    // A period of 0 means stopped, so a win without a delay still needs 1 ms, or the reveal and
    // the roll would never start.
    m_anPeriod[RESULT_TIMER_SOUND] = soundDelayMs > 0 ? soundDelayMs : 1;
  } else {
    m_anPeriod[RESULT_TIMER_ROLL] = 100;
    if (countdown > 0) m_anPeriod[RESULT_TIMER_COUNTDOWN] = 1000;
  }
  m_bStartEnabled = button.bEnabled;
  // A disabled button without a delay stays disabled for this record; with a delay it is only
  // enabled later.
  m_bLookOn = !button.bEnabled && button.nDelayMs <= 0;
  if (button.nDelayMs > 0) m_anPeriod[RESULT_TIMER_START] = button.nDelayMs;
  m_nLines = win && lineCount > 0 ? lineCount : 0;
}

RESULT_TICK CResultFlow::Tick(int id) {
  RESULT_TICK t = {false, false, false, -1};
  switch (id) {
    case RESULT_TIMER_COUNTDOWN:
      if (!m_anPeriod[id]) break;
      if (--m_nCountdown <= 0) {
        m_anPeriod[id] = 0;
        t.bReady = true;
        return t;
      }
      t.bRedrawBack = true;
      break;
    case RESULT_TIMER_START:
      if (!m_anPeriod[id]) break;
      m_anPeriod[id] = 0;
      if (!m_bLookOn) {
        m_bStartEnabled = true;
        t.bEnableStart = true;
      }
      break;
    case RESULT_TIMER_REVEAL:
      if (!m_anPeriod[id]) break;
      // At 200 ms a tick, a line appears every two seconds. With no lines the first tick already
      // ends the reveal and lets the countdown start.
      if (++m_nRevealTicks % 10 == 0 && m_nRevealed < m_nLines) ++m_nRevealed;
      if (m_nRevealed >= m_nLines) {
        m_anPeriod[id] = 0;
        if (m_nCountdown > 0) m_anPeriod[RESULT_TIMER_COUNTDOWN] = 1000;
      } else if (m_nRevealed - m_nFirstVisible >= 6) {
        m_nFirstVisible = m_nRevealed - 5;
        t.nScrollTo = m_nFirstVisible;
      }
      t.bRedrawBack = true;
      break;
    case RESULT_TIMER_SOUND:
      if (!m_anPeriod[id]) break;
      m_anPeriod[id] = 0;
      m_anPeriod[RESULT_TIMER_REVEAL] = 200;
      m_anPeriod[RESULT_TIMER_ROLL] = 100;
      break;
    case RESULT_TIMER_ROLL: {
      if (!m_anPeriod[id]) break;
      bool rolling = false;
      // The step stands left of the || so that it runs for every seat; the other way round, one
      // rolling seat would hold up those after it.
      for (RESULT_ROLL& r : m_aRoll) rolling = StepScoreRoll(&r, m_nDigitLimit) || rolling;
      if (!rolling) m_anPeriod[id] = 0;
      t.bRedrawBack = true;
      break;
    }
    default:
      break;
  }
  return t;
}
