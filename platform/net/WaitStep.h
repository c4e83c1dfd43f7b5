// One step of every blocking wait of the connection (reply waits, exact
// reads), with the clock, the question box, the message pump and the sleep
// behind an interface so that the decision runs anywhere.
//
// The connection class implements IWaitHooks with GetTickCount, its
// "keep waiting?" box (resource string 29910, MB_YESNO | MB_ICONQUESTION),
// QMPumpMessage and Sleep, and calls WaitStep in its wait loops:
//
//   uint32_t start = hooks.Now();
//   while (!slots.Received(slot))
//     if (!WaitStep(m_wait, &start, true, hooks)) { ...give up... }
#pragma once

#include <cstdint>

const int WAIT_IDYES = 6;
const unsigned WAIT_MB_YESNO_QUESTION = 0x24;  // MB_YESNO | MB_ICONQUESTION

struct IWaitHooks {
  virtual ~IWaitHooks() {}
  // Milliseconds of a wrapping 32-bit tick counter.
  virtual uint32_t Now() = 0;
  // Shows the question by resource string id and returns the button pressed.
  virtual int Ask(unsigned stringId, unsigned flags) = 0;
  // One step of the message pump. Returns false when it took the quit
  // message (it has posted it again); the wait then gives up.
  virtual bool Pump() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
};

// The connection's fields that a wait reads and sets.
struct WAIT_STATE {
  uint32_t timeoutSeconds = 30;
  bool messagesOn = true;  // failures and questions raise boxes
  bool declined = false;   // the user answered "no" to keep waiting
  int lastError = 0;
};

// Returns 1 to go on waiting, 0 to give up (lastError is then 10060). Every
// timeoutSeconds the user is asked whether to keep waiting (with messages
// off the wait gives up silently); "yes" restarts the period at *start.
int WaitStep(WAIT_STATE& state, uint32_t* start, bool pump, IWaitHooks& hooks);
