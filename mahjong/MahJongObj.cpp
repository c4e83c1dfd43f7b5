/*
 * Holds the state of one mahjong table and changes it as notices arrive. InitInstance comes first:
 * it creates the players, a fixed pool of tiles and the judge. For a hand, Reset empties the wall,
 * FillWall lays the pool into it and BreakWall sets the front and back cursors, after which the
 * draw, flower, discard, claim and kong handlers move tile pointers between wall, hand, river and
 * melds. Each handler makes its checks before it moves a tile, so a refused notice leaves the
 * table as it was. Kong state, first-turn flags and seen counts gathered on the way feed
 * GetWinContext.
 */
#include "mahjong/MahJongObj.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/MsgBody.h"
#include "base/ProfileReader.h"
#include "base/port.h"

namespace {

// First entry of each suit in the tile-kind table.
const int KIND_BASE[7] = {0, 9, 18, 27, 31, 34, 38};
// Copies of each kind of a suit.
int CopiesOfSuit(int suit) { return suit >= TILE_SUIT_FLOWER ? 1 : 4; }

// A code from a message: 0 (a face the server does not show) or a valid code.
bool IsAcceptableCode(uint32_t code) {
  return code == 0 || CMahJongTile::DecodeCode(code, nullptr, nullptr) == 1;
}

}  // namespace

// Seats, wall positions and the break's dice start at -1, which means not known yet; 0 would name
// a real seat or position.
CMahJongObj::CMahJongObj()
    : m_nGameType(0),
      m_nParam1(0),
      m_nPlayerCount(4),
      m_nTileSet(0),
      m_nParam4(0),
      m_nGrabHalf(0),
      m_nGrabRounds(0),
      m_nBankerSkip(0),
      m_nJudgeMode(0),
      m_pSender(nullptr),
      m_nInitReserved(0),
      m_nMinFan(0),
      m_nTimeRequestsPerHand(0),
      m_pJudge(nullptr),
      m_nFanVersion(0),
      m_nFanChecksum(0),
      m_nWallSize(0),
      m_nWallFront(-1),
      m_nWallBack(-1),
      m_nWallEnd(-1),
      m_nBreakSeat(-1),
      m_nBreakDice(-1),
      m_nHunTile(0),
      m_pHunIndicator(nullptr),
      m_nLastDiscardSeat(-1),
      m_pLastDiscard(nullptr),
      m_nDrawCount(0),
      m_nCurPlayer(-1),
      m_nLastDrawKind(0),
      m_nKongSeat(-1),
      m_pKongTile(nullptr),
      m_nKongKind(0),
      m_nKongFromSeat(-1),
      m_nHunKongSeat(-1),
      m_nBanker(-1),
      m_nWind(0),
      m_bWallEmpty(0) {
  std::memset(m_anTableValue, 0, sizeof m_anTableValue);
  std::memset(m_apPlayer, 0, sizeof m_apPlayer);
  std::memset(m_apTile, 0, sizeof m_apTile);
  std::memset(m_aTileKind, 0, sizeof m_aTileKind);
  std::memset(m_anSeen, 0, sizeof m_anSeen);
  std::memset(m_apWall, 0, sizeof m_apWall);
  SetFirstTurns(1);
}

// The table owns its judge, tiles and players. The wall entries, the last discard and the kong
// tile only point into the tile pool and are not deleted.
CMahJongObj::~CMahJongObj() {
  delete m_pJudge;
  m_pJudge = nullptr;
  for (CMahJongTile*& tile : m_apTile) {
    delete tile;
    tile = nullptr;
  }
  for (CMahJongPlayer*& player : m_apPlayer) {
    delete player;
    player = nullptr;
  }
}

// ------------------------------------------------------------ life cycle

int CMahJongObj::TileSetSize(int bits) {
  if (bits & ~TILESET_ALL) return -1;
  int size = 0;
  // Suits 0 to 4 give 3 * 9 + 4 + 3 = 34 kinds of four copies, 136 tiles. Flowers and seasons add
  // one copy per kind.
  for (int suit = 0; suit <= TILE_SUIT_SEASON; ++suit)
    if (bits & (1 << suit)) size += SuitRankCount(suit) * CopiesOfSuit(suit);
  return size;
}

int CMahJongObj::GetHandSize() const {
  if (m_nGrabHalf < 1 || m_nGrabRounds < 1 || m_nGrabHalf > PLAYER_MAX_HAND ||
      m_nGrabRounds > PLAYER_MAX_HAND)
    return 0;
  return m_nGrabHalf * m_nGrabRounds * 2 + 2;
}

int CMahJongObj::InitInstance(const MAHJONG_INIT_PARAM* pParam) {
  if (!pParam) {
    g_LogFile.Log("【CMahJongObj::InitInstance】NULL == pMahJongInitParam");
    return 0;
  }
  int count = pParam->nPlayerCount;
  if (count < 2 || count > MAHJONG_MAX_PLAYERS) {
    g_LogFile.Log("【CMahJongObj::InitInstance】player count %d refused", count);
    return 0;
  }
  int wallSize = TileSetSize(pParam->nTileSet);
  if (wallSize <= 0 || wallSize > MAHJONG_MAX_TILES) {
    g_LogFile.Log("【CMahJongObj::InitInstance】tile set 0x%X refused", pParam->nTileSet);
    return 0;
  }
  // The deal must fit the hands and the wall.
  int half = pParam->nGrabHalf, rounds = pParam->nGrabRounds;
  // The factors are bounded before the products use them. Four players with half 2 and 3 rounds
  // need 4 * 13 + 1 = 53 tiles, the extra one being the fourteenth tile of a single player.
  bool dealFits = half >= 1 && rounds >= 1 && half <= PLAYER_MAX_HAND && rounds <= PLAYER_MAX_HAND &&
                  half * rounds * 2 + 2 <= PLAYER_MAX_HAND &&
                  count * (half * rounds * 2 + 1) + 1 <= wallSize;
  if (!dealFits) {
    g_LogFile.Log("【CMahJongObj::InitInstance】deal of %d x %d for %d players refused with %d tiles",
                  half, rounds, count, wallSize);
    return 0;
  }

  for (int seat = 0; seat < count; ++seat) {
    m_apPlayer[seat] = CreatePlayer(seat, count);
    if (!m_apPlayer[seat]) {
      g_LogFile.Log("【CMahJongObj::InitInstance】create %d player failed!", seat);
      return 0;
    }
  }
  // The whole pool is created whatever the tile set; FillWall later puts just as many of the tiles
  // into the wall as its size asks for.
  for (int i = 0; i < MAHJONG_MAX_TILES; ++i) {
    m_apTile[i] = CreateTile(i);
    if (!m_apTile[i]) {
      g_LogFile.Log("【CMahJongObj::InitInstance】create %d tile failed!", i);
      return 0;
    }
  }
  if (!OnInitInstance(pParam)) {
    g_LogFile.Log("【CMahJongObj::InitInstance】call OnInitInstance() failed!");
    return 0;
  }
  return 1;
}

