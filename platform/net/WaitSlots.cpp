#include "platform/net/WaitSlots.h"

#include <cstring>
#include <utility>

CWaitSlots::CWaitSlots() { std::memset(m_slots, 0, sizeof m_slots); }

CWaitSlots::~CWaitSlots() { Clear(); }

void CWaitSlots::Empty(int slot) {
  m_packets[slot] = CQMMessage();
  std::memset(&m_slots[slot], 0, sizeof m_slots[slot]);
}

void CWaitSlots::Clear() {
  for (int i = 0; i < WAIT_SLOT_COUNT; ++i) Empty(i);
}

int CWaitSlots::Acquire(uint32_t expectedId, bool keep) {
  for (int i = 0; i < WAIT_SLOT_COUNT; ++i) {
    WAIT_SLOT& s = m_slots[i];
    if (s.active) continue;
    m_packets[i] = CQMMessage();
    s.expectedId = expectedId;
    s.packet = nullptr;
    s.received = 0;
    s.active = 1;
    s.keep = keep ? 1 : 0;
    return i;
  }
  return -1;
}

CWaitSlots::OfferResult CWaitSlots::Offer(CQMMessage& msg) {
  if (!msg) return OFFER_DISPATCH;
  const uint32_t id = msg.Id();
  for (int i = 0; i < WAIT_SLOT_COUNT; ++i) {
    WAIT_SLOT& s = m_slots[i];
    if (!s.active || s.expectedId != id) continue;
    // A keep-1 slot holds the first reply until its waiter takes it; a
    // second message of the same id goes on to a later slot or the handler
    // instead of replacing (and losing) the first.
    if (s.keep && s.packet) continue;
    s.received = 1;
    if (s.keep) {
      m_packets[i] = std::move(msg);
      s.packet = &m_packets[i];
      return OFFER_TAKEN;
    }
  }
  return OFFER_DISPATCH;
}

bool CWaitSlots::Received(int slot) const {
  return slot >= 0 && slot < WAIT_SLOT_COUNT && m_slots[slot].received != 0;
}

CQMMessage CWaitSlots::Release(int slot) {
  if (slot < 0 || slot >= WAIT_SLOT_COUNT) return CQMMessage();
  CQMMessage packet = std::move(m_packets[slot]);
  Empty(slot);
  return packet;
}

int CWaitSlots::ActiveCount() const {
  int n = 0;
  for (const WAIT_SLOT& s : m_slots) n += s.active ? 1 : 0;
  return n;
}
