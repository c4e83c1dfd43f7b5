// Small builders shared by the table and player model tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/QMMessage.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongObj.h"

// A judge that records what the model tells it.
class SpyJudge : public CMahJongJudge {
 public:
  explicit SpyJudge(int initResult) : CMahJongJudge(0), m_nInitResult(initResult) {}
  int InitFanTable() override { return m_nInitResult; }
  void SetHunTile(uint32_t code, int unused) override {
    (void)unused;
    m_nHunCalls++;
    m_nLastHun = code;
  }
  int m_nInitResult;
  int m_nHunCalls = 0;
  // This start value is no code a test passes, so a call that sends 0 can be told from no call.
  uint32_t m_nLastHun = 0xDEAD;
};

// The table model with a spy judge in place of the real one.
class TestModel : public CMahJongObj {
 public:
  explicit TestModel(int judgeInitResult = 1) : m_nJudgeInitResult(judgeInitResult) {}
  CMahJongJudge* CreateJudge(int modeValue) override {
    (void)modeValue;
    return new SpyJudge(m_nJudgeInitResult);
  }
  // The cast is unchecked. It holds because CreateJudge above makes only SpyJudge objects for this
  // model.
  SpyJudge* Spy() { return static_cast<SpyJudge*>(m_pJudge); }
  int m_nJudgeInitResult;
};

inline MAHJONG_INIT_PARAM MakeInitParam(int players, int tileSet, int half = 2, int rounds = 3) {
  MAHJONG_INIT_PARAM p;
  // Clears the fields not set below, so no test depends on stack contents.
  std::memset(&p, 0, sizeof p);
  p.nGameType = 1;
  p.nPlayerCount = players;
  p.nTileSet = tileSet;
  p.nGrabHalf = half;
  p.nGrabRounds = rounds;
  return p;
}

// A received message: 8-byte header (12 for a reply id) and the words.
inline CQMMessage Msg(uint32_t id, const std::vector<int32_t>& words) {
  // The shift brings bit 31 of the id down to bit 2, where the mask turns it into 4: 0xb015 gives
  // a header of 8, 0x8000b015 one of 12. The four extra bytes stay zero from the vector.
  size_t header = 8 + ((id >> 29) & 4);
  std::vector<uint8_t> m(header + 4 * words.size());
  // The length field counts the words only, not the header: three words give 12.
  uint32_t length = static_cast<uint32_t>(4 * words.size());
  std::memcpy(&m[0], &id, 4);
  std::memcpy(&m[4], &length, 4);
  size_t at = header;
  for (int32_t w : words) {
    std::memcpy(&m[at], &w, 4);
    at += 4;
  }
  return CQMMessage::Copy(m.data(), m.size());
}

const uint32_t GM_SHOW_FLOWER_ID = 0xb015;
const uint32_t GM_DISCARD_ID = 0xb016;
const uint32_t GM_DRAW_TILE_ID = 0xb017;
const uint32_t GM_CHOW_ID = 0xb019;
const uint32_t GM_PUNG_ID = 0xb01a;
const uint32_t GM_KONG_ID = 0xb01b;
const uint32_t GM_HAND_RESULT_ID = 0xb008;

inline std::vector<uint32_t> HandCodes(const CMahJongPlayer* p) {
  std::vector<uint32_t> v;
  for (int i = 0; i < p->m_nHandCount; ++i) v.push_back(p->m_apHand[i]->m_nCode);
  return v;
}

inline std::vector<uint32_t> RiverCodes(const CMahJongPlayer* p) {
  std::vector<uint32_t> v;
  for (int i = 0; i < p->m_nRiverCount; ++i) v.push_back(p->m_apRiver[i]->m_nCode);
  return v;
}

inline std::vector<uint32_t> MeldCodes(const CMahJongPlayer* p, int m) {
  std::vector<uint32_t> v;
  // Stops at the first empty slot, so a three-tile meld gives three codes and tiles behind a hole
  // are left out.
  for (int j = 0; j < 4 && p->m_apMeld[m][j]; ++j) v.push_back(p->m_apMeld[m][j]->m_nCode);
  return v;
}
