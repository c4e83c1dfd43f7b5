/*
 * Applies the table's messages to the seats, the wall and the judge, decides what the own player
 * is offered, and runs the wall and deal animations. OnOperation is the centre of the decisions:
 * it stores the offer's serial and flags, has the hand judged, and then either answers by itself
 * or shows buttons and leaves the answer to the user. The deal runs on a thread of its own that
 * shares the wall and the seats with the main thread, so message reading is suspended before it
 * starts and resumed as its last step. JoinDeal stops that thread and has to come before seats and
 * tiles go away. The wall animations come back through OnAnimEvent, and whatever has to be shown
 * goes through the virtual seat operations.
 */
#include "client/MahJongClientCore.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "base/LogFile.h"
#include "base/MsgBody.h"
#include "base/port.h"
#include "client/GameMsgBuild.h"
#include "client/IClientFrame.h"
#include "client/IMessageSender.h"
#include "client/ThemeData.h"

namespace {

// The frame window's messages the tiles also use.
const uint32_t MSG_NETWORK_PAUSE = 0x0400 + 1000;
const uint32_t MSG_PLAY_SOUND = 0x0400 + 1001;
const uint32_t REDRAW_TILES = 0x40000000u;

// Sounds of the deal and the wall.
const int SOUND_GROUP_TABLE = 5;
const int SOUND_DEAL = 14;
const int SOUND_SHUFFLE = 12;
const int SOUND_WALL_PUSHED = 19;

void SleepMs(int ms) { PortSleep(static_cast<unsigned>(ms)); }

// Interval and count are raised to at least 1, so an animation built from them has a frame and a
// length even when the theme is absent or its values are 0 or negative.
ThemeTiming TimingOf(IClientFrame* frame, int index) {
  const CThemeData* theme = frame->GetThemeData();
  ThemeTiming t = theme ? theme->m_aTiming[index] : ThemeTiming{1, 1};
  if (t.interval < 1) t.interval = 1;
  if (t.count < 1) t.count = 1;
  return t;
}

bool IsEmptyTile(const TILE_INFO& t) { return t.nCode == 0; }

// The hand's codes with codes[drawn] last: the model gives the last one to
// the drawn tile.
void SetHandDrawnLast(CMahJongPlayer* player, const TILE_CODE* codes, int n, int drawn) {
  uint32_t ordered[GAME_HAND_CAPACITY];
  // The cut comes before drawn is tested, so a drawn index beyond the capacity counts as no drawn
  // tile.
  if (n > GAME_HAND_CAPACITY) n = GAME_HAND_CAPACITY;
  int k = 0;
  // Codes A, B, C with drawn 0 become B, C, A and A is passed as the drawn code. With drawn -1 the
  // order stays and the drawn code is 0.
  for (int i = 0; i < n; ++i)
    if (i != drawn) ordered[k++] = codes[i];
  uint32_t drawnCode = 0;
  if (drawn >= 0 && drawn < n) drawnCode = ordered[k++] = codes[drawn];
  player->SetHand(ordered, k, drawnCode);
}

}  // namespace

// The deal's pause goes through m_pfnDealSleep, which starts as SleepMs. DealStepDone accepts null
// there and then deals without pausing.
CMahJongClientCore::CMahJongClientCore(IClientFrame* frame)
    : m_nRevision(0),
      m_nOpSerial(0),
      m_nOpFlags(0),
      m_nDealCodeCount(0),
      m_nDealCodeNext(0),
      m_nLastTileSeat(CLIENT_NO_SEAT),
      m_nLastTileCode(0),
      m_nWinCheck(CHECK_NONE),
      m_nCallCheck(CHECK_NONE),
      m_nMeldChoices(0),
      m_bTableStarted(0),
      m_nPushWallId(0),
      m_nShuffleId(0),
      m_pfnDealSleep(SleepMs),
      m_pFrame(frame),
      m_bDealRunning(false),
      m_bDealCancel(false) {
  std::memset(&m_tableInfo, 0, sizeof m_tableInfo);
  std::memset(m_anReadyValue, 0, sizeof m_anReadyValue);
  std::memset(m_anDealCode, 0, sizeof m_anDealCode);
  std::memset(&m_winResult, 0, sizeof m_winResult);
  std::memset(m_aMeldChoice, 0, sizeof m_aMeldChoice);
  std::memset(m_anOwnKind, 0, sizeof m_anOwnKind);
}

// The deal thread calls overrides of the derived class, which are gone by the time this runs. A
// derived class therefore joins in its own destructor, as CMahJongClient does, and the thread is
// then no longer joinable here.
CMahJongClientCore::~CMahJongClientCore() {
  if (m_dealThread.joinable()) JoinDeal(CLIENT_DEAL_JOIN_MS);
}

// ------------------------------------------------------------ life cycle

int CMahJongClientCore::OnInitInstance(const MAHJONG_INIT_PARAM* pParam) {
  if (!CMahJongObj::OnInitInstance(pParam)) {
    g_LogFile.Log("【CMahJongClient::OnInitInstance】call CMahJong::OnInitInstance() failed!");
    return 0;
  }
  m_nRevision = GAME_CLIENT_REVISION;
  // A watcher, or a launch with that flag set, counts as started at once. Otherwise OnPlayerReady
  // or OnTableSnapshot sets the mark later.
  if (IsLookOn() || m_pFrame->GetLaunchLastFlag()) m_bTableStarted = 1;
  return 1;
}

int CMahJongClientCore::OnExitInstance() {
  // The thread takes tiles from the base's wall and players, so it has to stop before the base
  // shuts down.
  JoinDeal(CLIENT_DEAL_JOIN_MS);
  return CMahJongObj::OnExitInstance();
}

CMahJongPlayer* CMahJongClientCore::CreatePlayer(int seat, int playerCount) {
  CMahJongPlayer* player = NewPlayer(seat, playerCount);
  if (!player) {
    g_LogFile.Log("【CMahjongClientObj::CreatePlayer】malloc failed");
    return nullptr;
  }
  // Starts with the own hand as the one whose codes are known. OnPlayerReady and OnWatchedHand
  // change this according to what a watcher may see.
  player->m_bHandKnown = seat == GetOwnSeat() ? 1 : 0;
  return player;
}

void CMahJongClientCore::Reset() {
  CMahJongObj::Reset();
  DropLastTile();
  std::memset(m_anDealCode, 0, sizeof m_anDealCode);
  m_nDealCodeCount = m_nDealCodeNext = 0;
  std::memset(m_anOwnKind, 0, sizeof m_anOwnKind);
  ResetOperation();
}

