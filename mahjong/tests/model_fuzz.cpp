// The table model's appliers under any sequence of notices a server could
// send: a table and a deal chosen by the input's first bytes, then notices
// (draw, discard, flower, chow, pung, kong) whose words come from the input,
// mostly codes that make the move possible. After every notice each tile
// object lies in exactly one place, every list is within its bounds, and no
// kind shows more than the four tiles a table holds.
#include <cstring>
#include <set>
#include <vector>

#include "mahjong/MahJongObj.h"
#include "mahjong/tests/model_helpers.h"
#include "tests/support/fuzz_input.h"

namespace {

class FuzzTable {
 public:
  FuzzTable(CFuzzInput* in) : m_in(*in) {}

  bool Deal() {
    m_nPlayers = m_in.Range(2, 4);
    MAHJONG_INIT_PARAM p = MakeInitParam(m_nPlayers, (m_in.Byte() & 1) ? 0x7F : 0x1F);
    if (!m_model.InitInstance(&p)) return false;
    m_model.Reset();
    for (int s = 0; s < m_nPlayers; ++s) {
      m_model.m_apPlayer[s]->m_nWallLength = 72 / m_nPlayers;
      m_model.m_apPlayer[s]->m_bHandKnown = s == 0 || (m_in.Byte() & 3) == 0;
    }
    m_model.FillWall();
    m_model.m_nBanker = m_in.Range(0, m_nPlayers - 1);
    m_model.SetWind(m_in.Range(0, 3));
    m_model.BreakWall(m_in.Range(0, m_nPlayers - 1), m_in.Range(2, 12));
    m_model.m_nHunTile = (m_in.Byte() & 3) == 0 ? AnyCode() : 0;
    for (int s = 0; s < m_nPlayers; ++s) {
      for (int i = 0; i < 13; ++i) {
        CMahJongTile* t = m_model.TakeWallTile(1, 0);
        FUZZ_CHECK(t != nullptr);
        if (m_model.m_apPlayer[s]->m_bHandKnown) m_model.SetDealtCode(t, AnyCode());
        FUZZ_CHECK(m_model.m_apPlayer[s]->AddHandTile(t) == 1);
      }
    }
    return true;
  }

  // A real tile code, or anything at all now and then.
  uint32_t AnyCode() {
    const uint8_t b = m_in.Byte();
    if (b == 0xFF) return m_in.Word();
    const int suit = b % 7;
    const int rank = (b / 7) % SuitRankCount(suit);
    return static_cast<uint32_t>(suit << 8 | rank << 4 | (1 + m_in.Range(0, 3)));
  }

  // Mostly a code the move can use: one in the seat's hand or the last discard.
  int32_t SomeCode(int seat) {
    const CMahJongPlayer* p = m_model.GetPlayer(seat);
    switch (m_in.Byte() % 6) {
      case 0: case 1: case 2:
        if (p && p->m_nHandCount > 0) return static_cast<int32_t>(p->m_apHand[m_in.Range(0, p->m_nHandCount - 1)]->m_nCode);
        break;
      case 3:
        if (m_model.m_pLastDiscard) return static_cast<int32_t>(m_model.m_pLastDiscard->m_nCode);
        break;
      default:
        break;
    }
    return static_cast<int32_t>(AnyCode());
  }

