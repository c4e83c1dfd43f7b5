/*
 * Keeps the state and arithmetic of the prop windows without calling any window. A press changes
 * the counts, and Again and Done answer with a PROP_DRAW_ACTION that the caller carries out.
 * UseMessage reads values that the last allowed Again clears, so the message has to be built
 * before that call.
 */
#include "gamewnd/props/PropWndModel.h"

#include "client/GameMsgBuild.h"
#include "client/GameProtocol.h"

bool CPropCountdown::Tick() {
  if (m_nSeconds < 0) return false;
  // From 2, the first tick leaves 1 and answers false; the second reaches 0, stores -1 and answers
  // true. A start at 0 runs out on the first tick.
  if (--m_nSeconds >= 1) return false;
  m_nSeconds = -1;
  return true;
}

// ---- confirmation

void CPropConfirmModel::Show(int seconds, int tileCount) {
  m_nTiles = tileCount < 0 ? 0 : (tileCount > MAX_TILES ? MAX_TILES : tileCount);
  m_time.Start(seconds);
}

int CPropConfirmModel::Add(uint32_t code) {
  for (int i = 0; i < m_nTiles; ++i) {
    if (m_anSlot[i] != 0) continue;
    m_anSlot[i] = code + 1;
    ++m_nSelected;
    return i;
  }
  return -1;
}

int CPropConfirmModel::Remove(uint32_t code) {
  // Every slot is searched, not just the first m_nTiles, so a tile beyond a lowered count is still
  // found.
  for (int i = 0; i < MAX_TILES; ++i) {
    if (m_anSlot[i] == 0 || m_anSlot[i] - 1 != code) continue;
    m_anSlot[i] = 0;
    if (m_nSelected > 0) --m_nSelected;
    return i;
  }
  return -1;
}

int CPropConfirmModel::Clear(uint32_t codes[MAX_TILES]) {
  int n = 0;
  for (uint32_t& slot : m_anSlot) {
    if (slot != 0) codes[n++] = slot - 1;
    slot = 0;
  }
  m_nSelected = 0;
  return n;
}

// ---- draw again

void CPropDrawModel::Show(int seconds, uint32_t value, uint32_t param1, uint32_t param2, int allowed) {
  m_nValue = value;
  m_nParam1 = param1;
  m_nParam2 = param2;
  m_nAllowed = allowed;
  m_nMade = 0;
  m_time.Start(seconds);
}

void CPropDrawModel::Reset() {
  m_nValue = m_nParam1 = m_nParam2 = 0;
  m_nAllowed = m_nMade = 0;
  m_nFinishFlag = 1;
  m_time.Stop();
}

PROP_DRAW_ACTION CPropDrawModel::Again() {
  PROP_DRAW_ACTION a;
  if (m_nMade >= m_nAllowed) return a;
  ++m_nMade;
  a.bSend = true;
  if (m_nMade >= m_nAllowed) {
    a.bHide = a.bFinish = true;
    // The flag is copied before Reset puts it back to 1.
    a.nFlag = m_nFinishFlag;
    Reset();
  }
  return a;
}

PROP_DRAW_ACTION CPropDrawModel::Done() {
  PROP_DRAW_ACTION a;
  a.bHide = true;
  if (m_nMade >= 1) {
    a.bFinish = true;
    a.nFlag = m_nFinishFlag;
  } else {
    a.bEnd = true;
  }
  Reset();
  return a;
}

CMsgWriter CPropDrawModel::UseMessage(int chair, const char* userName, const char* userText2) const {
  // The second modulo brings negative chairs into 0-3: -1 gives 3, and 5 gives 1.
  const uint8_t seat = static_cast<uint8_t>(((chair % 4) + 4) % 4);
  const uint64_t value = (static_cast<uint64_t>(m_nParam2) << 32) | m_nParam1;
  return BuildPropUse(MakePropHead(m_nValue, value, seat, seat, userName, userText2, 0), nullptr, 0);
}

// ---- information

void CPropFindModel::SetInfo(uint32_t tile, const int32_t counts[4], int32_t fifth) {
  m_nTile = tile + 1;
  for (int i = 0; i < 4; ++i) m_anCount[i] = counts[i];
  m_nFifth = fifth;
}

int CPropFindModel::Labels(int ownSeat, const int screenSeat[4], PROP_FIND_LABEL out[5]) const {
  int n = 0;
  for (int seat = 0; seat < 4; ++seat) {
    // An ownSeat outside 0-3 skips nobody; that is when out can need all five places.
    if (seat == ownSeat) continue;
    const int at = screenSeat[seat];
    if (at < 0 || at > 3) continue;
    out[n++] = PROP_FIND_LABEL{at, m_anCount[seat]};
  }
  out[n++] = PROP_FIND_LABEL{3, m_nFifth};
  return n;
}