// m_winResult and the entries of m_aMeldChoice keep their old contents. They mean something only
// together with m_nWinCheck and m_nMeldChoices, which are cleared here.
void CMahJongClientCore::ResetOperation() {
  m_nOpSerial = 0;
  m_nOpFlags = 0;
  m_nWinCheck = CHECK_NONE;
  m_nCallCheck = CHECK_NONE;
  m_hints.clear();
  m_nMeldChoices = 0;
}

// ------------------------------------------------------------ lookups

bool CMahJongClientCore::IsLookOn() const { return m_pFrame->IsLookOn(); }

// Chairs above 3 are watchers and share the view of the seat they map to: chair 5 gives seat 1. A
// negative chair counts as seat 0.
int CMahJongClientCore::GetOwnSeat() const {
  int chair = m_pFrame->GetLaunchChair();
  return chair < 0 ? 0 : chair % 4;
}

CMahJongPlayer* CMahJongClientCore::SeatPlayer(int seat) const {
  if (seat < 0 || seat >= m_nPlayerCount || seat >= MAHJONG_MAX_PLAYERS) return nullptr;
  return m_apPlayer[seat];
}

CMahJongPlayer* CMahJongClientCore::GetOwnPlayer() const { return SeatPlayer(GetOwnSeat()); }

// ------------------------------------------------------------ appliers

void CMahJongClientCore::SetTableInfo(const TABLE_INFO& info) {
  m_tableInfo = info;
  m_anTableValue[0] = 0;
  m_anTableValue[1] = static_cast<int>(info.nFlags & TABLE_FLAG_OPTION);
  m_anTableValue[2] = static_cast<int>(info.nTableOption);
  m_nMinFan = static_cast<int>(info.nMinFan);
  m_nTimeRequestsPerHand = static_cast<int>(info.nExtraTimeRequests);
  // For other game types the judge's mode is left alone.
  if ((m_nGameType == 2 || m_nGameType == 5) && m_pJudge)
    m_pJudge->SetMode(1, (info.nFlags & TABLE_FLAG_JUDGE_MODE) ? 1 : 0);
}

// Empties the slots of one seat's wall but leaves the tile objects alone.
void CMahJongClientCore::ClearWallSlots(int seat) {
  CMahJongPlayer* player = SeatPlayer(seat);
  if (!player || m_nWallSize <= 0 || m_nWallSize > MAHJONG_MAX_TILES) return;
  long long start = GetWallStart(player);
  // Two tiles per stack, computed in 64 bits because the stack count comes from a message and
  // could overflow an int when doubled.
  long long n = 2LL * player->m_nWallLength;
  if (start < 0 || n <= 0) return;
  // The wall is a ring. In a wall of 136, a start of 130 with 18 stacks clears 130 to 135 and then
  // 0 to 29, 36 slots in all. The second limit keeps an overlong wall from going round more than
  // once.
  for (long long i = 0; i < n && i < m_nWallSize; ++i) m_apWall[(start + i) % m_nWallSize] = nullptr;
}

// A reply for another seat changes that seat and the banker. The own reply also prepares the whole
// table for a new hand: walls emptied, players reset, indicator forgotten.
void CMahJongClientCore::OnPlayerReady(const READY_REPLY_MSG& reply) {
  CMahJongPlayer* player = SeatPlayer(reply.nSeat);
  if (!player) return;
  const int own = GetOwnSeat();
  const bool isOwn = reply.nSeat == own;
  ClearWallSlots(reply.nSeat);
  if (isOwn) {
    // ClearWallSlots works from the players' wall lengths, so the slots of all seats are emptied
    // before the loop below resets the first player.
    for (int i = 0; i < m_nPlayerCount; ++i) ClearWallSlots(i);
    for (int i = 0; i < m_nPlayerCount; ++i) {
      CMahJongPlayer* p = m_apPlayer[i];
      p->Reset();
      if (p->m_dwFlags & PLAYER_FLAG_READY) SeatSetHighlight(i, 1, 1);
      // Just the banker's seat carries the countdown; the others are set to 0 so that a former
      // banker loses his.
      SeatSetCountdown(i, i == reply.nBanker ? reply.nBankerCountdown : 0);
    }
  }
  SeatSetHighlight(reply.nSeat, 1, 1);
  player->m_bWatchable = static_cast<int>(reply.nWatchable);
  SeatSetReady(reply.nSeat, reply);
  m_nBanker = reply.nBanker;
  if (isOwn) {
    m_pHunIndicator = nullptr;
    for (int i = 0; i < 4; ++i) m_anReadyValue[i] = reply.anCounters[i];
    m_bTableStarted = 1;
    // A watcher sees this hand only if the reply allows it, while a player always knows his own.
    player->m_bHandKnown = IsLookOn() ? static_cast<int>(reply.nWatchable) : 1;
  } else {
    player->m_bHandKnown = 0;
  }
}

void CMahJongClientCore::OnSeating(const SEATING_MSG& seating) {
  m_nBanker = seating.nBanker;
  // The orders have to be stored before UpdateScreenSeats, which turns the table by the own
  // player's order.
  for (int i = 0; i < m_nPlayerCount; ++i) m_apPlayer[i]->m_nOrder = seating.anOrder[i];
  CMahJongPlayer* own = GetOwnPlayer();
  if (!own) return;
  // The mask carries one byte per kind of claim, lowest first: chow, pung, kong, win, as CanClaim
  // reads them. With 0x02000100 the own player may pung from seat 0 and win from seat 1.
  for (int b = 0; b < 4; ++b) own->m_abClaimMask[b] = static_cast<uint8_t>(seating.nClaimMask >> (8 * b));
  UpdateScreenSeats();
}

void CMahJongClientCore::OnRoundWind(const ROUND_WIND_MSG& wind) {
  SetWind(wind.nWind);
  for (int i = 0; i < m_nPlayerCount; ++i) m_apPlayer[i]->ClearFlag(PLAYER_FLAG_READY);
}