int CMahJongObj::OnInitInstance(const MAHJONG_INIT_PARAM* pParam) {
  if (!pParam) {
    g_LogFile.Log("【CMahJongObj::OnInitInstance】NULL == pMahJongInitParam");
    return 0;
  }
  m_nGameType = pParam->nGameType;
  m_nParam1 = pParam->nParam1;
  m_nPlayerCount = pParam->nPlayerCount;
  m_nTileSet = pParam->nTileSet;
  m_nParam4 = pParam->nParam4;
  m_nGrabHalf = pParam->nGrabHalf;
  m_nGrabRounds = pParam->nGrabRounds;
  m_nBankerSkip = pParam->nBankerSkip;
  m_nJudgeMode = pParam->nJudgeMode;
  m_pSender = pParam->pSender;
  m_nInitReserved = pParam->nReserved;

  if (!m_pJudge) m_pJudge = CreateJudge(m_nJudgeMode);
  // InitFanTable returns 0 when the fan-list file gives no text, so the table cannot start without
  // that file.
  if (!m_pJudge || !m_pJudge->InitFanTable()) {
    g_LogFile.Log("【CMahJongObj::OnInitInstance】m_pJudge=0x%08X",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_pJudge)));
    return 0;
  }
  if (m_nGameType == 2 || m_nGameType == 5) m_pJudge->SetMode(1, m_nJudgeMode);

  // Version and checksum of the fan-list file that the ready message reports.
  m_nFanVersion = ProfileGetInt("Info", "Version", MAHJONG_DEFAULT_FAN_VERSION, FAN_FILE_NAME);
  m_nFanChecksum = GetFileChecksum(FAN_FILE_NAME);

  m_nBanker = -1;
  m_nWind = 0;
  FillTileKinds();
  int size = 0;
  for (const TILE_KIND_ENTRY& e : m_aTileKind) size += e.nCopies;
  if (size <= 0 || size > MAHJONG_MAX_TILES) {
    g_LogFile.Log("【CMahJongObj::OnInitInstance】tile set 0x%X gives %d tiles", m_nTileSet, size);
    return 0;
  }
  m_nWallSize = size;
  return 1;
}

// Suits outside the tile set keep the zeros of the memset, so nCopies 0 means that the kind is not
// in play.
void CMahJongObj::FillTileKinds() {
  std::memset(m_aTileKind, 0, sizeof m_aTileKind);
  for (int suit = 0; suit <= TILE_SUIT_SEASON; ++suit) {
    if (!(m_nTileSet & (1 << suit))) continue;
    for (int rank = 0; rank < SuitRankCount(suit); ++rank) {
      TILE_KIND_ENTRY& e = m_aTileKind[KIND_BASE[suit] + rank];
      e.nSuit = suit;
      e.nRank = rank;
      e.nShown = 0;
      e.nCopies = CopiesOfSuit(suit);
    }
  }
}

int CMahJongObj::OnExitInstance() { return 1; }

int CMahJongObj::ExitInstance() { return OnExitInstance(); }

CMahJongTile* CMahJongObj::CreateTile(int index) {
  (void)index;
  CMahJongTile* tile = new (std::nothrow) CMahJongTile(this);
  if (!tile) g_LogFile.Log("【CMahJongObj::CreateTile】malloc failed!");
  return tile;
}

CMahJongPlayer* CMahJongObj::CreatePlayer(int seat, int playerCount) {
  CMahJongPlayer* player = new (std::nothrow) CMahJongPlayer(seat, playerCount);
  if (!player) g_LogFile.Log("【CMahJongObj::CreatePlayer】malloc failed!");
  return player;
}

CMahJongJudge* CMahJongObj::CreateJudge(int modeValue) {
  return new (std::nothrow) CMahJongJudge(modeValue);
}

void CMahJongObj::SetFirstTurns(int value) {
  for (int& f : m_abFirstTurn) f = value;
}

// Prepares the table for a new hand. Banker, wind, wall size and the created objects carry over,
// and so does the draw count until BreakWall sets it. The wall stays empty until FillWall runs.
void CMahJongObj::Reset() {
  for (int seat = 0; seat < m_nPlayerCount && seat < MAHJONG_MAX_PLAYERS; ++seat) {
    CMahJongPlayer* player = m_apPlayer[seat];
    if (!player) continue;
    player->Reset();
    player->m_nTimeRequestsLeft = m_nTimeRequestsPerHand;
  }
  for (CMahJongTile* tile : m_apTile)
    if (tile) tile->Reset();
  std::memset(m_apWall, 0, sizeof m_apWall);
  m_nWallFront = m_nWallBack = m_nWallEnd = -1;
  m_nBreakSeat = m_nBreakDice = -1;
  for (TILE_KIND_ENTRY& e : m_aTileKind) {
    e.nShown = 0;
    // Gives every entry but the single-copy ones four copies, including those of suits not in
    // play. The loop after it has to follow, to put these back to 0.
    if (e.nCopies != 1) e.nCopies = 4;
  }
  for (int suit = 0; suit <= TILE_SUIT_SEASON; ++suit) {
    if (m_nTileSet & (1 << suit)) continue;
    for (int rank = 0; rank < SuitRankCount(suit); ++rank) m_aTileKind[KIND_BASE[suit] + rank].nCopies = 0;
  }
  std::memset(m_anSeen, 0, sizeof m_anSeen);
  m_nHunTile = 0;
  m_pHunIndicator = nullptr;
  // The judge keeps its own copy of the wild tile; a hand without a
  // wild-tile notice must not inherit the last hand's.
  if (m_pJudge) m_pJudge->SetHunTile(0);
  m_nLastDiscardSeat = -1;
  m_pLastDiscard = nullptr;
  m_nCurPlayer = -1;
  m_nLastDrawKind = 0;
  ClearKongState();
  m_nHunKongSeat = -1;
  m_bWallEmpty = 0;
  SetFirstTurns(1);
}