  void Notice() {
    const uint8_t what = m_in.Byte();
    const int seat = (what & 0x80) ? m_in.Int() : m_in.Range(0, m_nPlayers);  // now and then far off
    std::vector<int32_t> w;
    uint32_t id;
    switch (what % 6) {
      case 0:
        id = GM_DRAW_TILE_ID;
        w = {seat, m_in.Range(0, 5), m_in.Range(0, 1), m_in.Range(0, 3), static_cast<int32_t>(AnyCode())};
        break;
      case 1:
        id = GM_DISCARD_ID;
        w = {seat, 0, SomeCode(seat), m_in.Range(0, 1)};
        break;
      case 2:
        id = GM_SHOW_FLOWER_ID;
        w = {seat, 0, SomeCode(seat)};
        break;
      case 3: case 4: {
        id = what % 6 == 3 ? GM_CHOW_ID : GM_PUNG_ID;
        const int32_t claimed = m_model.m_pLastDiscard ? static_cast<int32_t>(m_model.m_pLastDiscard->m_nCode)
                                                       : SomeCode(seat);
        w = {seat, 0, claimed, SomeCode(seat), SomeCode(seat), SomeCode(seat)};
        w[3 + m_in.Range(0, 2)] = claimed;
        break;
      }
      default: {
        id = GM_KONG_ID;
        const int kind = m_in.Range(-1, 6);
        const int32_t c = SomeCode(seat);
        w = {seat, 0, c, kind, SomeCode(seat), SomeCode(seat), SomeCode(seat), SomeCode(seat)};
        w[4 + m_in.Range(0, 3)] = c;
        break;
      }
    }
    if ((m_in.Byte() & 15) == 0) w.resize(m_in.Range(0, static_cast<int32_t>(w.size())));  // a short notice
    const CQMMessage msg = Msg(id, w);
    CMahJongTile* tiles[4] = {};
    switch (id) {
      case GM_DRAW_TILE_ID: m_model.OnDrawTile(msg); break;
      case GM_DISCARD_ID: m_model.OnDiscard(msg); break;
      case GM_SHOW_FLOWER_ID: m_model.OnFlower(msg); break;
      case GM_CHOW_ID: m_model.OnChow(msg, tiles); break;
      case GM_PUNG_ID: m_model.OnPung(msg, tiles); break;
      default: m_model.OnKong(msg, tiles); break;
    }
  }

  void Check() {
    std::set<const CMahJongTile*> placed;
    auto place = [&](const CMahJongTile* t) {
      FUZZ_CHECK(t != nullptr);
      FUZZ_CHECK(placed.insert(t).second);  // in one place only
    };
    for (const CMahJongTile* t : m_model.m_apWall)
      if (t) place(t);
    for (int s = 0; s < m_nPlayers; ++s) {
      CMahJongPlayer* p = m_model.m_apPlayer[s];
      FUZZ_CHECK(p->m_nHandCount >= 0 && p->m_nHandCount <= PLAYER_MAX_HAND);
      FUZZ_CHECK(p->m_nRiverCount >= 0 && p->m_nRiverCount <= PLAYER_MAX_RIVER);
      FUZZ_CHECK(p->m_nFlowerCount >= 0 && p->m_nFlowerCount <= PLAYER_MAX_FLOWERS);
      FUZZ_CHECK(p->m_nMeldCount >= 0 && p->m_nMeldCount <= PLAYER_MAX_MELDS);
      for (int i = 0; i < p->m_nHandCount; ++i) place(p->m_apHand[i]);
      for (int i = p->m_nHandCount; i < PLAYER_MAX_HAND; ++i) FUZZ_CHECK(p->m_apHand[i] == nullptr);
      for (int i = 0; i < p->m_nRiverCount; ++i) place(p->m_apRiver[i]);
      for (int i = 0; i < p->m_nFlowerCount; ++i) place(p->m_apFlower[i]);
      for (int k = 0; k < p->m_nMeldCount; ++k) {
        FUZZ_CHECK(p->m_apMeld[k][2] != nullptr);
        for (const CMahJongTile* t : p->m_apMeld[k])
          if (t) place(t);
      }
      HAND_INFO h;
      std::memset(&h, 0, sizeof h);
      p->ExportHand(&h);
      FUZZ_CHECK(h.nTileCount == p->m_nHandCount);
    }
    FUZZ_CHECK(placed.size() == static_cast<size_t>(m_model.m_nWallSize));  // none of the set lost
    for (const CMahJongTile* t : {m_model.m_pLastDiscard, m_model.m_pKongTile})
      if (t) FUZZ_CHECK(placed.count(t) == 1);
    // No more than four shown tiles of a kind.
    int shown[16][16] = {};
    for (const CMahJongTile* t : m_model.m_apTile) {
      if (!t || TileCopy(t->m_nCode) == 0) continue;
      FUZZ_CHECK(++shown[TileSuit(t->m_nCode)][TileRank(t->m_nCode)] <= MAHJONG_KIND_COPIES);
    }
  }

 private:
  CFuzzInput& m_in;
  TestModel m_model;
  int m_nPlayers = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFuzzInput in(data, size);
  FuzzTable table(&in);
  if (!table.Deal()) return 0;
  table.Check();
  for (int move = 0; move < 200 && in.Left() > 0; ++move) {
    table.Notice();
    table.Check();
  }
  return 0;
}
