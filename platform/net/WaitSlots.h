// The ten reply-wait slots of the connection.
//
// A blocking SendMsg takes a slot for the reply id it expects, then waits
// (WaitStep) until the slot is marked received. Every completed incoming
// message is offered to the slots before it is dispatched:
//   - slots are scanned in order; each active slot whose expected id equals
//     the message id (full 32 bits, bit 31 included) is marked received;
//   - a slot with keep 1 takes the message (the waiter owns it from then on)
//     and the scan stops: later slots are not marked and the message is not
//     dispatched;
//   - a slot with keep 0 only notes the arrival; the scan goes on, and the
//     message is dispatched as usual unless a later keep-1 slot takes it;
//   - a keep-1 slot that already holds its reply (the waiter has not taken
//     it yet) is passed over, so a second message of that id reaches a
//     later waiter or the handler and the first is not lost.
// An eleventh simultaneous wait finds no slot (Acquire gives -1); the
// connection then gives up (OnClose).
#pragma once

#include <cstdint>

#include "base/MsgHeader.h"
#include "base/QMMessage.h"

struct WAIT_SLOT {
  uint32_t active;      // in use by a waiting SendMsg
  uint32_t expectedId;  // reply id awaited
  CQMMessage* packet;   // the reply, when it is handed to the waiter (keep 1);
                        // it points at the slot's own message holder
  uint32_t received;    // the expected message has arrived
  uint32_t keep;        // 1 = the waiter takes the reply; 0 = only note its arrival
};

const int WAIT_SLOT_COUNT = 10;

// The id a wait expects: replyId, or the request's id with bit 31 when 0.
inline uint32_t ExpectedReplyId(uint32_t requestId, uint32_t replyId) {
  return replyId ? replyId : (requestId | MSG_REPLY_BIT);
}

// Whether sending this id starts the logon exchange, during which every
// other send is refused until its reply arrives.
inline bool IsLogonRequest(uint32_t id) { return id == 0x100 || id == 0x200; }

class CWaitSlots {
 public:
  enum OfferResult { OFFER_DISPATCH, OFFER_TAKEN };

  CWaitSlots();
  ~CWaitSlots();
  CWaitSlots(const CWaitSlots&) = delete;
  CWaitSlots& operator=(const CWaitSlots&) = delete;

  // Takes the first inactive slot for expectedId (a packet left in it is
  // freed). Returns its index, or -1 when all ten are in use.
  int Acquire(uint32_t expectedId, bool keep);
  // Offers a completed message. OFFER_TAKEN: a keep-1 slot now owns it and msg is
  // empty. OFFER_DISPATCH: msg is unchanged and goes to the message handler.
  OfferResult Offer(CQMMessage& msg);
  bool Received(int slot) const;
  // Ends a wait: the slot is freed and its packet (empty for keep 0, or when
  // nothing arrived) handed to the caller.
  CQMMessage Release(int slot);
  // Frees every packet and clears all ten slots (reset of the connection).
  void Clear();
  int ActiveCount() const;
  const WAIT_SLOT& Slot(int slot) const { return m_slots[slot]; }

 private:
  void Empty(int slot);
  WAIT_SLOT m_slots[WAIT_SLOT_COUNT];
  CQMMessage m_packets[WAIT_SLOT_COUNT];
};