// ------------------------------------------------------------ lookups

int CMahJongObj::NormalizeSeat(int seat) const {
  int n = m_nPlayerCount;
  if (n < 1 || n > MAHJONG_MAX_PLAYERS) n = MAHJONG_MAX_PLAYERS;
  // In C++ the remainder takes the sign of the dividend: with four players -1 % 4 is -1, which
  // becomes seat 3, and seat 5 becomes 1.
  int s = seat % n;
  return s < 0 ? s + n : s;
}

// The index is in range for any seat, but the entry is null where no player was created. A seat of
// -1 comes out as the last seat, so callers that use -1 for none test it first.
CMahJongPlayer* CMahJongObj::GetPlayer(int seat) const { return m_apPlayer[NormalizeSeat(seat)]; }

CMahJongPlayer* CMahJongObj::GetPlayerByOrder(int position) const {
  for (int seat = 0; seat < m_nPlayerCount && seat < MAHJONG_MAX_PLAYERS; ++seat)
    if (m_apPlayer[seat] && m_apPlayer[seat]->m_nOrder == position) return m_apPlayer[seat];
  return nullptr;
}

CMahJongPlayer* CMahJongObj::FindPlayerByName(const char* userId) const {
  if (!userId) return nullptr;
  for (int seat = 0; seat < m_nPlayerCount && seat < MAHJONG_MAX_PLAYERS; ++seat)
    if (m_apPlayer[seat] && GbkCompareNoCase(m_apPlayer[seat]->m_szUserId, userId) == 0)
      return m_apPlayer[seat];
  return nullptr;
}

int CMahJongObj::GetNextSeat(int seat) const {
  seat = NormalizeSeat(seat);
  const CMahJongPlayer* player = GetPlayer(seat);
  if (player) {
    int n = m_nPlayerCount;
    // The next player is found by m_nOrder, which need not match the seat number. The second
    // modulus keeps a negative order in range; with four players, order 3 is followed by order 0.
    const CMahJongPlayer* next = GetPlayerByOrder(((player->m_nOrder + 1) % n + n) % n);
    if (next) return next->m_nSeat;
  }
  // Turn orders that do not cover every position: fall back to seat order.
  return NormalizeSeat(seat + 1);
}

CMahJongTile* CMahJongObj::FindRiverTile(uint32_t code) const {
  for (int seat = 0; seat < m_nPlayerCount && seat < MAHJONG_MAX_PLAYERS; ++seat) {
    CMahJongTile* tile = m_apPlayer[seat] ? m_apPlayer[seat]->FindRiverTile(code) : nullptr;
    if (tile) return tile;
  }
  return nullptr;
}

CMahJongTile* CMahJongObj::FindMeldTile(uint32_t code) const {
  for (int seat = 0; seat < m_nPlayerCount && seat < MAHJONG_MAX_PLAYERS; ++seat) {
    CMahJongTile* tile = m_apPlayer[seat] ? m_apPlayer[seat]->FindMeldTile(code) : nullptr;
    if (tile) return tile;
  }
  return nullptr;
}

int CMahJongObj::IsLastKongTile(uint32_t code) const {
  return (m_pKongTile && m_pKongTile->IsSameCode(code)) ? 1 : 0;
}

TILE_KIND_ENTRY* CMahJongObj::GetTileKindEntry(int suit, int rank) {
  if (suit < 0 || suit > TILE_SUIT_SEASON || rank < 0 || rank >= SuitRankCount(suit)) return nullptr;
  return &m_aTileKind[KIND_BASE[suit] + rank];
}

// ------------------------------------------------------------ turn state

int CMahJongObj::SetWind(int wind) {
  // The wind comes from a message; only the four winds have a code.
  if (wind < 0 || wind > 3) {
    g_LogFile.Log("【CMahJongObj::SetWind(%d)】wind refused", wind);
    return 0;
  }
  // The wind is stored even when the banker is unknown, but the seat winds then stay as they are
  // and 0 is returned. The banker has to be set before this call.
  m_nWind = wind;
  if (m_nBanker == -1) {
    g_LogFile.Log("【CMahJongObj::SetWind(%d)】,banker=-1", wind);
    return 0;
  }
  const CMahJongPlayer* banker = GetPlayer(m_nBanker);
  if (!banker) return 0;
  int n = m_nPlayerCount;
  for (int i = 0; i < n; ++i) {
    CMahJongPlayer* player = GetPlayerByOrder(((banker->m_nOrder + i) % n + n) % n);
    // Winds follow the turn order from the banker: with the banker at position 2 of four,
    // positions 2, 3, 0 and 1 get winds 0, 1, 2 and 3.
    if (player) player->m_nSeatWind = i;
  }
  return 1;
}

// Only the seat is known here, so the tile is cleared. A claim still works, as ClaimableDiscarder
// takes the tile from the end of that seat's river.
void CMahJongObj::SetLastDiscard(int seat) {
  m_nLastDiscardSeat = NormalizeSeat(seat);
  m_pLastDiscard = nullptr;
}

void CMahJongObj::ClearKongState() {
  m_nKongSeat = -1;
  m_pKongTile = nullptr;
  m_nKongKind = 0;
  m_nKongFromSeat = -1;
}