void CMahJongClientCore::OnWatchedHand(const WATCHED_HAND_MSG& hand) {
  CMahJongPlayer* player = SeatPlayer(hand.nSeat);
  if (!player) return;
  player->m_bWatchable = player->m_bHandKnown = static_cast<int>(hand.nWatchable);
  const int n = static_cast<int>(hand.nCount);
  if (n < 1) return;
  // A hand that holds a drawn tile has 14, 11, 8, 5 or 2 tiles, which leaves 2 when divided by 3;
  // a waiting one of 13 or 10 leaves 1. The message then gives the drawn tile first, and it is
  // moved behind the others.
  const bool drawn = n % 3 == 2;
  SetHandDrawnLast(player, hand.anCodes, n, drawn ? 0 : -1);
  SeatLayHand(hand.nSeat, 0);
  if (drawn) SeatMoveToEnd(hand.nSeat, hand.anCodes[0]);
}

void CMahJongClientCore::OnHandResult(const CQMMessage& msg, const HAND_RESULT_MSG& result) {
  DropLastTile();
  for (int i = 0; i < m_nPlayerCount; ++i) {
    SeatSetResultHand(i, result);
    m_apPlayer[i]->ApplyResult(msg);
  }
}

void CMahJongClientCore::OnBuildWall(const BUILD_WALL_MSG& wall) {
  int longest = 0;
  for (int i = 0; i < m_nPlayerCount; ++i) {
    m_apPlayer[i]->m_nWallLength = wall.anStacks[i];
    longest = std::max(longest, static_cast<int>(wall.anStacks[i]));
    SeatSetHighlight(i, 0, 0);
  }
  // Every wall slot takes the tile object of its number, as a snapshot's
  // wall does; the deal takes them from there.
  FillWall();
  QueueWallAnimations(longest);
}

// Adds both animations but starts only the shuffle, whose end starts the push in OnAnimEvent.
void CMahJongClientCore::QueueWallAnimations(int longest) {
  const ThemeTiming push = TimingOf(m_pFrame, THEME_TIMING_PUSHTILE);
  const ThemeTiming shuffle = TimingOf(m_pFrame, THEME_TIMING_SHUFFLE);
  ANIM_RECORD rec;
  std::memset(&rec, 0, sizeof rec);
  rec.nLayer = 10;
  rec.nMode = ANIM_MODE_ONCE;
  rec.nParam = static_cast<uint32_t>(longest);
  rec.dwEventMask = ANIM_EVENT_END | ANIM_EVENT_FRAME;
  rec.pSink = this;
  rec.nInterval = push.interval;
  rec.nFrameCount = push.count;
  rec.nKind = ANIM_KIND_PUSH_WALL;
  m_nPushWallId = static_cast<uint32_t>(m_pFrame->AddAnimation(&rec));
  // The push had to be added first, because the shuffle's record carries its id in nX. Layer,
  // mode, parameter, event mask and sink stay as set for the push.
  rec.nX = static_cast<int32_t>(m_nPushWallId);
  rec.nInterval = shuffle.interval;
  rec.nFrameCount = shuffle.count;
  rec.nKind = ANIM_KIND_SHUFFLE;
  m_nShuffleId = static_cast<uint32_t>(m_pFrame->AddAnimation(&rec));
  m_pFrame->StartAnimation(static_cast<int>(m_nShuffleId));
  // Reading waits for both animations: 10 frames of 50 ms and 20 of 40 ms make 1300 ms. A player
  // with the dice queue on gets no pause, and the end of the push asks for the queued throws
  // instead.
  if (!(m_pFrame->IsDiceQueueOn() && !IsLookOn()))
    m_pFrame->PauseNetwork(static_cast<int>(push.interval * push.count + shuffle.interval * shuffle.count));
}

// Starts the deal thread and answers true once it runs. A message that comes while a deal runs or
// a seat holds tiles is dropped with false and changes nothing.
bool CMahJongClientCore::OnDeal(const DEAL_MSG& deal) {
  if (m_bDealRunning.load()) {
    g_LogFile.Log("【CMahJongClient::OnDeal】a deal is still running: message dropped");
    return false;
  }
  // A deal starts the hand on the wall just built: once a seat holds tiles
  // (dealt, or joined by a snapshot) another deal would take them twice.
  for (int i = 0; i < m_nPlayerCount; ++i) {
    if (m_apPlayer[i]->m_nHandCount > 0) {
      g_LogFile.Log("【CMahJongClient::OnDeal】seat %d holds its hand already: message dropped", i);
      return false;
    }
  }
  // A thread that has finished is still joinable, and assigning a new one over it would end the
  // program.
  if (m_dealThread.joinable()) m_dealThread.join();
  BreakWall(deal.nDealer, deal.nDice);
  // Codes beyond the array are ignored. The deal thread hands them to the own tiles in this order.
  m_nDealCodeCount = static_cast<int>(std::min<size_t>(deal.nCount, CLIENT_DEAL_CODES));
  for (int i = 0; i < m_nDealCodeCount; ++i) m_anDealCode[i] = deal.anCodes[i];
  m_nDealCodeNext = 0;
  // Reading stops before the thread starts: its resume could come first.
  m_pFrame->SetNetworkPause(0);
  m_bDealCancel = false;
  // Set here and not in the thread, so that a JoinDeal right after the start already finds the
  // deal running.
  m_bDealRunning = true;
  try {
    m_dealThread = std::thread([this] {
      DealAnimation();
      m_bDealRunning = false;
    });
  } catch (...) {
    // No thread means nobody will resume reading later, so the pause made above is taken back
    // here.
    m_bDealRunning = false;
    m_pFrame->SetNetworkPause(1);
    g_LogFile.Log("【CMahJongClient::OnDeal】the deal thread did not start");
    return false;
  }
  return true;
}

// The code has to be on the tile before it is shown and counted, since CountSeenTile skips a tile
// with code 0. The wild code goes to the game object and to the judge, which have to agree.
void CMahJongClientCore::SetIndicator(CMahJongTile* tile, TILE_CODE code, TILE_CODE wild, int animate) {
  SetDealtCode(tile, code);
  m_pHunIndicator = tile;
  const uint32_t ms = ShowIndicator(tile, animate);
  if (animate) m_pFrame->PauseNetwork(static_cast<int>(ms));
  m_nHunTile = wild;
  if (m_pJudge) m_pJudge->SetHunTile(wild);
  CountSeenTile(tile);
}

void CMahJongClientCore::OnWildTile(const WILD_TILE_MSG& wild) {
  // The tile leaves the wall here, so the following draws no longer find it.
  CMahJongTile* tile = TakeWallTile(wild.bFromFront ? 1 : 0, wild.nSkip);
  if (!tile) {
    g_LogFile.Log("【CMahJongClient::OnWildTile】no wall tile for the indicator");
    return;
  }
  SetIndicator(tile, wild.nIndicator, wild.nWild, 1);
}

