/*
 * Turns 32-bit tile codes into suit, rank and display text, and answers what a hand asks of a
 * tile: wild or not, sort order, distance. SetCode checks a code through DecodeCode, while SetInfo
 * takes a record's fields as given; for a non-empty tile both then rebuild the names, so fields
 * and text change together. The wild test prefers the tile's own wild code over the owner's.
 */
#include "mahjong/MahJongTile.h"

#include <cstdio>
#include <cstring>

#include "mahjong/MahJongObj.h"

namespace {

const char* const SUIT_CHAR[3] = {"万", "条", "饼"};
// Indexed by suit - 3, then rank; SuitRankCount(4) is 3, so BuildNames does not reach the null
// entry.
const char* const HONOUR_NAME[4][4] = {
    {"东风", "南风", "西风", "北风"},
    {"红中", "绿发", "白板", nullptr},
    {"梅", "兰", "竹", "菊"},
    {"春", "夏", "秋", "冬"},
};

}  // namespace

CMahJongTile::CMahJongTile(CMahJongObj* pOwner)
    : m_pOwner(pOwner), m_nCode(0), m_nSuit(0), m_nRank(0), m_nOwnHunCode(0) {
  m_szShortName[0] = 0;
  m_szLongName[0] = 0;
}

CMahJongTile::~CMahJongTile() {}

// Leaves m_nOwnHunCode alone, so an emptied tile keeps its wild code until Reset.
void CMahJongTile::ClearFace() {
  m_nCode = 0;
  m_nSuit = 0;
  m_nRank = 0;
  m_szShortName[0] = 0;
  m_szLongName[0] = 0;
}

void CMahJongTile::Reset() {
  ClearFace();
  m_nOwnHunCode = 0;
}

int CMahJongTile::DecodeCode(uint32_t code, int* pSuit, int* pRank) {
  // A zero copy returns before the outputs are written; a bad rank still writes them: 0x0A1 gives
  // suit 0, rank 10 and result 0.
  if (TileCopy(code) == 0) return 0;
  int suit = TileSuit(code);
  int rank = TileRank(code);
  if (pSuit) *pSuit = suit;
  if (pRank) *pRank = rank;
  int ranks = SuitRankCount(suit);
  return (ranks > 0 && rank < ranks) ? 1 : 0;
}

void CMahJongTile::BuildNames(uint32_t code, int suit, int rank, char* shortName, int shortSize,
                              char* longName, int longSize) {
  if (shortSize > 0) shortName[0] = 0;
  if (longSize > 0) longName[0] = 0;
  unsigned low12 = code & 0xFFF;
  if (suit >= 0 && suit <= 2 && rank >= 0 && rank < 9) {
    std::snprintf(shortName, shortSize, "%d%s", rank + 1, SUIT_CHAR[suit]);
    std::snprintf(longName, longSize, "%d%s(0x%03X)", rank + 1, SUIT_CHAR[suit], low12);
  } else if (suit >= 3 && suit <= 6 && rank >= 0 && rank < SuitRankCount(suit)) {
    const char* name = HONOUR_NAME[suit - 3][rank];
    std::snprintf(shortName, shortSize, "%s", name);
    std::snprintf(longName, longSize, "%s(0x%03X)", name, low12);
  }
}

int CMahJongTile::SetCode(uint32_t code) {
  // Zero empties the tile and succeeds; an invalid code empties it too but returns 0.
  if (code == 0) {
    ClearFace();
    return 1;
  }
  int suit = 0, rank = 0;
  if (!DecodeCode(code, &suit, &rank)) {
    ClearFace();
    return 0;
  }
  m_nCode = code;
  m_nSuit = suit;
  m_nRank = rank;
  BuildNames(code, suit, rank, m_szShortName, sizeof m_szShortName, m_szLongName, sizeof m_szLongName);
  return 1;
}

int CMahJongTile::SetInfo(const TILE_INFO* pInfo, uint32_t ownHunCode) {
  // Stored before the record is tested, so it sticks even when the record is empty.
  if (ownHunCode != 0) m_nOwnHunCode = ownHunCode;
  if (!pInfo || pInfo->nCode == 0) {
    ClearFace();
    return 0;
  }
  m_nCode = static_cast<uint32_t>(pInfo->nCode);
  m_nSuit = pInfo->nSuit;
  m_nRank = pInfo->nRank;
  BuildNames(m_nCode, m_nSuit, m_nRank, m_szShortName, sizeof m_szShortName, m_szLongName,
             sizeof m_szLongName);
  return 1;
}

void CMahJongTile::GetInfo(TILE_INFO* pInfo) const {
  if (!pInfo) return;
  pInfo->nCode = static_cast<int32_t>(m_nCode);
  pInfo->nSuit = m_nSuit;
  pInfo->nRank = m_nRank;
}

int CMahJongTile::IsHunTile() const {
  if (m_nOwnHunCode != 0) return ((m_nCode ^ m_nOwnHunCode) & 0xFF0) == 0 ? 1 : 0;
  uint32_t hun = m_pOwner ? m_pOwner->m_nHunTile : 0;
  // Both 0 and 0xFFFF mean that no kind is wild.
  if (m_nCode == 0 || hun == 0 || hun == 0xFFFF) return 0;
  return IsSameKindCode(m_nCode, hun) ? 1 : 0;
}

int CMahJongTile::IsFlower() const { return (m_nSuit == 5 || m_nSuit == 6) ? 1 : 0; }

int CMahJongTile::IsSameCode(uint32_t code) const { return ((m_nCode ^ code) & 0xFFFF) == 0 ? 1 : 0; }

int CMahJongTile::IsKind(int suit, int rank) const { return (m_nSuit == suit && m_nRank == rank) ? 1 : 0; }

bool CompareHandTiles(const CMahJongTile* a, const CMahJongTile* b) {
  int wa = a->IsHunTile(), wb = b->IsHunTile();
  if (wa != wb) return wa > wb;
  return a->m_nCode < b->m_nCode;
}

// Equal kinds give 1, number tiles of one suit 10 per rank step (3 and 5 give 20), and pairs that
// cannot share a run 500.
int TileDistance(const CMahJongTile* a, const CMahJongTile* b) {
  if (a->m_nSuit != b->m_nSuit) return 500;
  if (a->m_nRank == b->m_nRank) return 1;
  if (a->m_nSuit >= 3) return 500;
  int d = a->m_nRank - b->m_nRank;
  return 10 * (d < 0 ? -d : d);
}