// Kind index of a code that is counted by kind, or -1: flowers and seasons
// never are (their kind indices would fall on the dragons).
static int CountedKind(uint32_t code) {
  if (code == 0 || TileSuit(code) >= TILE_SUIT_FLOWER) return -1;
  int kind = GetTileKindIndex(code);
  return kind < TILE_KIND_COUNT ? kind : -1;
}

// Codes without a counted kind, such as 0 for a hidden face, are ignored, so callers need no test
// of their own.
void CMahJongObj::AddSeenTile(uint32_t code, int n) {
  int kind = CountedKind(code);
  if (kind >= 0) m_anSeen[kind] += n;
}

int CMahJongObj::IsKindExhausted(uint32_t code, int selfDrawn) const {
  int kind = CountedKind(code);
  if (kind < 0) return 0;
  // A discarded winning tile was already added by OnDiscard, so the kind is used up at 4. A
  // self-drawn one is not counted yet, so 3 others are enough.
  return (selfDrawn ? m_anSeen[kind] >= 3 : m_anSeen[kind] > 3) ? 1 : 0;
}

int CMahJongObj::IsLastDraws() const {
  // The last four draws of the live wall: 116 to 119 of a 136-tile wall.
  int size = WallSize();
  return (size > 0 && m_nDrawCount >= size - 20 && m_nDrawCount <= size - 17) ? 1 : 0;
}

int CMahJongObj::GetWinContext(int winner, int sourceSeat, uint32_t code) const {
  winner = NormalizeSeat(winner);
  sourceSeat = NormalizeSeat(sourceSeat);
  bool selfDrawn = winner == sourceSeat;
  bool isBanker = m_nBanker >= 0 && NormalizeSeat(m_nBanker) == winner;
  int flags = 0;
  // The kong state lasts through the replacement draw until a discard or flower clears it, so a
  // seat still set means that the win comes straight after the kong. An unset seat must be ruled
  // out first, because NormalizeSeat(-1) gives a real seat.
  if (m_nKongSeat != -1) flags |= NormalizeSeat(m_nKongSeat) == winner ? WIN_FLAG_OWN_KONG : WIN_FLAG_OTHER_KONG;
  if (IsKindExhausted(code, selfDrawn)) flags |= WIN_FLAG_LAST_OF_KIND;
  if (m_bWallEmpty || IsLastDraws()) flags |= WIN_FLAG_LAST_DRAWS;
  if (selfDrawn) flags |= WIN_FLAG_SELF_DRAWN;
  // A banker gets the same flag whichever way he wins; for other seats self-drawn wins and wins on
  // a discard are told apart.
  if (m_abFirstTurn[winner]) {
    if (isBanker)
      flags |= WIN_FLAG_BANKER_FIRST;
    else
      flags |= selfDrawn ? WIN_FLAG_FIRST_SELF_DRAWN : WIN_FLAG_FIRST_DISCARD;
  }
  const CMahJongPlayer* player = GetPlayer(winner);
  if (player && player->IsReadyDeclared()) {
    flags |= WIN_FLAG_READY;
    if (player->m_nReadyState == 2) flags |= WIN_FLAG_READY_FIRST_TURN;
  }
  // The last draw belongs here to the discarder: claims and kongs reset m_nLastDrawKind to 0, so a
  // 4 is left over from the draw before this discard.
  if (!selfDrawn && m_nLastDrawKind == 4) flags |= WIN_FLAG_AFTER_KONG_DRAW;
  return flags;
}

// ------------------------------------------------------------ wall

int CMahJongObj::WallSize() const {
  // Stacks of two: an even size within the table's capacity.
  return (m_nWallSize > 0 && m_nWallSize <= MAHJONG_MAX_TILES && m_nWallSize % 2 == 0) ? m_nWallSize : 0;
}

int CMahJongObj::SetWallSize(int size) {
  if (size <= 0 || size > MAHJONG_MAX_TILES || size % 2 != 0) {
    g_LogFile.Log("【CMahJongObj::SetWallSize】wall size %d refused", size);
    return 0;
  }
  m_nWallSize = size;
  return 1;
}

// Only the first WallSize() tiles of the pool take part. The cursors are not touched, so after a
// Reset BreakWall has to follow before a tile can be taken.
void CMahJongObj::FillWall() {
  int size = WallSize();
  for (int i = 0; i < MAHJONG_MAX_TILES; ++i) m_apWall[i] = i < size ? m_apTile[i] : nullptr;
}

int CMahJongObj::GetWallStart(const CMahJongPlayer* pPlayer) const {
  if (!pPlayer || pPlayer->m_nOrder <= 0) return 0;
  // Sections lie in the order of positions 0, count - 1, ..., 1. The
  // lengths come from a message: summed wide and kept within an int.
  long long start = 0;
  // With four players and order 2, pos runs over 3 and 4, that is positions 3 and 0. With a wall
  // length of 17 each, the start is 2 * 17 * 2 = 68.
  for (int pos = pPlayer->m_nOrder + 1; pos <= m_nPlayerCount; ++pos) {
    const CMahJongPlayer* before = GetPlayerByOrder(pos % m_nPlayerCount);
    if (before) start += 2LL * before->m_nWallLength;
  }
  if (start > INT_MAX) return INT_MAX;
  if (start < INT_MIN) return INT_MIN;
  return static_cast<int>(start);
}

void CMahJongObj::BreakWall(int seat, int dice) {
  // -1 means that there is no break to make; it must be caught before NormalizeSeat turns it into
  // a real seat.
  if (seat == -1) return;
  int size = WallSize();
  if (size == 0) {
    g_LogFile.Log("【CMahJongObj::BreakWall】no wall");
    return;
  }
  seat = NormalizeSeat(seat);
  m_nBreakSeat = seat;
  m_nBreakDice = dice;
  // A seat start of 68 and dice 5 give front 78, back 76 and, in a wall of 136, end (76 + 121) %
  // 136 = 61.
  long long front = static_cast<long long>(GetWallStart(GetPlayer(seat))) + 2LL * dice;
  m_nWallFront = (front >= 0 && front < size) ? static_cast<int>(front) : 0;
  m_nWallBack = m_nWallFront - 2 < 0 ? size - 2 : m_nWallFront - 2;
  // The live wall ends 15 positions short of a lap from the back: 121
  // behind it in a 136-tile wall.
  m_nWallEnd = (m_nWallBack + size - 15 + size) % size;
  m_nCurPlayer = m_nBanker;
  m_nDrawCount = MAHJONG_DEAL_DRAW_COUNT;
}