// ------------------------------------------------------------ the decision

int CMahJongClientCore::CanClaim(int move, int seat) const {
  // The answer is the bit of the given seat in the claim's mask byte: a win byte of 0x0A allows
  // wins from seats 1 and 3. Once ready is declared, chow and pung are out, while kong and win
  // need a further permission.
  const CMahJongPlayer* own = GetOwnPlayer();
  if (!own || seat < 0 || seat >= m_nPlayerCount) return 0;
  if (own->IsReadyDeclared()) {
    if (move == CLAIM_CHOW || move == CLAIM_PUNG) return 0;
    if (move == CLAIM_KONG && !own->m_nKongPermission) return 0;
    if (move == CLAIM_WIN && !own->CanActWhenReady(CLAIM_WIN, seat)) return 0;
  }
  // OnWin sets state 3 for a reply with status 0; such a player can't win any more in this hand.
  if (own->m_nReadyState == 3 && move == CLAIM_WIN) return 0;
  int byte = move == CLAIM_CHOW ? 0 : move == CLAIM_PUNG ? 1 : move == CLAIM_KONG ? 2 : move == CLAIM_WIN ? 3 : -1;
  // For any other kind of move it is enough that one of the four bytes allows the seat.
  if (byte < 0) {
    uint32_t mask = 0;
    for (int b = 0; b < 4; ++b) mask |= own->m_abClaimMask[b];
    return (mask >> seat) & 1;
  }
  return (own->m_abClaimMask[byte] >> seat) & 1;
}

// Exports the own hand and adds what the judge needs from the table. It reads m_nOpFlags, so the
// offer has to be stored first.
void CMahJongClientCore::FillHandRecord(HAND_INFO* hand) {
  std::memset(hand, 0, sizeof *hand);
  CMahJongPlayer* own = GetOwnPlayer();
  if (!own) return;
  own->ExportHand(hand);
  // Wind 0 gives 0x300, wind 1 gives 0x310.
  hand->nPrevalentWind = (m_nWind + 48) << 4;
  hand->nMinFan = m_nMinFan;
  // On another seat's discard the claimed tile goes into slot 0, the place where the own turn has
  // the drawn tile. The judge thus sees the hand as if the claim had been made.
  if (!(m_nOpFlags & OP_OWN_TURN) && (m_nOpFlags & (OP_CHOW | OP_PUNG | OP_KONG)) && m_pLastDiscard &&
      hand->nTileCount < PLAYER_MAX_HAND) {
    m_pLastDiscard->GetInfo(&hand->tiles[0]);
    ++hand->nTileCount;
  }
}

// Moves the tiles down by one when slot 0 is empty, for judge calls that expect the hand without a
// gap. A filled slot 0 leaves the record unchanged, and nTileCount is not touched in either case.
void CMahJongClientCore::CloseUpRecord(HAND_INFO* hand) const {
  if (!IsEmptyTile(hand->tiles[0])) return;
  std::memmove(&hand->tiles[0], &hand->tiles[1], sizeof hand->tiles - sizeof hand->tiles[0]);
  std::memset(&hand->tiles[PLAYER_MAX_HAND - 1], 0, sizeof hand->tiles[0]);
}

// Finds the winning tile and its source from the offer's flags, has the hand judged and fills the
// message. The flags are tested in a fixed order, so the own turn wins over the rest. The caller's
// record may gain a tile in slot 0.
int CMahJongClientCore::BuildWinMessage(HAND_INFO* hand, CMsgWriter* msg) {
  const int own = GetOwnSeat();
  int source = own;
  TILE_CODE code = 0;
  bool judged = true;
  if (m_nOpFlags & OP_OWN_TURN) {
    code = static_cast<TILE_CODE>(hand->tiles[0].nCode);
  } else if (m_nOpFlags & OP_WIN_ON_DRAW) {
    code = static_cast<TILE_CODE>(hand->tiles[0].nCode);
    m_nKongSeat = -1;
  } else if (m_nOpFlags & OP_CHOW) {
    source = m_nLastDiscardSeat;
    code = m_pLastDiscard ? m_pLastDiscard->m_nCode : 0;
  } else if (m_pKongTile && m_nKongSeat >= 0 && hand->nTileCount < PLAYER_MAX_HAND) {
    // A win on the last kong's tile (robbing the kong).
    source = m_nKongSeat;
    code = m_pKongTile->m_nCode;
    m_pKongTile->GetInfo(&hand->tiles[0]);
    ++hand->nTileCount;
  } else {
    // A win offer naming neither a discard nor a kong tile offers no win.
    judged = false;
  }
  int check = CHECK_NONE;
  if (judged && code != 0 && source >= 0) {
    // The context depends on who gave the tile, so source and code have to be settled before
    // judging.
    hand->nFlags = GetWinContext(own, source, code);
    std::memset(&m_winResult, 0, sizeof m_winResult);
    check = m_pJudge ? m_pJudge->Judge(hand, &m_winResult) : CHECK_NONE;
  }
  m_nWinCheck = check;
  // The message is built even if the check found no win; it then carries no result, and the caller
  // decides whether it is sent.
  if (msg)
    *msg = BuildWin(static_cast<uint32_t>(own), m_nOpSerial, static_cast<uint32_t>(source < 0 ? own : source), code,
                    check != CHECK_NONE ? &m_winResult : nullptr);
  return check;
}

// Despite the name it tests whether all of the 1 to 4 tiles are of the wild tile's kind. Without a
// wild tile (code 0 or 0xFFFF) the answer is 0.
int CMahJongClientCore::IsSameSuitRun(const TILE_INFO* tiles, int n) const {
  if (!tiles || n < 1 || n > 4) return 0;
  for (int i = 0; i < n; ++i) {
    if (tiles[i].nCode == 0 || !IsSameKindCode(static_cast<uint32_t>(tiles[i].nCode), m_nHunTile) ||
        m_nHunTile == 0 || m_nHunTile == 0xFFFF)
      return 0;
  }
  return 1;
}

