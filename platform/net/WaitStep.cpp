/*
 * Decides one round of a wait: it checks the time first, then pumps messages or sleeps briefly, so
 * the caller can test its condition again.
 */
#include "platform/net/WaitStep.h"

#include "platform/net/NetErrors.h"

int WaitStep(WAIT_STATE& state, uint32_t* start, bool pump, IWaitHooks& hooks) {
  const uint32_t now = hooks.Now();
  const uint32_t elapsed = (now - *start) / 1000;  // unsigned: a wrapped counter still counts up
  // Whole seconds are compared: with a 30-second limit, 29999 ms counts as 29 and goes on.
  if (elapsed >= state.timeoutSeconds) {
    if (!state.messagesOn) {
      state.lastError = NET_WSAETIMEDOUT;
      return 0;
    }
    if (hooks.Ask(IDS_NET_KEEP_WAITING, WAIT_MB_YESNO_QUESTION) == WAIT_IDYES) {
      *start = now;
    } else {
      state.declined = true;
      state.lastError = NET_WSAETIMEDOUT;
      return 0;
    }
  }
  if (pump) {
    if (!hooks.Pump()) {
      state.lastError = NET_WSAETIMEDOUT;
      return 0;
    }
  } else {
    hooks.Sleep(10);
  }
  return 1;
}