// Callers need a wall in place: with size 0 the modulus below would divide by zero. StepWallPos
// and NextPresentWallPos rule that out before they call.
int CMahJongObj::NextWallPos(int pos, int fromFront) const {
  int size = WallSize();
  if (fromFront) return (pos + 1) % size;
  // Backwards stack by stack: even position, then the odd one above it.
  if (pos % 2 == 0) return pos + 1;
  // From 76 the order is 76, 77, 74, 75, 72. From position 1 the step would go below 0, so it
  // wraps to size - 2.
  return pos - 3 < 0 ? size - 2 : pos - 3;
}

int CMahJongObj::StepWallPos(int fromFront, int n) const {
  int size = WallSize();
  int start = fromFront ? m_nWallFront : m_nWallBack;
  if (size == 0 || start < 0 || start >= size) return -1;
  if (n < 1) return start;
  int pos = start;
  for (int steps = 0; steps < size; ++steps) {
    // Only tiles still in the wall use up the skip; gaps are stepped over. With front 78 and n 1,
    // the tile at 78 is skipped and 79 returned if its tile is there. The loop ends after one lap.
    if (m_apWall[pos]) {
      if (n == 0) return pos;
      --n;
    }
    pos = NextWallPos(pos, fromFront);
  }
  return -1;
}

int CMahJongObj::NextPresentWallPos(int pos, int fromFront) const {
  int p = pos;
  for (int steps = 0; steps < WallSize(); ++steps) {
    p = NextWallPos(p, fromFront);
    // Coming back to pos means that no other tile is left; the cursor then stays where it is.
    if (m_apWall[p] || p == pos) return p;
  }
  return pos;
}

CMahJongTile* CMahJongObj::TakeWallTile(int fromFront, int skip) {
  int pos = StepWallPos(fromFront, skip);
  if (pos < 0 || !m_apWall[pos]) {
    g_LogFile.Log("【CMahJongObj::TakeWallTile】no wall tile at %d (%s, skip %d)", pos,
                  fromFront ? "front" : "back", skip);
    return nullptr;
  }
  CMahJongTile* tile = m_apWall[pos];
  // The entry is cleared before the cursors move, because NextPresentWallPos looks for entries
  // that are not null.
  m_apWall[pos] = nullptr;
  int front = m_nWallFront, back = m_nWallBack;
  // A tile taken from beyond the cursor leaves a gap and the cursor in place. Front and back are
  // tested separately, since both can stand on the last tile.
  if (pos == front) {
    if (pos == m_nWallEnd) m_bWallEmpty = 1;
    m_nWallFront = NextPresentWallPos(pos, 1);
  }
  if (pos == back) {
    m_nWallBack = NextPresentWallPos(pos, 0);
    // The end position can also be emptied from the back, so it is looked at here as well and not
    // just when the front reaches it.
    if (m_nWallEnd >= 0 && m_nWallEnd < MAHJONG_MAX_TILES && !m_apWall[m_nWallEnd]) m_bWallEmpty = 1;
  }
  return tile;
}

// ------------------------------------------------------------ appliers

namespace {

// The first `words` body words of a notice into w; false, logged, when there is no message or its body is shorter.
bool ReadWords(const CQMMessage& msg, int words, int32_t* w, const char* where) {
  // Each call reads from the first word again, so OnKong can read four words, learn the kind and
  // then read the longer form.
  CMsgReader body(msg);
  for (int i = 0; i < words; ++i) {
    if (body.I32(&w[i])) continue;
    if (msg)
      g_LogFile.Log("【CMahJongObj::%s】message of %d words refused, %d needed", where,
                    static_cast<int>(body.Size() / 4), words);
    else
      g_LogFile.Log("【CMahJongObj::%s】no message", where);
    return false;
  }
  return true;
}

bool CodesAcceptable(const uint32_t* codes, int n, const char* where) {
  for (int i = 0; i < n; ++i) {
    if (!IsAcceptableCode(codes[i])) {
      g_LogFile.Log("【CMahJongObj::%s】bad tile code 0x%X", where, codes[i]);
      return false;
    }
  }
  return true;
}

// A tile that leaves a hand face up (a discard, a flower, a claimed or
// exposed meld) shows its face: code 0, a tile not shown, names none.
bool FaceUpCodesAcceptable(const uint32_t* codes, int n, const char* where) {
  for (int i = 0; i < n; ++i) {
    if (codes[i] == 0) {
      g_LogFile.Log("【CMahJongObj::%s】tile code 0 for a tile shown face up", where);
      return false;
    }
  }
  return CodesAcceptable(codes, n, where);
}

bool SameTileCode(uint32_t a, uint32_t b) { return ((a ^ b) & 0xFFFF) == 0; }

// Takes tiles found in a hand out of it; an unknown hand's tiles first get
// the codes the message gives them.
void TakeFromHand(CMahJongPlayer* player, CMahJongTile* const* tiles, const uint32_t* codes, int n) {
  for (int i = 0; i < n; ++i) {
    // The meld shows these tiles face up afterwards, so an unknown hand's tiles need their codes
    // before they move. In a known hand the tiles were found by these codes and already carry
    // them.
    if (!player->m_bHandKnown) tiles[i]->SetCode(codes[i]);
    player->RemoveHandTile(tiles[i]);
  }
}

}  // namespace

int CMahJongObj::CountShownCopies(uint32_t code, CMahJongTile* const* except, int n) const {
  int shown = 0;
  for (const CMahJongTile* tile : m_apTile) {
    if (!tile || TileCopy(tile->m_nCode) == 0 || !IsSameKindCode(tile->m_nCode, code)) continue;
    // The excepted tiles are the ones about to get new codes; ShowsFifthCopy adds those codes
    // itself, so counting the tiles here could count them twice.
    if (std::find(except, except + n, tile) == except + n) ++shown;
  }
  return shown;
}