// Asks the judge for the melds the mask allows and shows them. *ended becomes 1 when the claim was
// made here and OnOperation has nothing left to do.
void CMahJongClientCore::ShowMeldChoices(const HAND_INFO& record, int mask, int ownTurn, int* ended) {
  (void)ownTurn;
  *ended = 0;
  m_nMeldChoices = 0;
  if (!mask || !m_pJudge) return;
  HAND_INFO hand = record;
  if ((m_nOpFlags & OP_SPECIAL) && IsEmptyTile(hand.tiles[0])) CloseUpRecord(&hand);
  m_nMeldChoices = m_pJudge->GetOptions(&hand, mask, m_aMeldChoice, CLIENT_MAX_MELD_CHOICES);
  // The count is used as a limit for m_aMeldChoice, so whatever the judge answers is brought into
  // the array's range.
  if (m_nMeldChoices < 0) m_nMeldChoices = 0;
  if (m_nMeldChoices > CLIENT_MAX_MELD_CHOICES) m_nMeldChoices = CLIENT_MAX_MELD_CHOICES;
  if (m_nMeldChoices == 0) return;
  m_pFrame->ShowActionChoices(m_aMeldChoice, m_nMeldChoices);
  const CMahJongPlayer* own = GetOwnPlayer();
  // After declaring ready the player is not asked: the first choice is claimed at once.
  if (own && own->IsReadyDeclared()) {
    m_pFrame->OnActionChoiceClick(0);
    *ended = 1;
  }
}

// Answers 1 when the user has nothing to decide, either because the offer isn't his or because it
// was answered here, and 0 when his answer is awaited. Flower, win, call and melds are looked at
// in that order, and an automatic answer ends the run.
int CMahJongClientCore::OnOperation(const OPERATION_MSG& op) {
  const uint32_t flags = op.nFlags;
  // Comes before the returns below, because watchers and the other seats have to follow the turn
  // as well.
  if (flags & OP_OWN_TURN) SetLastDiscard(op.nSeat);
  if (IsLookOn()) return 1;
  const int ownSeat = GetOwnSeat();
  CMahJongPlayer* own = GetOwnPlayer();
  if (op.nSeat != ownSeat || !own) {
    ResetOperation();
    return 1;
  }
  // The old offer is cleared before the new serial and flags are stored; the other way round they
  // would be lost, and BuildWinMessage and FillHandRecord read both members.
  ResetOperation();
  m_nOpSerial = op.nSerial;
  m_nOpFlags = flags;
  bool passMark = true;
  const bool ownTurn = (flags & OP_OWN_TURN) != 0;
  const bool ready = own->IsReadyDeclared();

  if (flags & OP_FLOWER) {
    CMahJongTile* flower = own->FindFlowerInHand();
    // A flower is shown without asking and uses up the whole offer, so its other flags are not
    // looked at. With no flower in hand the offer goes on as usual.
    if (flower) {
      CMsgWriter msg = BuildShowFlower(static_cast<uint32_t>(ownSeat), op.nSerial, flower->m_nCode);
      SendMsg(msg.Data());
      ResetOperation();
      return 1;
    }
  }

  HAND_INFO hand;
  FillHandRecord(&hand);

  int win = CHECK_NONE;
  if (flags & OP_WIN) {
    CMsgWriter msg(GM_WIN);
    if (CanClaim(CLAIM_WIN, m_nLastDiscardSeat)) {
      // Works on a copy, because BuildWinMessage may add the kong's tile, and the call and meld
      // checks below need the hand as it was.
      HAND_INFO claim = hand;
      win = BuildWinMessage(&claim, &msg);
    }
    // A player who declared ready takes a possible win automatically.
    if (win == CHECK_POSSIBLE && ready) {
      m_pFrame->SubmitAction(msg.Data());
      return 1;
    }
    // Where the table doesn't insist on the minimum, a hand below it is still offered as a win.
    // m_nWinCheck is stored again because BuildWinMessage left the unadjusted value there.
    if (!(m_tableInfo.nFlags & TABLE_FLAG_MIN_FAN) && win == CHECK_BELOW_MINIMUM && !ready) win = CHECK_POSSIBLE;
    m_nWinCheck = win;
    if (win == CHECK_POSSIBLE) {
      m_pFrame->ShowButton(2, 1);
      if (!ownTurn) m_pFrame->ShowButton(1, 1);
    }
  }

  int call = CHECK_NONE;
  if ((flags & OP_CALL) && !ready) {
    // With this flag the judge examines the hand. Without it the call is offered unchecked, except
    // in game type 1 or after state 3.
    if (m_tableInfo.nFlags & TABLE_FLAG_READY_CHECK) {
      HAND_INFO check = hand;
      if (win != CHECK_POSSIBLE) {
        if (IsEmptyTile(check.tiles[0]) && flags == (OP_CALL | OP_OWN_TURN)) CloseUpRecord(&check);
        const bool firstBanker = m_nBanker == ownSeat && m_abFirstTurn[ownSeat];
        // The extra flag value belongs to game type 2: either the call is the sole thing offered,
        // or the own seat is the banker on its first turn.
        check.nFlags = (m_nGameType == 2 && (flags == OP_CALL || firstBanker)) ? 0x500 : 0;
        call = m_pJudge ? m_pJudge->GetReadyHints(&check, &m_hints) : CHECK_NONE;
      } else {
        CloseUpRecord(&check);
        // A hand that could win can also call, except when at most four tiles are left and all of
        // them are wild tiles.
        call = (check.nTileCount <= 4 && IsSameSuitRun(check.tiles, check.nTileCount)) ? CHECK_NONE : CHECK_POSSIBLE;
      }
    } else if (own->m_nReadyState != 3) {
      call = m_nGameType == 1 ? CHECK_NONE : CHECK_POSSIBLE;
    }
    m_nCallCheck = call;
    if (call == CHECK_POSSIBLE) {
      m_pFrame->ShowButton(10, 1);
      if (!ownTurn) {
        m_pFrame->ShowButton(1, 1);
        m_pFrame->ShowCallSetup(1);
      }
    }
  }

  if (flags & (OP_CHOW | OP_PUNG | OP_KONG | OP_SPECIAL)) {
    int mask = 0;
    // On the own turn kong and special melds are tested against the own seat, otherwise the claims
    // are tested against the seat of the last discard. Outside the own turn a special meld is
    // taken from the offer without a test.
    if (ownTurn) {
      if ((flags & OP_KONG) && CanClaim(CLAIM_KONG, ownSeat)) mask |= OP_KONG;
      if ((flags & OP_SPECIAL) && CanClaim(CLAIM_KONG, ownSeat)) mask |= OP_SPECIAL;
    } else {
      if ((flags & OP_CHOW) && CanClaim(CLAIM_CHOW, m_nLastDiscardSeat)) mask |= OP_CHOW;
      if ((flags & OP_PUNG) && CanClaim(CLAIM_PUNG, m_nLastDiscardSeat)) mask |= OP_PUNG;
      if ((flags & OP_KONG) && CanClaim(CLAIM_KONG, m_nLastDiscardSeat)) mask |= OP_KONG;
      if (flags & OP_SPECIAL) mask |= OP_SPECIAL;
    }
    // Once the wall is empty no meld is offered, and the empty mask makes ShowMeldChoices return
    // without asking the judge.
    if (m_bWallEmpty) mask = 0;
    int ended = 0;
    ShowMeldChoices(hand, mask, ownTurn, &ended);
    if (ended) return 1;
  }

  if (ownTurn) {
    // A ready player discards what he has just drawn. If no drawn tile is recorded, the last tile
    // of the hand takes its place; a possible win has already returned above.
    if (ready) {
      CMahJongTile* drawn = own->m_pDrawnTile ? own->m_pDrawnTile
                                              : (own->m_nHandCount > 0 ? own->m_apHand[own->m_nHandCount - 1] : nullptr);
      m_pFrame->RequestDiscard(drawn);
      return 1;
    }
    passMark = false;
  }

  if (win == CHECK_POSSIBLE || call == CHECK_POSSIBLE) {
    m_pFrame->FlashMainWindow();
    return 0;
  }
  // With nothing to offer on another seat's tile, the pass is sent without asking. The own turn is
  // exempt through passMark, since it waits for a discard.
  if (m_nMeldChoices == 0 && passMark) {
    CMsgWriter pass = BuildPass(static_cast<uint32_t>(ownSeat), op.nSerial);
    m_pFrame->SubmitAction(pass.Data());
    return 1;
  }
  m_pFrame->FlashMainWindow();
  return 0;
}

