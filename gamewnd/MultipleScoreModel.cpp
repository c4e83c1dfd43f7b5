/*
 * Decodes an offer into button states and tracks whether it still waits for an answer. Offer sets
 * the pending flag, and Choose or TakeDefault clears it when it answers true, so one offer is
 * answered at most once.
 */
#include "gamewnd/MultipleScoreModel.h"

#include <cstdio>

#include "base/ByteOrder.h"
#include "base/MsgBody.h"
#include "client/GameMsgBuild.h"

namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

MULTIPLE_OFFER DecodeMultipleOffer(uint32_t offer) {
  MULTIPLE_OFFER o;
  o.nHighest = Clamp(int(offer & 0xFF), 0, MULTIPLE_BUTTONS - 1);
  o.nCurrent = Clamp(int((offer >> 8) & 0xFF), 0, MULTIPLE_BUTTONS - 1);
  // The cast through int16_t restores the sign: an upper half of 0xFFFF becomes -1, not 65535.
  o.nBase = int(int16_t(uint16_t(offer >> 16)));
  return o;
}

bool ReadMultipleBody(const uint8_t* body, size_t size, uint32_t* offer, int32_t* seconds) {
  if (!body || size < 12) return false;
  *offer = LoadLE32(body + 4);
  *seconds = int32_t(LoadLE32(body + 8));
  return true;
}

void CMultipleScoreModel::Offer(uint32_t offer, int32_t seconds, int32_t kept) {
  m_offer = DecodeMultipleOffer(offer);
  const int h = m_offer.nHighest, c = m_offer.nCurrent;
  if (m_nChoice < 0 || m_nChoice > h) m_nChoice = h;
  for (int i = 0; i < MULTIPLE_BUTTONS; ++i) {
    char buf[24];
    // Multiplying in 64 bits also serves a negative base. Base 100 gives x100, x200, x400, x800
    // and x1600.
    std::snprintf(buf, sizeof buf, "x%d", int(int64_t(m_offer.nBase) * (int64_t(1) << i)));
    m_aButton[i].label = buf;
    m_aButton[i].bEnabled = i <= h;
    // With highest 1, current 3 and kept 0, buttons 0 and 1 are enabled, 2 and 3 show disabled,
    // and 4 is hidden.
    m_aButton[i].bShown = i <= h || (kept < 10 && i <= c);
  }
  m_nSeconds = Clamp(seconds, 0, 99);
  m_bPending = true;
}

bool CMultipleScoreModel::Tick() {
  if (m_nSeconds > 0) --m_nSeconds;
  return m_nSeconds <= 0;
}

bool CMultipleScoreModel::Choose(int index) {
  // An unarmed choice leaves the offer pending, so TakeDefault can still answer it with the index
  // stored below.
  const bool send = m_bArmed && m_bPending;
  if (send) m_bPending = false;
  m_bArmed = 0;
  m_nChoice = Clamp(index, 0, MULTIPLE_BUTTONS - 1);
  for (MULTIPLE_BUTTON& b : m_aButton) b.bShown = b.bEnabled = false;
  return send;
}

bool CMultipleScoreModel::TakeDefault() {
  if (!m_bPending || m_nChoice < 0) return false;
  m_bPending = false;
  return true;
}

std::vector<uint8_t> CMultipleScoreModel::Message(int ownSeat, int index) {
  return BuildMultiple(uint32_t(ownSeat), uint32_t(index)).Buffer();
}