bool CMahJongObj::ShowsFifthCopy(const uint32_t* codes, CMahJongTile* const* tiles, int n,
                                 const char* where) const {
  for (int i = 0; i < n; ++i) {
    if (TileCopy(codes[i]) == 0) continue;
    int copies = CountShownCopies(codes[i], tiles, n);
    for (int k = 0; k < n; ++k)
      if (TileCopy(codes[k]) != 0 && IsSameKindCode(codes[k], codes[i])) ++copies;
    // The codes are judged together: three copies shown elsewhere and one new code make 4 and
    // pass, while two new codes of that kind make 5 and refuse the notice.
    if (copies > MAHJONG_KIND_COPIES) {
      g_LogFile.Log("【CMahJongObj::%s】tile 0x%03X refused: a fifth copy of its kind", where, codes[i]);
      return true;
    }
  }
  return false;
}

int CMahJongObj::SetDealtCode(CMahJongTile* pTile, uint32_t code) {
  if (!pTile || !CodesAcceptable(&code, 1, "SetDealtCode") ||
      ShowsFifthCopy(&code, &pTile, 1, "SetDealtCode"))
    return 0;
  pTile->SetCode(code);
  return 1;
}

// The seat of word 0. A notice for a seat outside the table is dropped
// rather than taken modulo the count: it would move another player's tiles.
CMahJongPlayer* CMahJongObj::PlayerOf(const int32_t* w, const char* where) const {
  int seat = w[0];
  CMahJongPlayer* player = seat >= 0 && seat < m_nPlayerCount && seat < MAHJONG_MAX_PLAYERS ? m_apPlayer[seat] : nullptr;
  if (!player) g_LogFile.Log("【CMahJongObj::%s】no player for seat %d", where, seat);
  return player;
}

// The words are the seat, the draw kind, the side of the wall (not 0 for the front), the tiles to
// skip and the code. Code 0 is accepted here, as a drawn tile may stay hidden.
CMahJongTile* CMahJongObj::OnDrawTile(const CQMMessage& msg) {
  int32_t w[5];
  if (!ReadWords(msg, 5, w, "OnDrawTile")) return nullptr;
  CMahJongPlayer* player = PlayerOf(w, "OnDrawTile");
  if (!player) return nullptr;
  int kind = w[1];
  uint32_t code = static_cast<uint32_t>(w[4]);
  if (!CodesAcceptable(&code, 1, "OnDrawTile")) return nullptr;
  if (player->m_nHandCount >= PLAYER_MAX_HAND) {
    g_LogFile.Log("【CMahJongObj::OnDrawTile】seat %d: hand is full", player->m_nSeat);
    return nullptr;
  }
  // Finds the tile without taking it, by the same call that TakeWallTile makes, so the copy check
  // can still refuse the draw while the wall is untouched.
  const int pos = StepWallPos(w[2] != 0, w[3]);
  CMahJongTile* next = pos >= 0 ? m_apWall[pos] : nullptr;
  if (next && ShowsFifthCopy(&code, &next, 1, "OnDrawTile")) return nullptr;
  CMahJongTile* tile = TakeWallTile(w[2] != 0, w[3]);
  if (!tile) return nullptr;
  tile->SetCode(code);
  // Kind 1 leaves the turn where it is; a draw of another kind gives it to the drawing player.
  if (kind != 1) m_nCurPlayer = player->m_nSeat;
  m_nLastDrawKind = kind;
  player->AddDrawnTile(tile, kind);
  ++m_nDrawCount;
  return tile;
}

// The hand tile that a flower or discard notice (its words w) moves out of
// the hand: the tile with the code of word 2 (an unknown hand's last tile,
// given that code). Null, logged, when the code is bad, the destination
// list full or the tile missing.
CMahJongTile* CMahJongObj::FindLeavingTile(const int32_t* w, int toFlowers, const char* where,
                                           CMahJongPlayer** ppPlayer) const {
  CMahJongPlayer* player = PlayerOf(w, where);
  if (!player) return nullptr;
  uint32_t code = static_cast<uint32_t>(w[2]);
  if (!FaceUpCodesAcceptable(&code, 1, where)) return nullptr;
  bool full = toFlowers ? player->m_nFlowerCount >= PLAYER_MAX_FLOWERS
                        : player->m_nRiverCount >= PLAYER_MAX_RIVER;
  if (full) {
    g_LogFile.Log("【CMahJongObj::%s】seat %d: %s full", where, player->m_nSeat,
                  toFlowers ? "flowers are" : "river is");
    return nullptr;
  }
  CMahJongTile* tile = player->FindHandTile(code, 1);
  if (!tile) {
    g_LogFile.Log("【CMahJongObj::%s】seat %d has no tile 0x%03X", where, player->m_nSeat, code);
    return nullptr;
  }
  if (!player->m_bHandKnown) {
    // This is the last refusal: only beyond it is the tile given its code and ppPlayer set, so a
    // failed call leaves both unchanged.
    if (ShowsFifthCopy(&code, &tile, 1, where)) return nullptr;
    tile->SetCode(code);
  }
  *ppPlayer = player;
  return tile;
}

CMahJongTile* CMahJongObj::OnFlower(const CQMMessage& msg) {
  int32_t w[3];
  if (!ReadWords(msg, 3, w, "OnFlower")) return nullptr;
  CMahJongPlayer* player = nullptr;
  CMahJongTile* tile = FindLeavingTile(w, 1, "OnFlower", &player);
  if (!tile) return nullptr;
  ClearKongState();
  player->TakeFlower(tile);
  return tile;
}