// Judges the current hand for a call outside an offer. It refills m_hints but leaves m_nCallCheck
// as the last offer set it.
int CMahJongClientCore::CheckCall() {
  CMahJongPlayer* own = GetOwnPlayer();
  if (!own || !m_pJudge) return CHECK_NONE;
  HAND_INFO hand;
  std::memset(&hand, 0, sizeof hand);
  own->ExportHand(&hand);
  hand.nMinFan = m_nMinFan;
  hand.nPrevalentWind = (m_nWind + 48) << 4;
  const int seat = GetOwnSeat();
  if (m_nBanker == seat && m_abFirstTurn[seat]) hand.nFlags |= 0x500;
  hand.nFlags &= ~16;
  return m_pJudge->GetReadyHints(&hand, &m_hints);
}

// *result points at the member itself, so the next judged win overwrites what the caller sees. It
// says something only if the returned check isn't CHECK_NONE.
int CMahJongClientCore::GetWinCheck(const FAN_RESULT** result) const {
  if (result) *result = &m_winResult;
  return m_nWinCheck;
}

int CMahJongClientCore::GetCallCheck(const std::vector<READY_HINT>** hints) const {
  if (hints) *hints = &m_hints;
  return m_nCallCheck;
}

void CMahJongClientCore::ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) {
  if (m_pJudge && result && list) m_pJudge->GetFanDetails(result, list);
}

// ------------------------------------------------------------ counts

void CMahJongClientCore::CountSeenTile(const CMahJongTile* tile) {
  // Code 0 is a tile whose face isn't known, which can't be counted for any kind.
  if (!tile || tile->m_nCode == 0) return;
  TILE_KIND_ENTRY* e = GetTileKindEntry(TileSuit(tile->m_nCode), TileRank(tile->m_nCode));
  if (e) ++e->nShown;
}

int CMahJongClientCore::RemainingOfKind(uint32_t code) const {
  const int suit = TileSuit(code), rank = TileRank(code);
  int kind = -1;
  // Index into the own counts: suit 2 rank 5 gives 23, suit 4 rank 1 gives 32. A code outside the
  // table has no tiles remaining.
  if (suit >= 0 && suit <= 3)
    kind = suit * 9 + rank;
  else if (suit == 4)
    kind = rank + 31;
  if (kind < 0 || kind >= CLIENT_OWN_KINDS) return 0;
  const TILE_KIND_ENTRY* e = const_cast<CMahJongClientCore*>(this)->GetTileKindEntry(suit, rank);
  // There are four tiles of a kind: with one in the own hand and two shown, one is left. The own
  // part is as recent as the last CountOwnKinds.
  const int left = 4 - m_anOwnKind[kind] - (e ? e->nShown : 0);
  return left < 0 ? 0 : left;
}

void CMahJongClientCore::CountOwnKinds() {
  std::memset(m_anOwnKind, 0, sizeof m_anOwnKind);
  SeatCountKinds(GetOwnSeat(), m_anOwnKind, CLIENT_OWN_KINDS);
}

// m_nLastTileSeat holds a screen seat, not a table seat. Seat and code are remembered so that
// RevealLastTile can uncover a tile that was first shown hidden.
void CMahJongClientCore::SetLastTile(int seat, uint32_t code, int hidden) {
  m_nLastTileSeat = ScreenSeatOf(seat);
  m_nLastTileCode = code;
  ShowLastTile(m_nLastTileSeat, code, hidden);
}

void CMahJongClientCore::RevealLastTile() { ShowLastTile(m_nLastTileSeat, m_nLastTileCode, 0); }

// The code is kept, but without a seat a later RevealLastTile shows nothing new.
void CMahJongClientCore::DropLastTile() {
  m_nLastTileSeat = CLIENT_NO_SEAT;
  ShowLastTile(CLIENT_NO_SEAT, 0, 0);
}

void CMahJongClientCore::UpdateScreenSeats() {
  const CMahJongPlayer* own = GetOwnPlayer();
  if (!own) return;
  for (int i = 0; i < m_nPlayerCount; ++i) SeatSetViewSeat(i, own->m_nOrder);
}

int CMahJongClientCore::SendMsg(const void* msg) { return m_pSender ? m_pSender->SendMsg(msg, 0) : 0; }

// ------------------------------------------------------------ snapshot

