/*
 * Keeps one player's tiles at the table: the hand, the melds, the river of discards and the
 * flowers, along with scores, ready state and per-turn counters. A drawn tile enters through
 * AddDrawnTile, is marked as the drawn tile when the hand reaches 3k+2 tiles, and leaves through
 * Discard or TakeFlower. Chow, Pung and Kong build melds from tile objects the caller supplies;
 * they leave the hand list as it is, so the caller removes the used tiles with RemoveHandTile. The
 * lists hold pointers to tile objects and this code deletes none of them. Changes to the lists run
 * under the player's lock, while the plain finders read without it.
 */
#include "mahjong/MahJongPlayer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/LogFile.h"
#include "base/MsgBody.h"

namespace {

// The mutex must be recursive because locked methods call each other: Discard locks, then
// MoveOutOfHand, AddRiver's AppendTile and RemoveHandTile lock again on the same thread. With a
// plain mutex the second lock would hang.
typedef std::lock_guard<std::recursive_mutex> Guard;

// Copies a fixed-width text field that may lack its terminating NUL.
void CopyField(char* dst, size_t dstSize, const char* src, size_t srcSize) {
  // Stops at the source width, at a NUL, or one byte short of the destination, so there is room
  // for the terminator. A 20-byte source without a NUL copied into 16 bytes gives 15 characters
  // and the NUL.
  size_t n = 0;
  while (n < srcSize && n + 1 < dstSize && src[n]) ++n;
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

// A hand that holds one tile more than its waiting size has 3k+2 tiles: 14, or 11, 8, 5 and 2 as
// melds take three tiles each out of it. With 13 or 10 tiles there is no drawn tile.
bool IsDrawnCount(int count) { return count >= 2 && count % 3 == 2; }

}  // namespace

// The order runs against the seat number: with four players seat 0 gets order 3 and seat 3 gets
// order 0.
CMahJongPlayer::CMahJongPlayer(int seat, int playerCount)
    : m_nVoice(0),
      m_nSoundScheme(0),
      m_nKept(0),
      m_nSeat(seat),
      m_nOrder(playerCount - seat - 1),
      m_nSeatWind(-1),
      m_nHandCount(0),
      m_pDrawnTile(nullptr),
      m_nMeldCount(0),
      m_nExposedMeldCount(0),
      m_nRiverCount(0),
      m_nFlowerCount(0),
      m_nWallLength(0),
      m_nTimeRequestsLeft(0),
      m_nStateValue(0),
      m_dwFlags(0),
      m_bWatchable(0),
      m_bHandKnown(0),
      m_nReadyState(0),
      m_nWinRestriction(0),
      m_nKongPermission(0),
      m_nTotalScore(0),
      m_nMoney(0),
      m_nBalance2(0),
      m_nWins(0),
      m_nLosses(0),
      m_nDraws(0),
      m_nMultiplier(-1),
      m_nChowCount(0),
      m_nPungCount(0),
      m_nKongCount(0),
      m_nDiscardCount(0) {
  m_szUserId[0] = 0;
  m_szName[0] = 0;
  std::memset(m_abClaimMask, 0, sizeof m_abClaimMask);
  std::memset(m_apHand, 0, sizeof m_apHand);
  std::memset(m_apMeld, 0, sizeof m_apMeld);
  std::memset(m_anMeldType, 0, sizeof m_anMeldType);
  std::memset(m_apRiver, 0, sizeof m_apRiver);
  std::memset(m_apFlower, 0, sizeof m_apFlower);
}

CMahJongPlayer::~CMahJongPlayer() {}

// The two extra values matter while ready is declared, when CanActWhenReady consults them; Reset
// sets all three back to 0.
void CMahJongPlayer::SetReadyState(int state, int winRestriction, int kongPermission) {
  m_nReadyState = state;
  m_nWinRestriction = winRestriction;
  m_nKongPermission = kongPermission;
}

// Clears what belongs to one hand. Identity, money, total score, win and loss counts, flags, seat
// wind and m_bHandKnown are left alone, so they carry over to the next hand. The tile objects are
// just forgotten here, not freed.
int CMahJongPlayer::Reset() {
  Guard g(m_lock);
  std::memset(m_apHand, 0, sizeof m_apHand);
  m_nHandCount = 0;
  m_pDrawnTile = nullptr;
  std::memset(m_apMeld, 0, sizeof m_apMeld);
  std::memset(m_anMeldType, 0, sizeof m_anMeldType);
  m_nMeldCount = 0;
  m_nExposedMeldCount = 0;
  std::memset(m_apRiver, 0, sizeof m_apRiver);
  m_nRiverCount = 0;
  std::memset(m_apFlower, 0, sizeof m_apFlower);
  m_nFlowerCount = 0;
  m_nTimeRequestsLeft = 0;
  m_nReadyState = 0;
  m_nWinRestriction = 0;
  m_nKongPermission = 0;
  m_nChowCount = 0;
  m_nPungCount = 0;
  m_nKongCount = 0;
  m_nDiscardCount = 0;
  m_nMultiplier = -1;
  return 0;
}

int CMahJongPlayer::IsState1() { return 0; }

// Seats a player: the previous hand state is cleared first, then the record's fields are copied. A
// null record changes nothing and answers 0.
int CMahJongPlayer::SetInfo(const PLAYER_INFO* pInfo) {
  if (!pInfo) return 0;
  Reset();
  CopyField(m_szUserId, sizeof m_szUserId, pInfo->szUserId, sizeof pInfo->szUserId);
  CopyField(m_szName, sizeof m_szName, pInfo->szName, sizeof pInfo->szName);
  m_nVoice = pInfo->nVoice;
  m_nMoney = pInfo->nMoney;
  m_nBalance2 = pInfo->nBalance2;
  m_nKept = pInfo->nKept;
  return 1;
}

void CMahJongPlayer::ClearFlag(uint32_t flags) {
  m_dwFlags &= ~flags;
  // The state value goes with autoplay, so clearing that flag zeroes it even when other flags are
  // cleared in the same call.
  if (flags & PLAYER_FLAG_AUTOPLAY) m_nStateValue = 0;
}

int CMahJongPlayer::HasFlags() const {
  return (m_dwFlags & (PLAYER_FLAG_DROPPED | PLAYER_FLAG_AUTOPLAY | PLAYER_FLAG_LEFT)) ? 1 : 0;
}

int CMahJongPlayer::AddTimeRequests(int n) {
  m_nTimeRequestsLeft += n;
  return m_nTimeRequestsLeft;
}

// Books the result of a hand for this seat. Word 0 tells whether the hand had no winner, words 4
// to 7 hold the score changes and words 8 to 11 the new money, one per seat: seat 2 reads words 6
// and 10.
int CMahJongPlayer::ApplyResult(const CQMMessage& msg) {
  CMsgReader body(msg);
  const int seat = m_nSeat & 3;
  uint32_t noWinner, delta, money;
  // All three words are read before any field is changed, so a message that is too short leaves
  // score, money and counters as they were.
  if (!body.Word(0, &noWinner) || !body.Word(4 + seat, &delta) || !body.Word(8 + seat, &money)) {
    g_LogFile.Log("【CMahJongPlayer::ApplyResult】seat %d: hand result too short", m_nSeat);
    return 0;
  }
  const int32_t change = static_cast<int32_t>(delta);
  // The sum is made in 64 bits and clamped to the int range, since a signed int overflow would be
  // undefined.
  long long total = static_cast<long long>(m_nTotalScore) + change;
  m_nTotalScore = total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : static_cast<int>(total);
  m_nMoney = static_cast<int32_t>(money);
  if (change > 0) {
    ++m_nWins;
  } else if (change < 0) {
    // A change of 0 counts as a draw when word 0 is nonzero; a player who neither won nor paid in
    // a hand with a winner raises no counter.
    ++m_nLosses;
  } else if (noWinner != 0) {
    ++m_nDraws;
  }
  return 1;
}

// Before ready is declared every move is allowed. Afterwards move 4 depends on the stored kong
// permission, and move 16 passes when there is no win restriction or the tile comes from the
// player's own seat; other moves are refused.
int CMahJongPlayer::CanActWhenReady(int move, int seat) const {
  if (!IsReadyDeclared()) return 1;
  if (move == 4) return m_nKongPermission;
  if (move == 16) return (m_nWinRestriction == 0 || seat == m_nSeat) ? 1 : 0;
  return 0;
}

// ---------------------------------------------------------------- finders

int CMahJongPlayer::IndexInHand(const CMahJongTile* pTile) const {
  // Compares tile objects, not codes, because several tiles in a hand can show the same code.
  for (int i = 0; i < m_nHandCount; ++i)
    if (m_apHand[i] == pTile) return i;
  return -1;
}

int CMahJongPlayer::HasHandTile(const CMahJongTile* pTile) const {
  return (pTile && IndexInHand(pTile) >= 0) ? 1 : 0;
}

CMahJongTile* CMahJongPlayer::FindFlowerInHand() const {
  for (int i = 0; i < m_nHandCount; ++i)
    if (m_apHand[i]->IsFlower()) return m_apHand[i];
  return nullptr;
}

CMahJongTile* CMahJongPlayer::FindHandTile(uint32_t code, int bLast) const {
  CMahJongTile* tile = nullptr;
  FindHandTiles(&code, 1, bLast, &tile);
  return tile;
}

// Finds n different hand tiles for n codes, all or nothing: on failure every output is null and
// the answer is 0. In a hand that is not known any tile serves for any code, and bLast then takes
// them from the end, so two codes in a 13-tile hand give tiles 12 and 11. In a known hand bLast
// has no effect.
int CMahJongPlayer::FindHandTiles(const uint32_t* pCodes, int n, int bLast,
                                  CMahJongTile** ppOut) const {
  if (!pCodes || !ppOut || n < 0 || n > m_nHandCount) {
    for (int i = 0; ppOut && i < n; ++i) ppOut[i] = nullptr;
    return 0;
  }
  bool taken[PLAYER_MAX_HAND] = {};
  for (int i = 0; i < n; ++i) ppOut[i] = nullptr;
  for (int i = 0; i < n; ++i) {
    int found = -1;
    for (int k = 0; k < m_nHandCount && found < 0; ++k) {
      int h = (bLast && !m_bHandKnown) ? m_nHandCount - 1 - k : k;
      // A tile already given to an earlier code is passed over, so asking for the same code twice
      // needs two tiles of it.
      if (taken[h]) continue;
      if (!m_bHandKnown || m_apHand[h]->IsSameCode(pCodes[i])) found = h;
    }
    if (found < 0) {
      for (int j = 0; j < n; ++j) ppOut[j] = nullptr;
      return 0;
    }
    taken[found] = true;
    ppOut[i] = m_apHand[found];
  }
  return 1;
}

CMahJongTile* CMahJongPlayer::FindRiverTile(uint32_t code) const {
  for (int i = 0; i < m_nRiverCount; ++i)
    if (m_apRiver[i]->IsSameCode(code)) return m_apRiver[i];
  return nullptr;
}

// Empty slots are skipped rather than ending the search, since a meld of three tiles leaves slot 3
// null.
CMahJongTile* CMahJongPlayer::FindMeldTile(uint32_t code) const {
  for (int m = 0; m < m_nMeldCount; ++m)
    for (int j = 0; j < 4; ++j)
      if (m_apMeld[m][j] && m_apMeld[m][j]->IsSameCode(code)) return m_apMeld[m][j];
  return nullptr;
}

// Looks at kongs of type MELD_KONG alone, by their fourth tile; concealed, wind and dragon sets
// are not found.
int CMahJongPlayer::KongMeldIndex(uint32_t code) const {
  for (int m = 0; m < m_nMeldCount; ++m) {
    const CMahJongTile* fourth = m_apMeld[m][3];
    if (m_anMeldType[m] == MELD_KONG && fourth && fourth->IsSameCode(code)) return m;
  }
  return -1;
}

CMahJongTile* CMahJongPlayer::FindKongMeld(uint32_t code) {
  Guard g(m_lock);
  int m = KongMeldIndex(code);
  return m >= 0 ? m_apMeld[m][3] : nullptr;
}

// Takes the fourth tile back out of an exposed kong, which becomes a pung again in the same slot.
// The meld counts stay right because the meld itself remains; m_nKongCount is not lowered.
CMahJongTile* CMahJongPlayer::TakeKongTile(uint32_t code) {
  Guard g(m_lock);
  int m = KongMeldIndex(code);
  if (m < 0) return nullptr;
  CMahJongTile* fourth = m_apMeld[m][3];
  m_apMeld[m][3] = nullptr;
  m_anMeldType[m] = MELD_PUNG;
  return fourth;
}

// The first tile stands for the whole meld, as the three tiles of a pung are of one kind.
int CMahJongPlayer::FindPungOfKind(int suit, int rank) const {
  for (int m = 0; m < m_nMeldCount; ++m) {
    const CMahJongTile* first = m_apMeld[m][0];
    if (m_anMeldType[m] == MELD_PUNG && first && first->IsKind(suit, rank)) return m;
  }
  return -1;
}

int CMahJongPlayer::FindPungFor(const CMahJongTile* pTile) const {
  return pTile ? FindPungOfKind(pTile->m_nSuit, pTile->m_nRank) : -1;
}

CMahJongTile* CMahJongPlayer::GetRiverTail() const {
  return m_nRiverCount > 0 ? m_apRiver[m_nRiverCount - 1] : nullptr;
}

// ------------------------------------------------------------ whole hand

void CMahJongPlayer::SetHand(const uint32_t* pCodes, int n, uint32_t drawnCode) {
  // A null code list hides the hand by setting every code to 0. Otherwise codes are written to the
  // tiles already in the hand, and n is cut to their number; no tile is added.
  Guard g(m_lock);
  if (!pCodes) {
    for (int i = 0; i < m_nHandCount; ++i) m_apHand[i]->SetCode(0);
    return;
  }
  if (n > m_nHandCount) n = m_nHandCount;
  if (n < 0) n = 0;
  for (int i = 0; i < n; ++i) m_apHand[i]->SetCode(pCodes[i]);
  // With 3k+2 codes the last one is replaced by drawnCode: for n = 14, tile 13 becomes the drawn
  // tile and pCodes[13] does not last.
  if (IsDrawnCount(n)) {
    m_pDrawnTile = m_apHand[n - 1];
    m_pDrawnTile->SetCode(drawnCode);
  }
}

void CMahJongPlayer::SortHand() {
  Guard g(m_lock);
  if (m_bHandKnown) std::stable_sort(m_apHand, m_apHand + m_nHandCount, CompareHandTiles);
  // After sorting, the mark goes by position: the last tile of a 3k+2 hand is the drawn one,
  // whichever tile was marked before. An unknown hand keeps its order, but its mark is set in the
  // same way.
  m_pDrawnTile = IsDrawnCount(m_nHandCount) ? m_apHand[m_nHandCount - 1] : nullptr;
}

// Fills the judge's record. Slot 0 is kept for the drawn tile and the others follow from slot 1,
// so 13 tiles without a drawn one fill slots 1 to 13. Slots without a tile are not written and
// flags are added to those present, so the caller must prepare the record beforehand.
void CMahJongPlayer::ExportHand(HAND_INFO* pHand) {
  if (!pHand) return;
  Guard g(m_lock);
  pHand->nTileCount = m_nHandCount;
  int next = 1;
  CMahJongTile* drawn = nullptr;
  if (m_pDrawnTile && IsDrawnCount(m_nHandCount) && IndexInHand(m_pDrawnTile) >= 0) {
    drawn = m_pDrawnTile;
    drawn->GetInfo(&pHand->tiles[0]);
    // 16 is WIN_FLAG_SELF_DRAWN.
    pHand->nFlags |= 16;
  }
  for (int i = 0; i < m_nHandCount; ++i) {
    if (m_apHand[i] == drawn) continue;
    // A 3k+2 hand without a drawn tile leaves tile 0 empty; the caller
    // closes the record up, so the tile that does not fit is dropped.
    if (next >= PLAYER_MAX_HAND) break;
    m_apHand[i]->GetInfo(&pHand->tiles[next++]);
  }
  int exposedKongs = 0, concealedKongs = 0;
  for (int m = 0; m < m_nMeldCount; ++m) {
    MELD_INFO& meld = pHand->melds[m];
    for (int j = 0; j < 4 && m_apMeld[m][j]; ++j) m_apMeld[m][j]->GetInfo(&meld.tiles[j]);
    meld.nType = m_anMeldType[m];
    if (meld.nType == MELD_KONG) ++exposedKongs;
    // Wind and dragon sets count as concealed kongs in the record, although a dragon set has three
    // tiles.
    if (meld.nType == MELD_CONCEALED_KONG || meld.nType == MELD_WIND_KONG ||
        meld.nType == MELD_DRAGON_SET)
      ++concealedKongs;
  }
  pHand->nMeldCount = m_nMeldCount;
  pHand->nExposedKongCount = exposedKongs;
  pHand->nConcealedKongCount = concealedKongs;
  for (int f = 0; f < m_nFlowerCount; ++f) m_apFlower[f]->GetInfo(&pHand->flowers[f]);
  pHand->nFlowerCount = m_nFlowerCount;
  pHand->nSeatWind = static_cast<int32_t>(WindCode(m_nSeatWind));
}

// ------------------------------------------------------------ primitives

int CMahJongPlayer::AddHandTile(CMahJongTile* pTile) {
  if (!pTile) return 0;
  Guard g(m_lock);
  if (m_nHandCount >= PLAYER_MAX_HAND) {
    g_LogFile.Log("【CMahJongPlayer::AddHandTile】seat %d: hand is full", m_nSeat);
    return 0;
  }
  m_apHand[m_nHandCount++] = pTile;
  // The mark is recomputed on each add: the 14th tile becomes the drawn tile, while a 13th clears
  // any earlier mark.
  m_pDrawnTile = IsDrawnCount(m_nHandCount) ? pTile : nullptr;
  return 1;
}

void CMahJongPlayer::RemoveHandTile(CMahJongTile* pTile) {
  Guard g(m_lock);
  int i = IndexInHand(pTile);
  if (i < 0) return;
  // Closes the gap by shifting, which keeps the order of the hand and the rule that the first
  // m_nHandCount entries are not null; loops over the hand rely on it.
  for (; i + 1 < m_nHandCount; ++i) m_apHand[i] = m_apHand[i + 1];
  m_apHand[--m_nHandCount] = nullptr;
  if (m_pDrawnTile == pTile) m_pDrawnTile = nullptr;
}

CMahJongTile* CMahJongPlayer::PopRiver() {
  Guard g(m_lock);
  if (m_nRiverCount <= 0) return nullptr;
  CMahJongTile* tile = m_apRiver[--m_nRiverCount];
  m_apRiver[m_nRiverCount] = nullptr;
  return tile;
}

// Shared by river and flowers. A full list is logged and answers 0 with nothing changed, which
// MoveOutOfHand relies on.
int CMahJongPlayer::AppendTile(CMahJongTile** list, int* count, int capacity, CMahJongTile* pTile,
                               const char* what) {
  if (!pTile) return 0;
  Guard g(m_lock);
  if (*count >= capacity) {
    g_LogFile.Log("【CMahJongPlayer::Add%s】seat %d: %s is full", what, m_nSeat, what);
    return 0;
  }
  list[(*count)++] = pTile;
  return 1;
}

int CMahJongPlayer::AddRiver(CMahJongTile* pTile) {
  return AppendTile(m_apRiver, &m_nRiverCount, PLAYER_MAX_RIVER, pTile, "River");
}

int CMahJongPlayer::AddFlower(CMahJongTile* pTile) {
  return AppendTile(m_apFlower, &m_nFlowerCount, PLAYER_MAX_FLOWERS, pTile, "Flower");
}

// Takes no lock itself; AddMeld and Kong call it while holding theirs, so the room found is still
// there when the meld is stored.
int CMahJongPlayer::MeldRoomLeft(const char* where) {
  if (m_nMeldCount < PLAYER_MAX_MELDS) return 1;
  g_LogFile.Log("【CMahJongPlayer::%s】seat %d: melds are full", where, m_nSeat);
  return 0;
}

// Stores a meld and answers its index, or -1 when the tiles are not valid or no slot is free. A
// single tile of type MELD_KONG needs no free slot, as it joins an existing pung and leaves both
// meld counts unchanged.
int CMahJongPlayer::AddMeld(int type, CMahJongTile** ppTiles, int n) {
  if (!ppTiles || n < 1 || n > 4) return -1;
  for (int j = 0; j < n; ++j)
    if (!ppTiles[j]) return -1;
  Guard g(m_lock);
  if (type == MELD_KONG && n == 1) {
    // A tile added to an exposed pung turns it into a kong in place.
    int m = FindPungFor(ppTiles[0]);
    if (m < 0) return m_nMeldCount - 1;
    m_pDrawnTile = nullptr;
    m_apMeld[m][3] = ppTiles[0];
    m_anMeldType[m] = MELD_KONG;
    return m;
  }
  if (!MeldRoomLeft("AddMeld")) return -1;
  // A concealed kong leaves the mark here; RemoveHandTile clears it if the drawn tile is one of
  // those taken out.
  if (type != MELD_CONCEALED_KONG) m_pDrawnTile = nullptr;
  int m = m_nMeldCount++;
  for (int j = 0; j < 4; ++j) m_apMeld[m][j] = j < n ? ppTiles[j] : nullptr;
  m_anMeldType[m] = type;
  if (type != MELD_CONCEALED_KONG && type != MELD_WIND_KONG && type != MELD_DRAGON_SET)
    ++m_nExposedMeldCount;
  return m;
}

// ------------------------------------------------------------ moves

CMahJongTile* CMahJongPlayer::PickDiscard() {
  // Chooses a tile without moving it: the drawn tile, or else the last one. A wild tile is spared
  // by taking the first tile that is not wild, unless ready is declared or the hand holds nothing
  // but wild tiles.
  Guard g(m_lock);
  if (m_nHandCount <= 0) return nullptr;
  CMahJongTile* tile = m_pDrawnTile ? m_pDrawnTile : m_apHand[m_nHandCount - 1];
  if (IsReadyDeclared() || !tile->IsHunTile()) return tile;
  for (int i = 0; i < m_nHandCount; ++i)
    if (!m_apHand[i]->IsHunTile()) return m_apHand[i];
  return m_apHand[m_nHandCount - 1];
}

// Moves a hand tile to the flowers or the river in one step under the lock.
int CMahJongPlayer::MoveOutOfHand(CMahJongTile* pTile, int toFlowers, const char* where) {
  Guard g(m_lock);
  if (!HasHandTile(pTile)) {
    g_LogFile.Log("【CMahJongPlayer::%s】seat %d: tile not in hand", where, m_nSeat);
    return 0;
  }
  // The tile is added to its new list before it leaves the hand, so a full river or flower list
  // refuses the move and the tile stays where it was.
  if (!(toFlowers ? AddFlower(pTile) : AddRiver(pTile))) return 0;
  RemoveHandTile(pTile);
  return 1;
}

int CMahJongPlayer::TakeFlower(CMahJongTile* pTile) { return MoveOutOfHand(pTile, 1, "TakeFlower"); }

int CMahJongPlayer::AddDrawnTile(CMahJongTile* pTile, int drawKind) {
  Guard g(m_lock);
  if (!AddHandTile(pTile)) return 0;
  // Chow and pung counts cover the claims since the last draw. The kong count survives a draw of
  // kind 4, so kongs linked by such draws add up.
  m_nChowCount = 0;
  m_nPungCount = 0;
  if (drawKind != 4) m_nKongCount = 0;
  return 1;
}

int CMahJongPlayer::Discard(CMahJongTile* pTile, int discardFlag) {
  (void)discardFlag;
  Guard g(m_lock);
  if (!MoveOutOfHand(pTile, 0, "Discard")) return 0;
  ++m_nDiscardCount;
  return 1;
}

// The claimed tile must already be among the three in ppTiles; pClaimed is not used to build the
// meld. Pung works in the same way.
int CMahJongPlayer::Chow(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat) {
  (void)pClaimed;
  (void)fromSeat;
  int m = AddMeld(MELD_CHOW, ppTiles, 3);
  if (m >= 0) ++m_nChowCount;
  return m;
}

int CMahJongPlayer::Pung(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat) {
  (void)pClaimed;
  (void)fromSeat;
  int m = AddMeld(MELD_PUNG, ppTiles, 3);
  if (m >= 0) ++m_nPungCount;
  return m;
}

// A non-null pClaimed makes an exposed kong, and with one tile it means a tile added to a pung.
// With a null pClaimed the kong is concealed, unless the first two tiles differ in rank and are
// winds or dragons.
int CMahJongPlayer::Kong(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int nTiles, int fromSeat) {
  (void)fromSeat;
  if (!ppTiles || nTiles < 1 || nTiles > 4) return -1;
  Guard g(m_lock);
  int type = MELD_CONCEALED_KONG;
  if (pClaimed) {
    type = MELD_KONG;
    if (nTiles == 1 && FindPungFor(ppTiles[0]) < 0) {
      g_LogFile.Log("【CMahJongPlayer::Kong】seat %d: no pung for the added tile 0x%03X", m_nSeat,
                    ppTiles[0] ? ppTiles[0]->m_nCode : 0u);
      return -1;
    }
  } else if (nTiles >= 2 && ppTiles[0] && ppTiles[1] && ppTiles[0]->m_nRank != ppTiles[1]->m_nRank) {
    if (ppTiles[0]->m_nSuit == TILE_SUIT_WIND) type = MELD_WIND_KONG;
    if (ppTiles[0]->m_nSuit == TILE_SUIT_DRAGON) type = MELD_DRAGON_SET;
  }
  // An added tile passes even with all meld slots in use, because it fills slot 3 of its pung.
  if (!(pClaimed && nTiles == 1) && !MeldRoomLeft("Kong")) return -1;
  int m = AddMeld(type, ppTiles, nTiles);
  if (m >= 0) ++m_nKongCount;
  return m;
}

int CMahJongPlayer::RevealCodes(const uint32_t* pOldCodes, const uint32_t* pNewCodes, int n) {
  if (!pOldCodes || !pNewCodes) return 0;
  Guard g(m_lock);
  // Codes are matched as the hand held them before the call and each tile
  // changes at most once, so that an exchange of two codes (A for B, B for
  // A) swaps them instead of changing one tile back again.
  bool changed[PLAYER_MAX_HAND] = {};
  for (int i = 0; i < n; ++i) {
    for (int h = 0; h < m_nHandCount; ++h) {
      // Each pair changes at most one tile, the first unchanged one whose whole code matches. Two
      // pairs with the same old code therefore change two tiles, front to back; a pair that
      // matches nothing is skipped.
      if (!changed[h] && m_apHand[h]->m_nCode == pOldCodes[i]) {
        m_apHand[h]->SetCode(pNewCodes[i]);
        changed[h] = true;
        break;
      }
    }
  }
  return 0;
}