CMahJongTile* CMahJongObj::OnDiscard(const CQMMessage& msg) {
  int32_t w[4];
  if (!ReadWords(msg, 4, w, "OnDiscard")) return nullptr;
  CMahJongPlayer* player = nullptr;
  CMahJongTile* tile = FindLeavingTile(w, 0, "OnDiscard", &player);
  if (!tile) return nullptr;
  m_pLastDiscard = tile;
  m_nLastDiscardSeat = player->m_nSeat;
  ClearKongState();
  player->Discard(tile, w[3]);
  AddSeenTile(tile->m_nCode, 1);
  // Ends the first turn of the discarder alone; a claim or kong ends it for all seats.
  m_abFirstTurn[player->m_nSeat] = 0;
  return tile;
}

CMahJongTile* CMahJongObj::OnChow(const CQMMessage& msg, CMahJongTile** ppTiles) {
  return OnClaim(msg, ppTiles, MELD_CHOW);
}

CMahJongTile* CMahJongObj::OnPung(const CQMMessage& msg, CMahJongTile** ppTiles) {
  return OnClaim(msg, ppTiles, MELD_PUNG);
}

// The discarder of the last discard, when his river still ends with the
// tile of the claimed code.
CMahJongPlayer* CMahJongObj::ClaimableDiscarder(uint32_t claimed, const char* where) const {
  // Uses the seat, not m_pLastDiscard, which SetLastDiscard clears. The river's last tile has to
  // match, so a discard that was already claimed cannot be claimed again.
  CMahJongPlayer* discarder = m_nLastDiscardSeat >= 0 ? GetPlayer(m_nLastDiscardSeat) : nullptr;
  const CMahJongTile* tail = discarder ? discarder->GetRiverTail() : nullptr;
  if (!tail || !tail->IsSameCode(claimed)) {
    g_LogFile.Log("【CMahJongObj::%s】no discard 0x%03X to claim (last discarder %d)", where, claimed,
                  m_nLastDiscardSeat);
    return nullptr;
  }
  return discarder;
}

// Splits a claim's codes into the claimed tile's place and the codes that
// come out of the claimer's hand; exactly one code may be the claimed one.
int CMahJongObj::SplitClaimCodes(const uint32_t* codes, int n, uint32_t claimed, uint32_t* handCodes,
                                 const char* where) const {
  int claimedAt = -1, k = 0;
  for (int i = 0; i < n; ++i) {
    if (SameTileCode(codes[i], claimed)) {
      // -1 stands for not found and -2 for found more than once. For codes A, B, A with A claimed,
      // claimedAt goes 0, 0, -2, and -2 stays even if a further match comes.
      if (claimedAt >= 0) claimedAt = -2;
      if (claimedAt == -1) claimedAt = i;
    } else {
      handCodes[k++] = codes[i];
    }
  }
  if (claimedAt < 0)
    g_LogFile.Log("【CMahJongObj::%s】claimed tile 0x%03X must stand once in the meld", where, claimed);
  return claimedAt;
}

CMahJongTile* CMahJongObj::OnClaim(const CQMMessage& msg, CMahJongTile** ppTiles, int meldType) {
  const char* where = meldType == MELD_CHOW ? "OnChow" : "OnPung";
  // The output is nulled before the checks, so a refused claim leaves no old pointers in it.
  if (ppTiles)
    for (int i = 0; i < 3; ++i) ppTiles[i] = nullptr;
  int32_t w[6];
  if (!ReadWords(msg, 6, w, where)) return nullptr;
  CMahJongPlayer* player = PlayerOf(w, where);
  if (!player) return nullptr;
  uint32_t claimed = static_cast<uint32_t>(w[2]);
  uint32_t codes[3];
  for (int i = 0; i < 3; ++i) codes[i] = static_cast<uint32_t>(w[3 + i]);
  if (!FaceUpCodesAcceptable(&claimed, 1, where) || !FaceUpCodesAcceptable(codes, 3, where)) return nullptr;
  // Three places, not two: without a match SplitClaimCodes writes all three codes before it
  // reports failure.
  uint32_t handCodes[3];
  int claimedAt = SplitClaimCodes(codes, 3, claimed, handCodes, where);
  if (claimedAt < 0) return nullptr;
  CMahJongPlayer* discarder = ClaimableDiscarder(claimed, where);
  if (!discarder) return nullptr;
  CMahJongTile* handTiles[2];
  if (!player->FindHandTiles(handCodes, 2, 0, handTiles)) {
    g_LogFile.Log("【CMahJongObj::%s】seat %d lacks 0x%03X or 0x%03X", where, player->m_nSeat,
                  handCodes[0], handCodes[1]);
    return nullptr;
  }
  if (player->m_nMeldCount >= PLAYER_MAX_MELDS) {
    g_LogFile.Log("【CMahJongObj::%s】seat %d: melds are full", where, player->m_nSeat);
    return nullptr;
  }
  if (!player->m_bHandKnown && ShowsFifthCopy(handCodes, handTiles, 2, where)) return nullptr;

  TakeFromHand(player, handTiles, handCodes, 2);
  CMahJongTile* claimedTile = discarder->PopRiver();
  CMahJongTile* meld[3];
  // The meld keeps the order of the message: with claimedAt 1 it becomes first hand tile, claimed
  // tile, second hand tile.
  for (int i = 0, k = 0; i < 3; ++i) meld[i] = i == claimedAt ? claimedTile : handTiles[k++];
  if (meldType == MELD_CHOW) {
    player->Chow(claimedTile, meld, discarder->m_nSeat);
    // The claimed tile was counted when it was discarded, so only the two hand tiles are added. In
    // a chow they are of different kinds, hence one call each.
    AddSeenTile(handTiles[0]->m_nCode, 1);
    AddSeenTile(handTiles[1]->m_nCode, 1);
  } else {
    player->Pung(claimedTile, meld, discarder->m_nSeat);
    AddSeenTile(claimed, 2);
  }
  SetFirstTurns(0);
  m_nLastDrawKind = 0;
  if (ppTiles)
    for (int i = 0; i < 3; ++i) ppTiles[i] = meld[i];
  return claimedTile;
}