void CMahJongClientCore::OnTableSnapshot(const SNAPSHOT_MSG& s) {
  // Rebuilds the table from nothing. The wall's size and lengths come first, since breaking and
  // filling it depend on them, then the indicator, the seats, and last what the phase adds.
  Reset();
  for (int i = 0; i < 4; ++i) m_anReadyValue[i] = s.anCounters[i];
  SetWallSize(s.nWallSize);
  for (int i = 0; i < MAHJONG_MAX_PLAYERS; ++i) m_abFirstTurn[i] = s.anFirstTurn[i];
  const int own = GetOwnSeat();
  // There is a wall from phase 1 on, and in phase 0 only if the first counter is at least 1.
  if (s.nPhase >= 1 || (s.nPhase == 0 && m_anReadyValue[0] >= 1)) {
    for (int i = 0; i < m_nPlayerCount; ++i) m_apPlayer[i]->m_nWallLength = s.anWallStacks[i];
    BreakWall(s.nDealer, s.nDice);
    FillWall();
    LayWallTiles();
    if (s.nIndicator != 0) {
      // The indicator comes off the new wall as it did in play, but without animation or pause.
      CMahJongTile* tile = TakeWallTile(1, 0);
      if (tile) SetIndicator(tile, s.nIndicator, s.nWild, 0);
    }
  }
  for (int i = 0; i < m_nPlayerCount; ++i) {
    SeatApplySnapshot(i, s, own);
    // A seat that is ready for the next hand has no wall standing, the same state OnPlayerReady
    // leaves.
    if (m_apPlayer[i]->m_dwFlags & PLAYER_FLAG_READY) ClearWallSlots(i);
  }
  if (s.nPhase == TABLE_PHASE_DEALING) {
    // No deal animation runs after a snapshot, so the reply it would have sent goes out here.
    // Watchers don't send it.
    if (!IsLookOn()) {
      CMsgWriter reply = BuildDealReply(static_cast<uint32_t>(own));
      SendMsg(reply.Data());
    }
  } else if (s.nPhase == TABLE_PHASE_PLAYING) {
    m_nLastDiscardSeat = s.nLastDiscardSeat;
    // The message names the tile by code only, so the object is looked up among the rivers, and
    // the kong's tile among the melds. Code 0 means there is none.
    m_pLastDiscard = s.nLastDiscard ? FindRiverTile(s.nLastDiscard) : nullptr;
    if (m_pLastDiscard) SetLastTile(s.nLastDiscardSeat, s.nLastDiscard, 0);
    m_nKongSeat = s.nLastKongSeat;
    m_pKongTile = s.nLastKong ? FindMeldTile(s.nLastKong) : nullptr;
  } else if (s.nPhase == TABLE_PHASE_IDLE) {
    CMahJongPlayer* ownPlayer = GetOwnPlayer();
    // The own player is already ready, so the other seats are cleared as his ready reply would
    // have done.
    if (ownPlayer && (ownPlayer->m_dwFlags & PLAYER_FLAG_READY)) {
      m_pHunIndicator = nullptr;
      for (int i = 0; i < m_nPlayerCount; ++i) {
        if (i == own) continue;
        ClearWallSlots(i);
        m_apPlayer[i]->Reset();
        SeatSetHighlight(i, 1, 1);
      }
    }
  }
  // Joining a hand under way, or after the own ready: the table has
  // started as it would have by the own ready reply (no waiting picture,
  // no table-information panel).
  const CMahJongPlayer* ownPlayer = GetOwnPlayer();
  if (s.nPhase != TABLE_PHASE_IDLE || (ownPlayer && (ownPlayer->m_dwFlags & PLAYER_FLAG_READY))) m_bTableStarted = 1;
}

// ------------------------------------------------------------ win reply

void CMahJongClientCore::OnWin(const WIN_REPLY_MSG& reply) {
  // Status 0 opens the hand for nShowMs and covers it again afterwards, leaving the player in
  // state 3. With any other status the winning tile moves from the seat that gave it to the
  // winner's hand.
  CMahJongPlayer* winner = SeatPlayer(reply.nWinner);
  if (!winner) return;
  if (reply.nStatus == 0) {
    winner->m_nReadyState = 3;
    const int n = static_cast<int>(reply.nCount);
    int drawn = -1;
    // Source and winner are the same for a self-drawn win. The tile is searched from the end, so
    // of several equal ones the last counts as drawn.
    if (reply.nSource == reply.nWinner)
      for (int i = n - 1; i >= 0; --i)
        if (reply.anCodes[i] == reply.nWinTile) {
          drawn = i;
          break;
        }
    SetHandDrawnLast(winner, reply.anCodes, n, drawn);
    winner->SortHand();
    SeatLayHand(reply.nWinner, 1);
    // Comes after sorting and laying out, which would otherwise put the winning tile back among
    // the others.
    if (drawn >= 0) SeatMoveToEnd(reply.nWinner, reply.nWinTile);
    // The division rounds down, and a time shorter than one frame starts no animation.
    const uint32_t frames = reply.nShowMs > 0 ? static_cast<uint32_t>(reply.nShowMs) / CLIENT_SHOW_HAND_FRAME_MS : 0;
    if (frames > 0) {
      ANIM_RECORD rec;
      std::memset(&rec, 0, sizeof rec);
      rec.nLayer = 10;
      rec.nInterval = CLIENT_SHOW_HAND_FRAME_MS;
      rec.nFrameCount = frames;
      rec.nMode = ANIM_MODE_ONCE;
      rec.nKind = ANIM_KIND_REFUSED_HAND;
      rec.nParam = static_cast<uint32_t>(reply.nWinner);
      rec.dwEventMask = ANIM_EVENT_END;
      rec.pSink = this;
      int id = m_pFrame->AddAnimation(&rec);
      if (id) m_pFrame->StartAnimation(id);
    }
    m_pFrame->PauseNetwork(reply.nShowMs);
    return;
  }
  // A self-drawn tile is in the winner's hand already, so nothing has to move.
  if (reply.nSource == reply.nWinner) return;
  CMahJongPlayer* source = SeatPlayer(reply.nSource);
  if (!source) return;
  CMahJongTile* tile = nullptr;
  // A robbed kong gives up the tile from its meld, any other win takes the newest tile of the
  // source's river.
  if (IsLastKongTile(reply.nWinTile)) {
    tile = source->TakeKongTile(reply.nWinTile);
    DropLastTile();
  } else {
    tile = source->PopRiver();
  }
  if (tile) winner->AddHandTile(tile);
}

// ------------------------------------------------------------ the deal

