#include "platform/net/WaitSlots.h"

#include <cstdlib>
#include <cstring>

CWaitSlots::CWaitSlots() { std::memset(m_slots, 0, sizeof m_slots); }

CWaitSlots::~CWaitSlots() { Clear(); }

void CWaitSlots::Clear() {
  for (WAIT_SLOT& s : m_slots) {
    std::free(s.packet);
    std::memset(&s, 0, sizeof s);
  }
}

int CWaitSlots::Acquire(uint32_t expectedId, bool keep) {
  for (int i = 0; i < QM_WAIT_SLOT_COUNT; ++i) {
    WAIT_SLOT& s = m_slots[i];
    if (s.active) continue;
    std::free(s.packet);
    s.expectedId = expectedId;
    s.packet = nullptr;
    s.received = 0;
    s.active = 1;
    s.keep = keep ? 1 : 0;
    return i;
  }
  return -1;
}

CWaitSlots::OfferResult CWaitSlots::Offer(QMMsgPtr& msg) {
  if (!msg) return kDispatch;
  const uint32_t id = QMMsgId(msg.get());
  for (WAIT_SLOT& s : m_slots) {
    if (!s.active || s.expectedId != id) continue;
    s.received = 1;
    if (s.keep) {
      std::free(s.packet);
      s.packet = msg.release();
      return kTaken;
    }
  }
  return kDispatch;
}

bool CWaitSlots::Received(int slot) const {
  return slot >= 0 && slot < QM_WAIT_SLOT_COUNT && m_slots[slot].received != 0;
}

QMMsgPtr CWaitSlots::Release(int slot) {
  if (slot < 0 || slot >= QM_WAIT_SLOT_COUNT) return nullptr;
  WAIT_SLOT& s = m_slots[slot];
  QMMsgPtr packet(s.packet);
  std::memset(&s, 0, sizeof s);
  return packet;
}

int CWaitSlots::ActiveCount() const {
  int n = 0;
  for (const WAIT_SLOT& s : m_slots) n += s.active ? 1 : 0;
  return n;
}