CMahJongTile* CMahJongObj::OnKong(const CQMMessage& msg, CMahJongTile** ppTiles) {
  if (ppTiles)
    for (int i = 0; i < 4; ++i) ppTiles[i] = nullptr;
  int32_t w[8];
  // The kind in word 3 decides how long the message must be, so the fixed part is read first.
  if (!ReadWords(msg, 4, w, "OnKong")) return nullptr;
  CMahJongPlayer* player = PlayerOf(w, "OnKong");
  if (!player) return nullptr;
  int seat = player->m_nSeat;
  uint32_t code = static_cast<uint32_t>(w[2]);
  int kind = w[3];
  // Tiles of the meld, read from word 4 on; the added kong reads only word 2.
  int n = 0;
  switch (kind) {
    case KONG_KIND_EXPOSED: case KONG_KIND_CONCEALED: case KONG_KIND_WINDS: n = 4; break;
    case KONG_KIND_DRAGONS: n = 3; break;
    case KONG_KIND_ADDED: case KONG_KIND_ADDED_ALT: n = 0; break;
    default:
      g_LogFile.Log("【CMahJongObj::OnKong】seat %d: unknown kong kind %d", seat, kind);
      return nullptr;
  }
  if (!ReadWords(msg, 4 + n, w, "OnKong")) return nullptr;
  // For an added kong n is 0 and only codes[0] is used, so that the face-up check below covers
  // word 2.
  uint32_t codes[4] = {code, 0, 0, 0};
  for (int i = 0; i < n; ++i) codes[i] = static_cast<uint32_t>(w[4 + i]);
  // Only a concealed kong may keep its faces hidden.
  const bool hidden = kind == KONG_KIND_CONCEALED;
  if (!CodesAcceptable(&code, 1, "OnKong") ||
      !(hidden ? CodesAcceptable(codes, n, "OnKong") : FaceUpCodesAcceptable(codes, n > 0 ? n : 1, "OnKong")))
    return nullptr;
  bool newMeld = n > 0;
  if (newMeld && player->m_nMeldCount >= PLAYER_MAX_MELDS) {
    g_LogFile.Log("【CMahJongObj::OnKong】seat %d: melds are full", seat);
    return nullptr;
  }

  CMahJongTile* tiles[4] = {nullptr, nullptr, nullptr, nullptr};
  // Stays null for kongs without a claimed tile, although these succeed. A caller can tell success
  // from refusal by ppTiles, whose first entry is set only on success.
  CMahJongTile* answer = nullptr;
  if (kind == KONG_KIND_EXPOSED) {
    uint32_t handCodes[4];
    int claimedAt = SplitClaimCodes(codes, 4, code, handCodes, "OnKong");
    if (claimedAt < 0) return nullptr;
    CMahJongPlayer* discarder = ClaimableDiscarder(code, "OnKong");
    if (!discarder) return nullptr;
    CMahJongTile* handTiles[3];
    if (!player->FindHandTiles(handCodes, 3, 0, handTiles)) {
      g_LogFile.Log("【CMahJongObj::OnKong】seat %d lacks the tiles of a kong of 0x%03X", seat, code);
      return nullptr;
    }
    if (!player->m_bHandKnown && ShowsFifthCopy(handCodes, handTiles, 3, "OnKong")) return nullptr;
    TakeFromHand(player, handTiles, handCodes, 3);
    CMahJongTile* discard = discarder->PopRiver();
    for (int i = 0, k = 0; i < 4; ++i) tiles[i] = i == claimedAt ? discard : handTiles[k++];
    m_nKongFromSeat = discarder->m_nSeat;
    m_pKongTile = discard;
    player->Kong(discard, tiles, 4, discarder->m_nSeat);
    AddSeenTile(code, 3);
    answer = discard;
  } else if (kind == KONG_KIND_ADDED || kind == KONG_KIND_ADDED_ALT) {
    int suit = 0, rank = 0;
    if (!CMahJongTile::DecodeCode(code, &suit, &rank) || player->FindPungOfKind(suit, rank) < 0) {
      g_LogFile.Log("【CMahJongObj::OnKong】seat %d has no pung for 0x%03X", seat, code);
      return nullptr;
    }
    if (!player->FindHandTiles(&code, 1, 0, tiles)) {
      g_LogFile.Log("【CMahJongObj::OnKong】seat %d has no tile 0x%03X", seat, code);
      return nullptr;
    }
    if (!player->m_bHandKnown && ShowsFifthCopy(&code, tiles, 1, "OnKong")) return nullptr;
    TakeFromHand(player, tiles, &code, 1);
    m_nKongFromSeat = seat;
    m_pKongTile = tiles[0];
    player->Kong(tiles[0], tiles, 1, seat);
    AddSeenTile(code, 1);
  } else {
    if (!player->FindHandTiles(codes, n, 0, tiles)) {
      g_LogFile.Log("【CMahJongObj::OnKong】seat %d lacks the tiles of a kong of kind %d", seat, kind);
      return nullptr;
    }
    if (!player->m_bHandKnown && ShowsFifthCopy(codes, tiles, n, "OnKong")) return nullptr;
    TakeFromHand(player, tiles, codes, n);
    m_nKongFromSeat = seat;
    m_pKongTile = tiles[n - 1];
    // Runs after TakeFromHand, which gives an unknown hand's tiles their codes; before that, the
    // test would look at a tile without its face.
    if (kind == KONG_KIND_CONCEALED && tiles[n - 1]->IsHunTile()) m_nHunKongSeat = seat;
    player->Kong(nullptr, tiles, n, seat);
    if (kind == KONG_KIND_CONCEALED) {
      // All four copies of the kind are used up at once. If the tile's code is 0, its face being
      // hidden, AddSeenTile ignores the call.
      AddSeenTile(tiles[n - 1]->m_nCode, 4);
    } else {
      for (int i = 0; i < n; ++i) AddSeenTile(tiles[i]->m_nCode, 1);
    }
  }
  // Set once nothing can be refused any more and kept until a discard or flower: GetWinContext
  // reads it for wins on the replacement tile and for a robbed kong.
  m_nKongSeat = seat;
  m_nKongKind = kind;
  SetFirstTurns(0);
  m_nLastDrawKind = 0;
  if (ppTiles)
    for (int i = 0; i < 4; ++i) ppTiles[i] = tiles[i];
  return answer;
}