void CMahJongClientCore::DealTilesTo(int seat, int count, int bankerExtra) {
  // Takes count tiles from the wall, and one more when bankerExtra is set, which skips
  // m_nBankerSkip tiles. If the wall runs out, the seat gets what was taken so far.
  CMahJongPlayer* player = SeatPlayer(seat);
  if (!player) return;
  CMahJongTile* tiles[GAME_HAND_CAPACITY];
  int n = 0;
  const bool own = seat == GetOwnSeat();
  {
    CSpriteLock sprites(m_pFrame);
    player->Lock();
    for (int i = 0; i <= count && n < GAME_HAND_CAPACITY; ++i) {
      if (i == count && !bankerExtra) break;
      CMahJongTile* tile = TakeWallTile(1, i == count ? m_nBankerSkip : 0);
      if (!tile) break;
      // Only the own tiles receive codes, in the order of the message.
      if (own && m_nDealCodeNext < m_nDealCodeCount) SetDealtCode(tile, m_anDealCode[m_nDealCodeNext++]);
      tiles[n++] = tile;
    }
    SeatAddDealt(seat, tiles, n);
    player->Unlock();
  }
  // Called after both locks are released: it sleeps, and painting would stand still for that time.
  DealStepDone();
}

void CMahJongClientCore::DealStepDone() {
  // Posted rather than called, because this runs on the deal thread.
  m_pFrame->PostFrameMessage(MSG_PLAY_SOUND, SOUND_GROUP_TABLE, SOUND_DEAL);
  m_pFrame->RequestRedraw(REDRAW_TILES);
  if (m_pfnDealSleep) m_pfnDealSleep(CLIENT_DEAL_PAUSE_MS);
}

void CMahJongClientCore::DealAnimation() {
  // Body of the deal thread. With 3 rounds and m_nGrabHalf 2, the seats take 4 tiles at a time up
  // to 12, then one more each, and the banker a second one: 13 tiles, and 14 for him.
  const int players = m_nPlayerCount;
  int order[MAHJONG_MAX_PLAYERS];
  int seat = m_nBanker >= 0 ? NormalizeSeat(m_nBanker) : 0;
  for (int k = 0; k < players; ++k) {
    order[k] = seat;
    seat = GetNextSeat(seat);
  }
  for (int round = 0; round < m_nGrabRounds; ++round)
    for (int k = 0; k < players; ++k) {
      // JoinDeal's cancel takes effect between two steps. A cancelled deal ends without resuming
      // the reading of messages.
      if (DealCancelled()) return;
      DealTilesTo(order[k], 2 * m_nGrabHalf, 0);
    }
  if (DealCancelled()) return;
  CMsgWriter reply = BuildDealReply(static_cast<uint32_t>(GetOwnSeat()));
  // The call waits until the frame has handled it, so the reply in this function may be passed by
  // address. No lock is held here, as the main thread may need one before it answers.
  m_pFrame->SendFrameMessage(FRAME_MSG_DEAL_REPLY, 0, reinterpret_cast<intptr_t>(reply.Data()));
  for (int k = 0; k < players; ++k) {
    if (DealCancelled()) return;
    DealTilesTo(order[k], 1, k == 0);
  }
  if (DealCancelled()) return;
  // The very last step: messages that follow the deal must find all hands complete.
  m_pFrame->SendFrameMessage(MSG_NETWORK_PAUSE, 1, 0);
}

// True when no deal thread is left, false when it didn't stop in time and was detached.
bool CMahJongClientCore::JoinDeal(int ms) {
  if (!m_dealThread.joinable()) return true;
  m_bDealCancel = true;
  const auto start = std::chrono::steady_clock::now();
  while (m_bDealRunning.load()) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (spent >= ms) break;
    // The deal thread may be waiting in SendFrameMessage for this very thread. A plain join would
    // block both, so sent messages are served while waiting.
    m_pFrame->WaitServingSent(10);
  }
  if (m_bDealRunning.load()) {
    g_LogFile.Log("【CMahJongClient::JoinDeal】the deal thread did not stop within %d ms and is left", ms);
    m_dealThread.detach();
    return false;
  }
  m_dealThread.join();
  return true;
}

// ------------------------------------------------------------ wall animations

void CMahJongClientCore::ShuffleStep(const ANIM_RECORD& record) {
  for (int i = 0; i < m_nPlayerCount; ++i)
    SeatLayoutWall(i, static_cast<int>(record.nFrame), static_cast<int>(record.nFrameCount));
  // Heard on every second frame: 1, 3, 5 and so on.
  if (record.nFrame % 2 == 1) m_pFrame->PostFrameMessage(MSG_PLAY_SOUND, SOUND_GROUP_TABLE, SOUND_SHUFFLE);
}

void CMahJongClientCore::PushWallStep(const ANIM_RECORD& record) {
  for (int i = 0; i < m_nPlayerCount; ++i) SeatShiftWall(i, static_cast<int>(record.nFrame));
}

int CMahJongClientCore::OnAnimEvent(uint32_t event, ANIM_RECORD* record) {
  if (!record) return 0;
  switch (record->nKind) {
    case ANIM_KIND_SHUFFLE:
      if (event == ANIM_EVENT_FRAME) ShuffleStep(*record);
      if (event == ANIM_EVENT_END) {
        // nX holds the push animation's id, put there by QueueWallAnimations.
        m_pFrame->StartAnimation(record->nX);
        m_pFrame->PostFrameMessage(MSG_PLAY_SOUND, SOUND_GROUP_TABLE, SOUND_WALL_PUSHED);
      }
      break;
    case ANIM_KIND_PUSH_WALL:
      if (event == ANIM_EVENT_FRAME) PushWallStep(*record);
      if (event == ANIM_EVENT_END) {
        // The frames only shifted the walls, so the tiles are now set to their final places.
        LayWallTiles();
        m_pFrame->RequestRedraw(REDRAW_TILES);
        if (!IsLookOn() && m_pFrame->GetQueuedDiceCount() > 0)
          m_pFrame->PostFrameMessage(FRAME_MSG_PLAY_QUEUED_DICE, 0, 0);
      }
      break;
    case ANIM_KIND_REFUSED_HAND:
      if (event == ANIM_EVENT_END) {
        const int seat = static_cast<int>(record->nParam);
        CMahJongPlayer* player = SeatPlayer(seat);
        if (!player) break;
        SeatLayHand(seat, 0);
        // The win reply gave the codes of a hand this client normally doesn't know. They are set
        // back to 0 now that it is covered, under the player's lock because other threads use the
        // hand.
        if (!player->m_bHandKnown) {
          player->Lock();
          for (int i = 0; i < player->m_nHandCount; ++i) player->m_apHand[i]->SetCode(0);
          player->Unlock();
        }
        m_pFrame->RequestRedraw(REDRAW_TILES);
      }
      break;
    default:
      break;
  }
  return 0;
}
