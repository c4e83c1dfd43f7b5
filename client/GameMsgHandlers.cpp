/*
 * Dispatches the messages of the table connection to one handler each and applies them to the game
 * object and the frame. A typical handler checks that the game exists, reads the body into a
 * record, changes the game, then updates sounds, effects, buttons and layers through the frame.
 * The game is created by OnReqBaseInfo, and handlers that need it drop their message before that.
 * Shared state includes the dice queue, the hidden discard, the win animation's id and the switch
 * that turns the prop service off after a failure.
 */
#include "client/GameMsgHandlers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/MsgBody.h"
#include "base/port.h"
#include "client/GameMsgBuild.h"
#include "client/IClientFrame.h"
#include "client/IMessageSender.h"
#include "client/ThemeData.h"
#include "platform/net/PlatformMessages.h"
#include "res/resource.h"

namespace {

const uint32_t LAYERS_ALL_LEVELS = 0x80000000u;
const uint32_t LAYERS_TILES_SEATS = 0x40000000u;

// Sounds of the table (group 5), the claims (group 4), auto-play (group 6).
enum {
  SOUND_GROUP_PHRASE = 1,
  SOUND_GROUP_DISCARD = 2,
  SOUND_GROUP_CLAIM = 4,
  SOUND_GROUP_TABLE = 5,
  SOUND_GROUP_SYSTEM = 6,
  SOUND_REFUSED_WIN = 24,
  SOUND_HAND_OVER = 11,
  SOUND_HAND_STARTS = 17,
};

const int PROP_FAN_HELPER = 11000;
const int PROP_DRAW_CHOICE = 11005;
const int CALL_DISCARD_PAUSE_MS = 500;
const int NOTICE_HAND_OVER_PAUSE_MS = 2000;
const int NOTICE_HAND_STARTS_PAUSE_MS = 600;
const int SNAPSHOT_TIMER_MS = 5000;
const int WIN_FAIL_SECONDS = 10;
const int CLAIM_LABEL_MS = 1000;
const int PROP_FIND_INFO_SECONDS = 20;
const int WARNING_SECONDS = 10;
// The longest timer a window accepts (the pause of notice 13).
const uint32_t MAX_PAUSE_MS = 0x7FFFFFFF;

// The default behind m_pfnSleep. OnCall tests that pointer, so a null one simply leaves the pause
// out.
void SleepMs(int ms) { PortSleep(static_cast<unsigned>(ms)); }

}  // namespace

// Builds a table row from one method name, so the text and the member pointer cannot drift apart.
#define H(id, fn) {id, #fn, &CGameMsgHandlers::fn}

const CGameMsgHandlers::HANDLER_ENTRY* CGameMsgHandlers::HandlerTable(size_t* count) {
  // An id needs a row here even when nothing is done for it: OnEmpty keeps such a message from
  // reaching the prop service, which is offered every id without a row.
  static const HANDLER_ENTRY table[] = {
      H(GM_BASE_INFO, OnReqBaseInfo),
      H(GM_TABLE_INFO, OnTableInfo),
      H(GM_READY_REPLY, OnReadyReply),
      H(GM_FAN_DATA, OnFanData),
      H(GM_SEATING, OnSeating),
      H(GM_ROUND_WIND, OnRoundWind),
      H(GM_WATCHABLE_REPLY, OnWatchedHand),
      H(GM_HAND_RESULT, OnHandResult),
      H(GM_QUIT_MODE, OnQuitMode),
      H(GM_MULTIPLE, OnMultiple),
      H(GM_MULTIPLE_REPLY, OnMultipleReply),
      H(GM_AWARD, OnAward),
      H(GM_BUILD_WALL, OnBuildWall),
      H(GM_DICE, OnDice),
      H(GM_DEAL, OnDeal),
      H(GM_WILD_TILE, OnWildTile),
      H(GM_OPERATION, OnOperation),
      H(GM_OPERATION_REPLY, OnOperationReply),
      H(GM_SHOW_FLOWER, OnShowFlower),
      H(GM_DISCARD, OnDiscard),
      H(GM_DRAW_TILE, OnDrawTile),
      H(GM_CALL, OnCall),
      H(GM_CHOW, OnChow),
      H(GM_PUNG, OnPung),
      H(GM_KONG, OnKong),
      H(GM_WIN_REPLY, OnWinReply),
      H(GM_TABLE_SNAPSHOT, OnTableSnapshot),
      H(GM_VOICE_PHRASE, OnVoicePhrase),
      H(GM_TABLE_NOTICE, OnTableNotice),
      H(GM_PLAYER_OPTION, OnPlayerOption),
      H(GM_SEAT_EFFECT, OnSeatEffect),
      H(GM_EXTRA_TIME_REPLY, OnExtraTimeReply),
      H(GM_PROPS_ENABLE, OnPropsEnable),
      H(GM_PROP_STATE, OnPropState),
      H(GM_HAND_CODES, OnHandCodes),
      H(GM_PROP_FIND_INFO, OnPropFindInfo),
      H(GM_CALL_STATE, OnCallState),
      H(GM_FAN_HELPER, OnFanHelper),
      H(GM_PROP_EFFECTS, OnPropEffects),
      H(GM_PROP_LIST, OnPropList),
      H(GM_PROP_USE_REPLY, OnPropUseReply),
      H(GM_PROP_RESULT, OnPropResult),
      H(PM_ADVERT, OnAdvert),
      H(PM_QUERY_OPTIONS, OnQueryOptions),
      H(PM_EXCHANGE_OFFER, OnExchangeOffer),
      H(PM_EXCHANGE_REPLY, OnExchangeReply),
      H(PM_NOTICE, OnNotice),
      H(PM_PLAYER_MONEY, OnPlayerMoney),
      H(PM_CHARGE_OFFER, OnChargeOffer),
      H(PM_CHARGE_REPLY, OnChargeReply),
      H(PM_SOUND_OBJECT, OnSoundObjectMsg),
      H(PM_USER_DROPPED, OnPlayerDroppedMsg),
      H(PM_USER_RETURNED, OnPlayerBackMsg),
      H(PM_EXIT_GAME_REPLY, OnPlayerLeftMsg),
      H(PM_AUTO_PLAY_REPLY, OnAutoPlayMsg),
      H(GM_B030, OnEmpty),
      H(GM_B031_REPLY, OnEmpty),
      H(GM_B088_REPLY, OnEmpty),
      H(GM_REFRESH_REPLY, OnEmpty),
      H(PM_LOGOFF_REPLY, OnLogoffReply),
  };
  if (count) *count = sizeof table / sizeof table[0];
  return table;
}

#undef H

// A linear search in which the first row with the id wins, so a second row for the same id would
// never run. A null result is normal and sends the message on to the props.
const CGameMsgHandlers::HANDLER_ENTRY* CGameMsgHandlers::FindHandler(uint32_t id) {
  size_t n = 0;
  const HANDLER_ENTRY* table = HandlerTable(&n);
  for (size_t i = 0; i < n; ++i)
    if (table[i].nId == id) return &table[i];
  return nullptr;
}

// No game exists yet: m_pGame stays null until OnReqBaseInfo has initialised one, and the dice
// queue and the props start switched on.
CGameMsgHandlers::CGameMsgHandlers(IClientFrame* frame, IMessageSender* sender)
    : m_pfnSleep(SleepMs),
      m_pFrame(frame),
      m_pSender(sender),
      m_pGame(nullptr),
      m_nSilentCount(0),
      m_nDiceQueued(0),
      m_bDiceQueueOn(true),
      m_nExchangeRate(DEFAULT_EXCHANGE_RATE),
      m_pMarkedDiscard(nullptr),
      m_nWinAnimId(0),
      m_bPropsOn(true) {
  std::memset(m_aDiceQueue, 0, sizeof m_aDiceQueue);
  std::memset(m_anDiceSize, 0, sizeof m_anDiceSize);
}

CGameMsgHandlers::~CGameMsgHandlers() { DestroyGame(); }

// Does nothing without a game, so a repeated call is harmless. The deal is joined before the
// instance is closed and deleted, because it works on that object. The marked discard points at a
// tile of the game and must be forgotten with it.
void CGameMsgHandlers::DestroyGame() {
  if (!m_pGame) return;
  m_pGame->JoinDeal(CLIENT_DEAL_JOIN_MS);
  m_pGame->ExitInstance();
  delete m_pGame;
  m_pGame = nullptr;
  m_pMarkedDiscard = nullptr;
}

// ------------------------------------------------------------ helpers

bool CGameMsgHandlers::NeedGame(const CQMMessage& msg, const char* where) const {
  // The guard at the top of handlers that use m_pGame or dereference Player(). The caller has to
  // return on false; the message is logged and not kept for later.
  if (m_pGame) return true;
  g_LogFile.Log("【CMainFrame::%s】message 0x%08X before the table's set-up: dropped", where,
                static_cast<unsigned>(msg.Id()));
  return false;
}

// Before the set-up the largest table is assumed, so handlers that run without a game can still
// give ReadGameMsg a player count.
int CGameMsgHandlers::Players() const { return m_pGame ? m_pGame->m_nPlayerCount : GAME_MAX_PLAYERS; }
int CGameMsgHandlers::OwnSeat() const { return m_pGame ? m_pGame->GetOwnSeat() : 0; }
bool CGameMsgHandlers::LookOn() const { return m_pFrame->IsLookOn(); }

// Gives null without a game or for a seat outside the table. Handlers that dereference the result
// at once depend on NeedGame and on a seat that was checked before.
CMahJongPlayer* CGameMsgHandlers::Player(int seat) const {
  if (!m_pGame || seat < 0 || seat >= m_pGame->m_nPlayerCount) return nullptr;
  return m_pGame->m_apPlayer[seat];
}

CMahJongPlayer* CGameMsgHandlers::PlayerByName(const char* userId) const {
  return m_pGame ? m_pGame->FindPlayerByName(userId) : nullptr;
}

// Plays with the seat's own voice and sound scheme. For an unknown seat it falls back to voice -1
// and scheme 0. The result tells OnCall whether a sound was played.
int CGameMsgHandlers::PlaySeatSound(int seat, int group, int id) {
  const CMahJongPlayer* p = Player(seat);
  return m_pFrame->PlayGameSound(group, id, p ? p->m_nVoice : -1, p ? p->m_nSoundScheme : 0, 0);
}

// Queues an effect that runs once and reports its events to the frame's sink. The id is not kept,
// so the effect cannot be removed from here later; OnWinReply fills its own record because it
// needs the id.
void CGameMsgHandlers::QueueEffect(int layer, uint32_t interval, uint32_t frames, uint32_t kind, uint32_t param,
                                   uint32_t events, int x, int y) {
  ANIM_RECORD rec;
  std::memset(&rec, 0, sizeof rec);
  rec.nX = x;
  rec.nY = y;
  rec.nLayer = layer;
  rec.nInterval = interval;
  rec.nFrameCount = frames;
  rec.nMode = ANIM_MODE_ONCE;
  rec.nKind = kind;
  rec.nParam = param;
  rec.dwEventMask = events;
  rec.pSink = m_pFrame->GetFrameSink();
  const int id = m_pFrame->AddAnimation(&rec);
  // An id of 0 means that the list did not take the record, so there is nothing to start.
  if (id) m_pFrame->StartAnimation(id);
}

// A message whose builder refused its arguments is dropped here without a log line; the builder
// has already written one where it refuses on purpose.
void CGameMsgHandlers::SendWhole(const CMsgWriter& msg) {
  if (msg.Ok()) m_pFrame->SendGameMsg(msg.Data());
}

// A one-way switch: the handlers set m_bPropsOn to false here and never back to true. Later
// failures return at once, so the log line and DisableProps come once.
void CGameMsgHandlers::PropsFailed(const char* where) {
  if (!m_bPropsOn) return;
  g_LogFile.Log("【CMainFrame::%s】the prop service failed: props are off", where);
  m_bPropsOn = false;
  m_pFrame->DisableProps();
}

// ------------------------------------------------------------ the switch

void CGameMsgHandlers::OnGameMessage(const CQMMessage& msg) {
  // Any message counts as a sign of life, including one that is unknown or turns out to be
  // malformed.
  m_nSilentCount = 0;
  const HANDLER_ENTRY* entry = FindHandler(msg.Id());
  if (entry) {
    (this->*entry->pfn)(msg);
    return;
  }
  // A false answer from the prop service is taken as its failure and switches props off for the
  // rest of the table.
  if (m_bPropsOn && !m_pFrame->HandToProps(msg)) PropsFailed("OnGameMessage");
}

void CGameMsgHandlers::OnEmpty(const CQMMessage& /*msg*/) {}
void CGameMsgHandlers::OnLogoffReply(const CQMMessage& /*msg*/) {}

void CGameMsgHandlers::OnConnectionLost() {
  // The second timer stops before the program is asked to quit, so it does not go on ticking
  // during the shutdown.
  m_pFrame->KillFrameTimer(FRAME_TIMER_SECOND);
  m_pFrame->SetQuitMode(0, 1);
  m_pFrame->QuitProgram(-1);
}

// ------------------------------------------------------------ set-up

void CGameMsgHandlers::OnReqBaseInfo(const CQMMessage& msg) {
  // A second set-up would replace m_pGame and lose the running game, so only the first one counts.
  if (m_pGame) {
    g_LogFile.Log("【CMainFrame::OnReqBaseInfo】the table is set up already: message ignored");
    return;
  }
  BASE_INFO_MSG info;
  // The table's size comes with this very message, so the body is read against the maximum.
  if (!ReadGameMsg(msg, GAME_MAX_PLAYERS, &info)) return;
  MAHJONG_INIT_PARAM p;
  std::memset(&p, 0, sizeof p);
  p.nGameType = info.anInit[0];
  p.nParam1 = info.anInit[1];
  p.nPlayerCount = info.anInit[2];
  p.nTileSet = info.anInit[3];
  p.nParam4 = info.anInit[4];
  p.nGrabHalf = info.anInit[5];
  p.nGrabRounds = info.anInit[6];
  p.nBankerSkip = info.anInit[7];
  p.nJudgeMode = 0;
  p.pSender = m_pSender;
  CMahJongClientCore* game = NewGame();
  // The game is handed to m_pGame only after InitInstance succeeds. Until then other handlers
  // still see no game, and on failure the local pointer is deleted, which also works when it is
  // null.
  if (!game || !game->InitInstance(&p)) {
    g_LogFile.Log("【CMainFrame::OnReqBaseInfo】obj(0x%08X)",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(game)));
    delete game;
    m_pFrame->QuitProgram(1);
    return;
  }
  m_pGame = game;
  const int gameNumber = m_pFrame->GetGameId(m_pGame->m_nGameType);
  // Bounded by both counts, because the game's number of players and the number of records sent
  // come from separate fields.
  for (int i = 0; i < m_pGame->m_nPlayerCount && i < info.nPlayers; ++i) {
    m_pGame->m_apPlayer[i]->SetInfo(&info.players[i]);
    if (!m_pFrame->CreateAvatar(i, &info.players[i], gameNumber)) {
      g_LogFile.Log("【CMainFrame::OnReqBaseInfo】create no.%d avatar (%s[%s]) failed", i,
                    info.players[i].szUserId, info.players[i].szName);
      m_pFrame->QuitProgram(1);
      return;
    }
  }
  m_pGame->UpdateScreenSeats();
  m_pFrame->SetFrameTimer(FRAME_TIMER_SECOND, 1000);
  // The outcomes differ: without a result window the program quits, without a score window the
  // table keeps running. Both of these, and windows that come later, return before the sound
  // option below is sent.
  switch (m_pFrame->CreateTableWindows()) {
    case IClientFrame::TABLE_WINDOWS_NO_RESULT:
      g_LogFile.Log("【CMainFrame::OnReqBaseInfo】create result wnd failed!");
      m_pFrame->QuitProgram(1);
      return;
    case IClientFrame::TABLE_WINDOWS_NO_SCORE:
      g_LogFile.Log("【CMainFrame::OnReqBaseInfo】create score wnd failed!");
      return;
    case IClientFrame::TABLE_WINDOWS_LATER:
      return;
    default:
      break;
  }
  if (!LookOn()) {
    const SETTINGS_RECORD* settings = m_pFrame->GetOptions();
    // The language setting doubles as the sound scheme reported to the table; without settings 0
    // is sent. OnPlayerOption stores the scheme when such an option arrives for a seat.
    SendWhole(BuildPlayerOption(static_cast<uint32_t>(OwnSeat()), PLAYER_OPTION_SOUND_SCHEME,
                                settings ? settings->Language : 0));
  }
}

void CGameMsgHandlers::OnTableInfo(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnTableInfo")) return;
  TABLE_INFO info;
  if (!ReadGameMsg(msg, Players(), &info)) return;
  m_pGame->SetTableInfo(info);
  if (!LookOn() && !m_pFrame->GetLaunchLastFlag()) m_pFrame->ShowButton(BUTTON_READY, 1);
  // The flag can only switch the queue off. It starts on, and a later table info that carries the
  // flag does not bring it back.
  if (!(info.nFlags & TABLE_FLAG_DICE_QUEUE)) m_bDiceQueueOn = false;
  // Comes after SetTableInfo and the Ready button, so the table's data is in place when the ready
  // answer is given.
  if (info.nFlags & TABLE_FLAG_READY_AT_ONCE) m_pFrame->OnReady();
  m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
  m_pFrame->InitChatList(IDS_CHAT_COL_LEVEL,
                         (info.nFlags & TABLE_FLAG_SCORE_COLUMN) ? IDS_CHAT_COL_SCORE : IDS_CHAT_COL_MONEY);
}

void CGameMsgHandlers::OnReadyReply(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnReadyReply")) return;
  READY_REPLY_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  m_pGame->OnPlayerReady(r);
  // The own ready ends the display of the last hand. The win animation is queued in hold mode, so
  // it has to be removed by its id here; the id is cleared so that it is not removed twice.
  if (r.nSeat == OwnSeat()) {
    m_pFrame->ShowButton(BUTTON_READY, 0);
    m_pFrame->RestoreIfMinimized();
    m_pFrame->HideResultWnd();
    if (m_nWinAnimId) m_pFrame->RemoveAnimation(m_nWinAnimId);
    m_nWinAnimId = 0;
    m_pFrame->ResetAwardWnd();
    m_pFrame->ResetPropEffects();
  }
  // Done for a ready reply of any seat: throws still waiting from before are forgotten by
  // resetting the count alone.
  m_nDiceQueued = 0;
  m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
}

void CGameMsgHandlers::OnFanData(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnFanData")) return;
  FAN_DATA_MSG d;
  if (!ReadGameMsg(msg, Players(), &d)) return;
  m_pGame->SetFanData(d.nVersion, d.nChecksum, d.pData, static_cast<int>(d.nLength));
}

void CGameMsgHandlers::OnSeating(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnSeating")) return;
  SEATING_MSG s;
  if (!ReadGameMsg(msg, Players(), &s)) return;
  m_pGame->OnSeating(s);
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

void CGameMsgHandlers::OnRoundWind(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnRoundWind")) return;
  ROUND_WIND_MSG w;
  if (!ReadGameMsg(msg, Players(), &w)) return;
  m_pGame->OnRoundWind(w);
  m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
}

void CGameMsgHandlers::OnWatchedHand(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnWatchedHand")) return;
  WATCHED_HAND_MSG h;
  if (!ReadGameMsg(msg, Players(), &h)) return;
  // Shown hands concern a watcher only, and only the seat being watched.
  if (!LookOn() || h.nSeat != OwnSeat()) return;
  m_pGame->OnWatchedHand(h);
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

void CGameMsgHandlers::OnQuitMode(const CQMMessage& msg) {
  QUIT_MODE_MSG q;
  if (!ReadGameMsg(msg, Players(), &q)) return;
  m_pFrame->SetQuitMode(q.anFlag[0], q.anFlag[1]);
}

void CGameMsgHandlers::OnPlayerOption(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnPlayerOption")) return;
  PLAYER_OPTION_MSG o;
  if (!ReadGameMsg(msg, Players(), &o)) return;
  // Other option codes are accepted and ignored.
  if (o.nCode == PLAYER_OPTION_SOUND_SCHEME) Player(o.nSeat)->m_nSoundScheme = static_cast<int>(o.nValue);
}

void CGameMsgHandlers::OnMultiple(const CQMMessage& msg) {
  MULTIPLE_OFFER_MSG m;
  if (!ReadGameMsg(msg, Players(), &m)) return;
  m_pFrame->OnMultipleOffer(m);
}

void CGameMsgHandlers::OnMultipleReply(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnMultipleReply")) return;
  MULTIPLE_REPLY_MSG m;
  if (!ReadGameMsg(msg, Players(), &m)) return;
  for (int i = 0; i < Players(); ++i) {
    // A 32-bit value cannot be shifted by 32 or more. A refused seat keeps its old multiplier
    // while the others are still updated. A base of 2 with a shift of 3 gives 16.
    if (m.anShift[i] > 31) {
      g_LogFile.Log("【CMainFrame::OnMultipleReply】seat %d: shift %u refused, multiplier kept", i,
                    static_cast<unsigned>(m.anShift[i]));
      continue;
    }
    Player(i)->m_nMultiplier = static_cast<int>(m.nBase << m.anShift[i]);
  }
  m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
}

void CGameMsgHandlers::OnAward(const CQMMessage& msg) {
  AWARD_MSG a;
  if (!ReadGameMsg(msg, Players(), &a)) return;
  // Seat -1 belongs to no player and goes to the award display as a whole. It has to be sorted out
  // before the branches below use the seat for an effect.
  if (a.nSeat == -1) {
    m_pFrame->ShowAward(msg);
    return;
  }
  if (a.nFlag == 0) {
    m_pFrame->ShowPlayerEffect(a.nSeat);
    m_pFrame->BlinkAward(msg);
    return;
  }
  m_pFrame->BlinkAward(msg);
  const uint32_t ms = m_pFrame->ShowSeatEffect(a.nSeat, 1, 2);
  // For kinds 0 and 1 further messages wait for as long as the seat effect reports that it runs;
  // for other kinds play goes on under the effect.
  if (a.nKind == 0 || a.nKind == 1) m_pFrame->PauseNetwork(static_cast<int>(ms));
}

// ------------------------------------------------------------ start of a hand

void CGameMsgHandlers::OnBuildWall(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnBuildWall")) return;
  BUILD_WALL_MSG w;
  if (!ReadGameMsg(msg, Players(), &w)) return;
  // Reset comes before the new wall is built. The marked discard and the hovered tile refer to
  // tiles of the old hand, so both are forgotten before anything can use them.
  m_pGame->Reset();
  m_pMarkedDiscard = nullptr;
  m_pFrame->ClearHoveredTile();
  m_pGame->OnBuildWall(w);
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

// Starts the throw and decides what waits for it. With the queue on, a timer runs for the throw's
// duration and messages keep flowing; a watcher, or a table without the queue, has the network
// paused instead.
void CGameMsgHandlers::ThrowDiceMsg(const uint8_t* msg) {
  const uint32_t ms = m_pFrame->ThrowDice(msg);
  if (!LookOn() && m_bDiceQueueOn)
    m_pFrame->SetFrameTimer(FRAME_TIMER_DICE, static_cast<int>(ms));
  else
    m_pFrame->PauseNetwork(static_cast<int>(ms));
}

void CGameMsgHandlers::OnDice(const CQMMessage& msg) {
  DICE_MSG d;
  if (!ReadGameMsg(msg, Players(), &d)) return;
  // The same test as in ThrowDiceMsg, so a throw that is queued is later timed by the dice timer,
  // and one thrown at once pauses the network.
  if (!LookOn() && m_bDiceQueueOn) {
    // With both slots taken the new throw is lost, and the two older ones keep their order.
    if (m_nDiceQueued >= DICE_QUEUE_SLOTS) {
      g_LogFile.Log("【CMainFrame::OnDice】two throws are queued: throw dropped");
      return;
    }
    // A longer message is cut to the slot, and the clearing before the copy leaves zeros behind a
    // shorter one.
    const size_t n = std::min<size_t>(d.nMsgSize, DICE_SLOT_BYTES);
    uint8_t* slot = m_aDiceQueue[m_nDiceQueued];
    std::memset(slot, 0, DICE_SLOT_BYTES);
    std::memcpy(slot, msg.Block(), n);
    // The slot keeps the throw's words only: its header says so.
    const uint32_t body = static_cast<uint32_t>(n - msg.HeaderSize());
    // Bytes 4 to 7 hold the body's length. It is written anew from the bytes really kept, so a cut
    // message does not claim more than the slot contains.
    std::memcpy(slot + 4, &body, 4);
    m_anDiceSize[m_nDiceQueued] = n;
    ++m_nDiceQueued;
    return;
  }
  ThrowDiceMsg(msg.Block());
}

// Throws the oldest queued dice, or gives the default answer to the multiplier question when none
// are left.
void CGameMsgHandlers::PlayQueuedDice() {
  if (m_nDiceQueued < 1) {
    m_pFrame->AnswerMultipleByDefault();
    return;
  }
  uint8_t throwMsg[DICE_SLOT_BYTES];
  // The throw is copied out first because the shift below overwrites slot 0. With A and B queued,
  // A goes to the local buffer, B moves to slot 0, slot 1 is cleared and the count falls from 2 to
  // 1.
  std::memcpy(throwMsg, m_aDiceQueue[0], DICE_SLOT_BYTES);
  --m_nDiceQueued;
  std::memcpy(m_aDiceQueue[0], m_aDiceQueue[1], DICE_SLOT_BYTES);
  m_anDiceSize[0] = m_anDiceSize[1];
  std::memset(m_aDiceQueue[1], 0, DICE_SLOT_BYTES);
  m_anDiceSize[1] = 0;
  // Called last, when the queue is consistent again, since it may set the timer for the next step.
  ThrowDiceMsg(throwMsg);
}

void CGameMsgHandlers::OnDeal(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnDeal")) return;
  DEAL_MSG d;
  if (!ReadGameMsg(msg, Players(), &d)) return;
  m_pGame->OnDeal(d);
}

void CGameMsgHandlers::OnWildTile(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnWildTile")) return;
  WILD_TILE_MSG w;
  if (!ReadGameMsg(msg, Players(), &w)) return;
  m_pGame->OnWildTile(w);
}

// ------------------------------------------------------------ the turn

void CGameMsgHandlers::OnOperation(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnOperation")) return;
  OPERATION_MSG op;
  if (!ReadGameMsg(msg, Players(), &op)) return;
  CMahJongPlayer* player = Player(op.nSeat);
  const bool own = op.nSeat == OwnSeat();
  // An own seat that is dropped, on auto-play or left gets no offer, and its clock is not started.
  // State value 1 is the exception: it passes on to the automatic confirmation at the end.
  if (own && (player->m_dwFlags & (PLAYER_FLAG_DROPPED | PLAYER_FLAG_AUTOPLAY | PLAYER_FLAG_LEFT)) &&
      player->m_nStateValue != 1)
    return;
  // Zero seconds leave both clocks as they are. A watcher sees the waiting clock unless the
  // operation carries the own-turn flag.
  if (op.nTurnSeconds > 0) {
    if (LookOn() && !(op.nFlags & OP_OWN_TURN))
      m_pFrame->ShowWaitClock(-1);
    else
      m_pFrame->StartTurnClock(m_pGame->ScreenSeatOf(op.nSeat), op.nTurnSeconds);
  }
  // A non-zero result means the game has dealt with the operation itself. Only an open one is
  // confirmed automatically, and only for an own player in state 1 who has not declared ready.
  const int settled = m_pGame->OnOperation(op);
  if (!settled && own && !LookOn() && !player->IsReadyDeclared() && player->m_nStateValue == 1)
    m_pFrame->AutoConfirm();
}

void CGameMsgHandlers::OnOperationReply(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnOperationReply")) return;
  OPERATION_REPLY_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  // An answer to an earlier operation must not close the offer that is open now.
  if (r.nSerial != m_pGame->m_nOpSerial) return;
  // Rebuilds the set of offers still open: the win from its button, the rest from the meld
  // choices, where a type that is neither chow nor pung counts as a kong.
  uint32_t offered = m_pFrame->IsButtonEnabled(BUTTON_WIN) ? static_cast<uint32_t>(OP_WIN) : 0u;
  for (int i = 0; i < m_pGame->m_nMeldChoices; ++i) {
    const int type = m_pGame->m_aMeldChoice[i].nType;
    offered |= static_cast<uint32_t>(type == MELD_CHOW ? OP_CHOW : type == MELD_PUNG ? OP_PUNG : OP_KONG);
  }
  // Nothing on offer leaves nothing to settle.
  if (offered && (offered & r.nSettled) == offered) m_pFrame->OnPass();
}

void CGameMsgHandlers::OnShowFlower(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnShowFlower")) return;
  SHOW_FLOWER_MSG f;
  if (!ReadGameMsg(msg, Players(), &f)) return;
  CMahJongTile* tile = m_pGame->OnFlower(msg);
  // No tile means the game did not apply the flower, so neither the sound nor the count may
  // follow.
  if (!tile) return;
  PlaySeatSound(f.nSeat, SOUND_GROUP_CLAIM, 64);
  // Tiles of a known hand are counted when they are drawn, in OnDrawTile. Counting them again as
  // they are shown would make the tile appear twice among the seen ones.
  if (!Player(f.nSeat)->m_bHandKnown) m_pGame->CountSeenTile(tile);
}

// The common path of a plain discard and of one that comes with a call. OnCall passes an empty
// message, so the game is then given one built here.
void CGameMsgHandlers::ApplyDiscard(const DISCARD_MSG& d, const CQMMessage& msg) {
  const bool own = d.nSeat == OwnSeat();
  if (!own)
    m_pGame->CloseHandGap(OwnSeat());
  else if (LookOn())
    m_pFrame->StopTurnClock();
  // The hidden mark applies to other seats only: an own discard is always treated as flag 0 and
  // stays visible.
  const uint32_t flag = own ? 0 : d.nFlag;
  CMsgWriter local(GM_DISCARD);
  local.U32(static_cast<uint32_t>(d.nSeat)).U32(d.nSerial).U32(d.nCode).U32(flag);
  // The received block is copied when it already says what is to be applied. If the flag was
  // changed, or there is no block, the rebuilt message goes to the game, so the game and the code
  // below work with the same flag.
  CQMMessage applied = flag == d.nFlag && msg ? CQMMessage::Copy(msg.Block(), msg.BlockSize()) : local.Detach();
  CMahJongTile* tile = m_pGame->OnDiscard(applied);
  // A hidden discard stays hidden only until the next one. This stands before the test for a null
  // tile, so the old tile is shown again even when the new discard could not be applied.
  if (m_pMarkedDiscard) {
    m_pGame->SetTileHidden(m_pMarkedDiscard, 0);
    m_pMarkedDiscard = nullptr;
  }
  if (!tile) return;
  // Flag 0 names the tile aloud by its code. Flag 1 hides it and stays silent, as the sound would
  // give the tile away. Other values do neither.
  if (flag == 0) {
    PlaySeatSound(d.nSeat, SOUND_GROUP_DISCARD, static_cast<int>(d.nCode));
  } else if (flag == 1) {
    m_pMarkedDiscard = tile;
    m_pGame->SetTileHidden(tile, 1);
  }
  m_pGame->SetLastTile(d.nSeat, d.nCode, static_cast<int>(flag));
  // As with flowers, a known hand had this tile counted at the draw; an unknown hand reveals it
  // only now.
  if (!Player(d.nSeat)->m_bHandKnown) m_pGame->CountSeenTile(tile);
}

void CGameMsgHandlers::OnDiscard(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnDiscard")) return;
  DISCARD_MSG d;
  if (!ReadGameMsg(msg, Players(), &d)) return;
  ApplyDiscard(d, msg);
}

void CGameMsgHandlers::OnDrawTile(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnDrawTile")) return;
  DRAW_TILE_MSG d;
  if (!ReadGameMsg(msg, Players(), &d)) return;
  CMahJongTile* tile = m_pGame->OnDrawTile(msg);
  // The opposite condition to the discard's: a drawn tile has been seen only if that hand is
  // known.
  if (tile && Player(d.nSeat)->m_bHandKnown) m_pGame->CountSeenTile(tile);
}

void CGameMsgHandlers::OnCall(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnCall")) return;
  CALL_MSG c;
  if (!ReadGameMsg(msg, Players(), &c)) return;
  // The ready state is set before the discard is applied, so the discard already belongs to a
  // player who has called.
  Player(c.nSeat)->SetReadyState(c.nReadyState, c.nWinRestriction, c.nKongPermission);
  const int played = PlaySeatSound(c.nSeat, SOUND_GROUP_CLAIM, 8);
  if (c.nDiscard) {
    // Half a second keeps the call's voice apart from the discard's. If no sound was played there
    // is nothing to wait for.
    if (played && m_pfnSleep) m_pfnSleep(CALL_DISCARD_PAUSE_MS);
    DISCARD_MSG d;
    d.nSeat = c.nSeat;
    // The call message brings no operation serial for its discard, so 0 stands in.
    d.nSerial = 0;
    d.nCode = c.nDiscard;
    d.nFlag = c.nDiscardFlag;
    ApplyDiscard(d, CQMMessage());
  }
  const CThemeData* theme = m_pFrame->GetThemeData();
  // Without a theme the effect shrinks to a single frame but is still queued and still ends with
  // its event.
  const ThemeTiming t = theme ? theme->m_aTiming[THEME_TIMING_CALL] : ThemeTiming{1, 1};
  QueueEffect(10, t.interval, t.count, ANIM_KIND_CALL_EFFECT, static_cast<uint32_t>(c.nSeat), ANIM_EVENT_END);
  m_pGame->DimRiver(c.nSeat);
}

// Counts the tiles a claim brings out of an unknown hand. The claimed tile is left out because it
// was counted when it was discarded; in a chow of 3, 4 and 5 that claims the 4, only 3 and 5 are
// added.
void CGameMsgHandlers::CountUnknownClaim(int seat, CMahJongTile* claimed, CMahJongTile* const* tiles, int n) {
  if (Player(seat)->m_bHandKnown) return;
  for (int i = 0; i < n; ++i)
    if (tiles[i] && tiles[i] != claimed) m_pGame->CountSeenTile(tiles[i]);
}

void CGameMsgHandlers::OnChow(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnChow")) return;
  CLAIM_MSG c;
  if (!ReadGameMsg(msg, Players(), &c)) return;
  CMahJongTile* tiles[3] = {};
  CMahJongTile* claimed = m_pGame->OnChow(msg, tiles);
  // Without a claimed tile the game did not apply the chow, and the last tile must stay on the
  // table.
  if (!claimed) return;
  m_pGame->DropLastTile();
  m_pFrame->ShowClaimEffect(c.nSeat, 1, CLAIM_LABEL_MS);
  PlaySeatSound(c.nSeat, SOUND_GROUP_CLAIM, 1);
  CountUnknownClaim(c.nSeat, claimed, tiles, 3);
}

void CGameMsgHandlers::OnPung(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnPung")) return;
  CLAIM_MSG c;
  if (!ReadGameMsg(msg, Players(), &c)) return;
  CMahJongTile* tiles[3] = {};
  CMahJongTile* claimed = m_pGame->OnPung(msg, tiles);
  // The same rule as for a chow: label, sound and counting follow only a claim that the game has
  // applied.
  if (!claimed) return;
  m_pGame->DropLastTile();
  m_pFrame->ShowClaimEffect(c.nSeat, 2, CLAIM_LABEL_MS);
  PlaySeatSound(c.nSeat, SOUND_GROUP_CLAIM, 2);
  CountUnknownClaim(c.nSeat, claimed, tiles, 3);
}

void CGameMsgHandlers::OnKong(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnKong")) return;
  KONG_MSG k;
  if (!ReadGameMsg(msg, Players(), &k)) return;
  // Comes before the game applies the kong, so the button is reset even when the kong then turns
  // out not to apply.
  m_pFrame->ResetKongButton();
  CMahJongTile* tiles[4] = {};
  CMahJongTile* claimed = m_pGame->OnKong(msg, tiles);
  // The tiles tell whether the kong was applied. The claimed tile cannot serve for that, since it
  // is also null for a kong that takes no discard.
  if (!tiles[0]) return;
  // A kong of a discard takes the last played tile from the table.
  if (claimed) m_pGame->DropLastTile();
  PlaySeatSound(k.nSeat, SOUND_GROUP_CLAIM, 4);
  // Sets of winds and dragons get an effect of their own in addition to the kong's sound.
  if (k.nKind == KONG_KIND_WINDS || k.nKind == KONG_KIND_DRAGONS) {
    const CThemeData* theme = m_pFrame->GetThemeData();
    const ThemeTiming t = theme ? theme->m_aTiming[THEME_TIMING_XUANGANG] : ThemeTiming{1, 1};
    QueueEffect(10, t.interval, t.count, ANIM_KIND_SPECIAL_MELD, static_cast<uint32_t>(k.nSeat), ANIM_EVENT_END);
  }
  if (k.nKind % 2 == 1) CountUnknownClaim(k.nSeat, claimed, tiles, 4);
}

void CGameMsgHandlers::OnCallState(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnCallState")) return;
  CALL_STATE_MSG c;
  if (!ReadGameMsg(msg, Players(), &c)) return;
  CMahJongPlayer* p = Player(c.nSeat);
  // Only ready state 3 compares as 1; other states compare as 0. With flag 0, a state of 3 and
  // nDeclared 0 differ, so the ready state is cleared.
  const int refused = p->m_nReadyState == 3 ? 1 : 0;
  if (c.nFlag == 0 && refused != c.nDeclared) p->SetReadyState(0, 0, 0);
  m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
}

void CGameMsgHandlers::OnHandCodes(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnHandCodes")) return;
  HAND_CODES_MSG h;
  if (!ReadGameMsg(msg, Players(), &h)) return;
  CMahJongPlayer* own = m_pGame->GetOwnPlayer();
  // A player may always see the own codes; a watcher needs a hand that is already known.
  if (!own || !(own->m_bHandKnown || !LookOn())) return;
  const int n = static_cast<int>(h.nCount);
  own->RevealCodes(h.anOld, h.anNew, n);
  // The hand is put in order after the codes change and before the new tiles are marked, so the
  // marks are set on the arranged hand.
  m_pGame->ArrangeHand(OwnSeat(), 1, 0);
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
  if (!LookOn())
    for (int i = 0; i < n; ++i) m_pGame->MarkHandTile(OwnSeat(), h.anNew[i], 2);
}

void CGameMsgHandlers::OnSeatEffect(const CQMMessage& msg) {
  SEAT_EFFECT_MSG e;
  if (!ReadGameMsg(msg, Players(), &e)) return;
  // Codes outside 6 to 8 are ignored. For these three the network waits for as long as the effect
  // says it lasts.
  if (e.nCode >= 6 && e.nCode <= 8) m_pFrame->PauseNetwork(static_cast<int>(m_pFrame->ShowSeatEffect(e.nSeat, 0, 2)));
}

void CGameMsgHandlers::OnExtraTimeReply(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnExtraTimeReply")) return;
  EXTRA_TIME_REPLY_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  // A zero status grants nothing, so neither the clock nor the remaining requests change.
  if (!r.nStatus) return;
  CMahJongPlayer* p = Player(r.nSeat);
  p->AddTimeRequests(-1);
  m_pFrame->ExtendTurnClock(m_pGame->ScreenSeatOf(r.nSeat), r.nSeconds);
  char line[256];
  // The format comes from the string resources, and its placeholders must match these arguments in
  // order and type: name, user id, seconds. The text is cut to the buffer if it is longer.
  std::snprintf(line, sizeof line, m_pFrame->LoadText(IDS_EXTRA_TIME_GIVEN).c_str(), p->m_szName, p->m_szUserId,
                static_cast<int>(r.nSeconds));
  m_pFrame->AddChatText(line, CHAT_NOTICE_COLOUR, CHAT_NOTICE_SIZE);
  if (r.nSeat == OwnSeat() && !LookOn()) {
    // The button follows the number of requests that came with the reply, not the player's count
    // lowered above.
    m_pFrame->EnableButton(BUTTON_EXTRA_TIME, r.nRequestsLeft >= 1 ? 1 : 0);
    std::snprintf(line, sizeof line, m_pFrame->LoadText(IDS_EXTRA_TIME_LEFT).c_str(), static_cast<int>(r.nRequestsLeft));
    m_pFrame->AddChatText(line, CHAT_NOTICE_COLOUR, CHAT_NOTICE_SIZE);
  }
}

void CGameMsgHandlers::OnVoicePhrase(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnVoicePhrase")) return;
  VOICE_PHRASE_MSG v;
  if (!ReadGameMsg(msg, Players(), &v)) return;
  const CThemeData* theme = m_pFrame->GetThemeData();
  // The mask keeps the index within 0 to 3 for the theme's four tip positions.
  const int screen = m_pGame->ScreenSeatOf(v.nSeat) & 3;
  const int x = theme ? theme->ThemeSoundWnd.ptTip[screen].x : 0;
  const int y = theme ? theme->ThemeSoundWnd.ptTip[screen].y : 0;
  // Six frames of 500 ms show the phrase for three seconds. The text appears whatever the settings
  // say; only the sound depends on ThemeSound.
  QueueEffect(60, 500, 6, ANIM_KIND_VOICE_TEXT, v.nPhrase, 0, x, y);
  const SETTINGS_RECORD* settings = m_pFrame->GetOptions();
  if (settings && settings->ThemeSound)
    m_pFrame->PlayGameSound(SOUND_GROUP_PHRASE, static_cast<int>(v.nPhrase), v.nVariant, static_cast<int>(v.nScheme), 0);
}

// ------------------------------------------------------------ the win

CGameMsgHandlers::WIN_EFFECT CGameMsgHandlers::ChooseWinEffect(const WIN_REPLY_MSG& r, int gameType, bool ownDealt,
                                                               bool robbedKong) {
  WIN_EFFECT e = {0, 0, 0};
  if (r.nSource == r.nWinner) {
    // Bit 0x20 is tested before bit 0x1, so flags 0x21 in a game type other than 1 give picture 9
    // and sound 25, not 4 and 21.
    if (r.nFlags & 0x20) {
      e.nPicture = gameType == 1 ? 4 : 9;
      e.nSound = gameType == 1 ? 21 : 25;
    } else if (r.nFlags & 0x1) {
      e.nPicture = 4;
      e.nSound = 21;
    } else {
      e.nPicture = 5;
      e.nSound = 23;
    }
    return e;
  }
  // The sound depends on whether the own player supplied the tile, the pictures on whether a kong
  // was robbed: a robbed kong of another seat gives sound 21 with pictures 6 and 12.
  e.nSound = ownDealt ? 22 : 21;
  e.nPicture = robbedKong ? 6 : 4;
  e.nSecondPicture = robbedKong ? 12 : 8;
  return e;
}

void CGameMsgHandlers::OnWinReply(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnWinReply")) return;
  WIN_REPLY_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  // Asked before OnWin changes the game, because the answer depends on the last kong as it stood
  // when the win was claimed.
  const bool robbed = r.nSource != r.nWinner && m_pGame->IsLastKongTile(r.nWinTile);
  m_pGame->OnWin(r);
  int sound = SOUND_REFUSED_WIN;
  // Status 0 is a refused win. The sound for it is already chosen, no effect is queued, and only
  // the claimant's own client shows the list.
  if (r.nStatus == 0) {
    if (r.nWinner == OwnSeat()) m_pFrame->ShowWinFailList(WIN_FAIL_SECONDS);
  } else {
    const bool ownDealt = r.nSource == OwnSeat() && !LookOn();
    const WIN_EFFECT e = ChooseWinEffect(r, m_pGame->m_nGameType, ownDealt, robbed);
    uint32_t frames = m_pFrame->GetWinPictureDelay(e.nPicture);
    // Two pictures share one animation, so it lasts as long as the longer of them.
    if (e.nSecondPicture) frames = std::max(frames, m_pFrame->GetWinPictureDelay(e.nSecondPicture));
    const CThemeData* theme = m_pFrame->GetThemeData();
    const ThemeTiming t = theme ? theme->m_aTiming[THEME_TIMING_WIN] : ThemeTiming{1, 1};
    ANIM_RECORD rec;
    std::memset(&rec, 0, sizeof rec);
    rec.nLayer = 10;
    rec.nInterval = t.interval;
    rec.nFrameCount = frames;
    rec.nMode = ANIM_MODE_HOLD;
    rec.nKind = ANIM_KIND_WIN_EFFECT;
    // Packs three values into one word: source in the low byte, winner in the next, picture from
    // bit 16. Winner 2, source 1 and picture 4 give 0x40201.
    rec.nParam = static_cast<uint32_t>(r.nWinner * 256 + r.nSource) | (static_cast<uint32_t>(e.nPicture) << 16);
    rec.dwEventMask = ANIM_EVENT_FRAME;
    rec.pSink = m_pFrame->GetFrameSink();
    // Without frames there is neither an animation nor a pause, yet the win's sound is still
    // played. Otherwise the id is kept so that OnReadyReply can remove the held picture.
    if (frames > 0) {
      m_nWinAnimId = m_pFrame->AddAnimation(&rec);
      if (m_nWinAnimId) m_pFrame->StartAnimation(m_nWinAnimId);
      m_pFrame->PauseNetwork(static_cast<int>(frames * t.interval));
    }
    sound = e.nSound;
  }
  PlaySeatSound(r.nWinner, SOUND_GROUP_TABLE, sound);
}

// ------------------------------------------------------------ end of a hand

void CGameMsgHandlers::OnHandResult(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnHandResult")) return;
  HAND_RESULT_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  // Mouse input, clocks and the claim buttons go before the game takes the result, so nothing can
  // still be played into a hand that is over.
  m_pFrame->ClearMouseHandlers();
  m_pFrame->StopTurnClock();
  m_pFrame->StopWaitClock();
  m_pFrame->FlashMainWindow();
  m_pFrame->ShowButton(BUTTON_PASS, 0);
  m_pFrame->ShowButton(BUTTON_KONG, 0);
  m_pFrame->ShowButton(BUTTON_WIN, 0);
  m_pFrame->EnableButton(BUTTON_EXTRA_TIME, 0);
  m_pFrame->EnableButton(BUTTON_AUTOPLAY, 0);
  m_pGame->OnHandResult(msg, r);
  m_pFrame->RefreshPlayerList();
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
  // A discard that was still hidden is shown with the result. The pointer is cleared afterwards,
  // since OnBuildWall resets the game for the next hand.
  if (m_pMarkedDiscard) m_pGame->SetTileHidden(m_pMarkedDiscard, 0);
  m_pGame->RevealLastTile();
  m_pMarkedDiscard = nullptr;
  m_pFrame->ResetPropStates();
  m_pFrame->EnableFanHelperLoad(0, 0);
  // A player's score round is always added; a watcher's only once the score board flag is set,
  // which a table notice does.
  if (!(LookOn() && !m_pFrame->GetScoreBoardFlag())) m_pFrame->AddScoreRound(r);
  // The result window has to be shown before the reply is built, because it returns the advert
  // word that the reply carries.
  const int advert = m_pFrame->ShowResultWnd(msg);
  SendWhole(BuildHandResultReply(static_cast<uint32_t>(OwnSeat()), static_cast<uint32_t>(advert)));
}

void CGameMsgHandlers::OnTableSnapshot(const CQMMessage& msg) {
  if (!NeedGame(msg, "OnTableSnapshot")) return;
  SNAPSHOT_MSG s;
  if (!ReadGameMsg(msg, Players(), &s)) return;
  m_pFrame->SetFrameTimer(FRAME_TIMER_SNAPSHOT, SNAPSHOT_TIMER_MS);
  m_pGame->OnTableSnapshot(s);
  SETTINGS_RECORD* settings = m_pFrame->GetOptions();
  // Both sides are compared as yes or no, so different non-zero values count as equal and the
  // button is touched only when the meaning changes.
  if (!LookOn() && settings && (settings->Watchable != 0) != (s.nOwnWatchable != 0)) {
    settings->Watchable = s.nOwnWatchable ? 1 : 0;
    m_pFrame->SetWatchableButton(static_cast<int>(settings->Watchable));
  }
  if (s.anCounters[0] > 0) m_pFrame->AddSnapshotScores(s);
  if (!LookOn()) {
    if (s.nPhase == TABLE_PHASE_DEALING) m_pFrame->EnableButton(BUTTON_VOICE, 0);
    // Only a seat the table plays is offered back: for any other seat the
    // question would be untrue and its OK would switch auto-play on.
    const CMahJongPlayer* own = m_pGame->GetOwnPlayer();
    // The button follows the flag in both directions, so a snapshot without auto-play also
    // switches it off.
    const bool autoPlay = own && (own->m_dwFlags & PLAYER_FLAG_AUTOPLAY) != 0;
    m_pFrame->SetAutoPlayButton(autoPlay ? 1 : 0);
    if (autoPlay && m_pFrame->AskQuestion(IDS_AUTOPLAY_RESUME)) m_pFrame->OnAutoPlay();
  }
  m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
}

// Needs no game: a notice may come before the set-up, so the one case that reads table data tests
// m_pGame itself.
void CGameMsgHandlers::OnTableNotice(const CQMMessage& msg) {
  TABLE_NOTICE_MSG n;
  if (!ReadGameMsg(msg, Players(), &n)) return;
  switch (n.nCode) {
    case NOTICE_HAND_OVER:
      m_pFrame->PlayGameSound(SOUND_GROUP_TABLE, SOUND_HAND_OVER, -1, 0, 0);
      m_pFrame->PauseNetwork(NOTICE_HAND_OVER_PAUSE_MS);
      if (!LookOn()) {
        // Close and voice stay disabled until the notice of a starting hand enables them again.
        m_pFrame->EnableButton(BUTTON_CLOSE, 0);
        m_pFrame->EnableButton(BUTTON_VOICE, 0);
        m_pFrame->HideVoicePanel();
      }
      break;
    case NOTICE_HAND_STARTS: {
      const TABLE_INFO* info = m_pGame ? &m_pGame->m_tableInfo : nullptr;
      // OnHandResult disabled this button. It returns only when the table grants extra time at
      // all.
      if (info && info->nExtraTimeRequests > 0 && !LookOn()) m_pFrame->EnableButton(BUTTON_EXTRA_TIME, 1);
      m_pFrame->InvalidateLayers(LAYERS_ALL_LEVELS);
      QueueEffect(100, 300, 2, ANIM_KIND_HAND_START, 0, ANIM_EVENT_END | ANIM_EVENT_FRAME);
      m_pFrame->PlayGameSound(SOUND_GROUP_TABLE, SOUND_HAND_STARTS, -1, 0, 0);
      m_pFrame->PauseNetwork(NOTICE_HAND_STARTS_PAUSE_MS);
      if (!LookOn()) {
        m_pFrame->EnableButton(BUTTON_CLOSE, 1);
        m_pFrame->EnableButton(BUTTON_VOICE, 1);
        m_pFrame->EnableButton(BUTTON_AUTOPLAY, 1);
      }
      m_pFrame->EnableFanHelperLoad(1, 1);
      break;
    }
    case NOTICE_LOOK_ON_SCORE:
      m_pFrame->SetScoreBoardFlag();
      break;
    case NOTICE_CHAT:
      // An empty text would only add a blank line to the chat.
      if (n.bHasText && !n.text.empty()) m_pFrame->AddChatText(n.text.c_str(), CHAT_NOTICE_COLOUR, CHAT_NOTICE_SIZE);
      break;
    case NOTICE_HELP_TITLE:
      if (n.bHasText && !n.text.empty()) m_pFrame->SetHelpTitle(n.text.c_str());
      break;
    case NOTICE_WEB_ADDRESS_1:
    case NOTICE_WEB_ADDRESS_2:
    case NOTICE_WEB_ADDRESS_3: {
      // The addresses are stored from 0 but numbered from 1 for the frame: the second notice gives
      // index 1 and number 2. Only the third address has a button to show.
      const int index = n.nCode == NOTICE_WEB_ADDRESS_1 ? 0 : n.nCode == NOTICE_WEB_ADDRESS_2 ? 1 : 2;
      m_astrWebAddress[index] = n.text;
      m_pFrame->SetWebAddress(index + 1, n.text.c_str());
      if (n.nCode == NOTICE_WEB_ADDRESS_3) m_pFrame->ShowButton(BUTTON_WEB_PAGE3, 1);
      break;
    }
    case NOTICE_SCORE_BOARD:
      m_pFrame->ShowScoreWnd();
      break;
    case NOTICE_PAUSE:
      // Limited before the cast: a pause of 0x80000000 would otherwise become a negative int.
      m_pFrame->PauseNetwork(static_cast<int>(std::min(n.nPauseMs, MAX_PAUSE_MS)));
      break;
    case NOTICE_MESSAGE_BOX:
      if (n.bHasText) m_pFrame->ShowWarning(n.text.c_str(), WARNING_SECONDS);
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ presence

void CGameMsgHandlers::OnPlayerDroppedMsg(const CQMMessage& msg) {
  CMsgReader r(msg);
  std::string name;
  if (!r.CStr(&name)) return QMLogBadBody("CMainFrame::OnPlayerDroppedMsg", msg, "no name");
  // An unknown name ends here without a log line. So does any name before the set-up, because
  // PlayerByName gives null without a game.
  CMahJongPlayer* p = PlayerByName(name.c_str());
  if (!p) return;
  // The flag is what OnOperation looks at to hold back offers for the own seat. It stays until the
  // player's return clears it.
  p->m_dwFlags |= PLAYER_FLAG_DROPPED;
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

void CGameMsgHandlers::OnPlayerBackMsg(const CQMMessage& msg) {
  CMsgReader r(msg);
  std::string name;
  if (!r.CStr(&name)) return QMLogBadBody("CMainFrame::OnPlayerBackMsg", msg, "no name");
  CMahJongPlayer* p = PlayerByName(name.c_str());
  if (!p) return;
  // Only the dropped flag goes; auto-play, if it was switched on meanwhile, remains until its own
  // message ends it.
  p->ClearFlag(PLAYER_FLAG_DROPPED);
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

void CGameMsgHandlers::OnPlayerLeftMsg(const CQMMessage& msg) {
  CMsgReader r(msg);
  std::string name;
  // This message holds the name in a field of fixed width, unlike the two before it, so a body
  // that is too short is what counts as bad here.
  if (!r.Text(PM_EXIT_GAME_BODY, &name)) return QMLogBadBody("CMainFrame::OnPlayerLeftMsg", msg, "short body");
  CMahJongPlayer* p = PlayerByName(name.c_str());
  if (!p) return;
  p->m_dwFlags |= PLAYER_FLAG_LEFT;
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

void CGameMsgHandlers::OnAutoPlayMsg(const CQMMessage& msg) {
  CMsgReader r(msg);
  uint16_t state = 0, zero = 0;
  std::string name;
  // The results of these two reads need no test of their own: a body under 24 bytes cannot also
  // hold the 20-byte name, so the Text call catches it.
  r.U16(&state);
  r.U16(&zero);
  if (!r.Text(20, &name)) return QMLogBadBody("CMainFrame::OnAutoPlayMsg", msg, "short body");
  // A status other than 1 means that auto-play did not change, so flags and button stay as they
  // are.
  if (msg.Status() != 1) return;
  CMahJongPlayer* p = PlayerByName(name.c_str());
  if (!p || !m_pGame) return;
  const int seat = p->m_nSeat;
  if (state == 0) {
    p->ClearFlag(PLAYER_FLAG_AUTOPLAY);
    p->m_nStateValue = 0;
    PlaySeatSound(seat, SOUND_GROUP_SYSTEM, 39);
  } else {
    p->m_dwFlags |= PLAYER_FLAG_AUTOPLAY;
    // The value matters beyond on and off: OnOperation lets only state 1 through to the automatic
    // confirmation.
    p->m_nStateValue = state;
    PlaySeatSound(seat, SOUND_GROUP_SYSTEM, 38);
  }
  if (seat == OwnSeat() && !LookOn()) {
    m_pFrame->SetAutoPlayButton(state != 0 ? 1 : 0);
    // An operation may already be open when state 1 begins. It is confirmed now, because
    // OnOperation has run for it and will not run again.
    if (p->m_nStateValue == 1 && m_pGame->m_nOpFlags) m_pFrame->AutoConfirm();
    // Leaving auto-play gives the extra-time button back only if the table grants requests and the
    // player has some left.
    if (state == 0)
      m_pFrame->EnableButton(BUTTON_EXTRA_TIME,
                             m_pGame->m_tableInfo.nExtraTimeRequests > 0 && p->m_nTimeRequestsLeft > 0 ? 1 : 0);
    else
      m_pFrame->EnableButton(BUTTON_EXTRA_TIME, 0);
  }
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

// ------------------------------------------------------------ props

void CGameMsgHandlers::OnPropsEnable(const CQMMessage& msg) {
  SWITCH_MSG s;
  if (!ReadGameMsg(msg, Players(), &s)) return;
  // Only switching on has an effect. After a failure of the prop service this message does not
  // revive it.
  if (s.bOn && m_bPropsOn) m_pFrame->EnableProps(1);
}

void CGameMsgHandlers::OnPropState(const CQMMessage& msg) {
  PROP_STATE_MSG s;
  // The record is read only to check the body: the prop service gets the message itself, and a
  // malformed one does not reach it.
  if (!ReadGameMsg(msg, Players(), &s)) return;
  if (m_bPropsOn && !m_pFrame->HandToProps(msg)) PropsFailed("OnPropState");
}

void CGameMsgHandlers::OnPropEffects(const CQMMessage& msg) {
  PROP_EFFECTS_MSG e;
  if (!ReadGameMsg(msg, Players(), &e)) return;
  if (m_bPropsOn && !m_pFrame->HandToProps(msg)) PropsFailed("OnPropEffects");
}

void CGameMsgHandlers::OnPropFindInfo(const CQMMessage& msg) {
  PROP_FIND_INFO_MSG f;
  if (!ReadGameMsg(msg, Players(), &f)) return;
  // Watchers have no use for the information about own props, so the message is checked and
  // dropped for them.
  if (!LookOn()) m_pFrame->ShowPropFindInfo(msg);
}

void CGameMsgHandlers::OnPropList(const CQMMessage& msg) {
  PROP_LIST_MSG l;
  if (!ReadGameMsg(msg, Players(), &l)) return;
  const SETTINGS_RECORD* settings = m_pFrame->GetOptions();
  // With item tips switched off the whole message is dropped, the part for the prop service
  // included.
  if (!settings || !settings->ShowItemTip) return;
  if (m_bPropsOn && !m_pFrame->HandToProps(msg)) PropsFailed("OnPropList");
  if (!l.tip.empty()) m_pFrame->ShowTip(l.tip.c_str(), 0, 0, 1);
}

void CGameMsgHandlers::OnPropUseReply(const CQMMessage& msg) {
  PROP_USE_REPLY_MSG u;
  if (!ReadGameMsg(msg, Players(), &u)) return;
  // The reply may concern another user. The ids are compared without regard to case, and a foreign
  // reply opens no dialog and is not handed on.
  if (GbkCompareNoCase(u.szUserId, m_pFrame->GetUserId()) != 0) return;
  // The confirmation lets the user pick the first step's count of tiles.
  if (u.nStepKind == 1 && !LookOn())
    m_pFrame->ShowPropConfirm(u.nSeconds, u.nSteps > 0 ? static_cast<int>(u.steps[0].nCount) : 0);
  if (u.nStepKind == 3 && !LookOn())
    m_pFrame->ShowPropDrawChoice(u.nSeconds, static_cast<int>(u.nProp), static_cast<int>(u.nParamLow),
                                 static_cast<int>(u.nParamHigh));
  // A reply without steps has nothing for the prop service to carry out.
  if (u.nSteps > 0 && m_bPropsOn && !m_pFrame->HandToProps(msg)) PropsFailed("OnPropUseReply");
}

void CGameMsgHandlers::OnPropResult(const CQMMessage& msg) {
  PROP_RESULT_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  // The dialog of the draw choice learns its result before the message is handed on, so it is told
  // even when props are off.
  if (r.nProp == PROP_DRAW_CHOICE) m_pFrame->SetDrawChoiceFinished(r.nResult);
  if (m_bPropsOn && !m_pFrame->HandToProps(msg)) PropsFailed("OnPropResult");
  m_pFrame->InvalidateLayers(LAYERS_TILES_SEATS);
}

void CGameMsgHandlers::OnFanHelper(const CQMMessage& msg) {
  SWITCH_MSG s;
  if (!ReadGameMsg(msg, Players(), &s)) return;
  // A watcher has no fan helper. For a player both switch positions are passed on, but only
  // switching on marks the prop as used.
  if (LookOn()) return;
  m_pFrame->OnFanHelper(s.bOn ? 1 : 0);
  if (s.bOn) m_pFrame->MarkPropUsed(PROP_FAN_HELPER, 0);
}

// ------------------------------------------------------------ platform's game messages

void CGameMsgHandlers::OnAdvert(const CQMMessage& msg) {
  ADVERT_MSG a;
  if (!ReadGameMsg(msg, Players(), &a)) return;
  m_pFrame->OnAdvert(msg);
}

void CGameMsgHandlers::OnQueryOptions(const CQMMessage& /*msg*/) {
  const SETTINGS_RECORD* settings = m_pFrame->GetOptions();
  // Without settings no reply is sent at all.
  if (settings) SendWhole(BuildQueryOptionsReply(m_pFrame->GetPackedVersion(), *settings));
}

void CGameMsgHandlers::OnNotice(const CQMMessage& msg) {
  NOTICE_MSG n;
  if (!ReadGameMsg(msg, Players(), &n)) return;
  // The rate is stored even when the notice carries no text.
  m_nExchangeRate = n.nValue;
  if (n.bHasText && !n.text.empty()) m_pFrame->SetExchangeNotice(n.text.c_str());
}

void CGameMsgHandlers::OnExchangeOffer(const CQMMessage& msg) {
  EXCHANGE_OFFER_MSG o;
  if (!ReadGameMsg(msg, Players(), &o)) return;
  m_pFrame->RunExchangeDialog(o);
}

void CGameMsgHandlers::OnChargeOffer(const CQMMessage& msg) {
  CHARGE_OFFER_MSG o;
  if (!ReadGameMsg(msg, Players(), &o)) return;
  m_pFrame->RunChargeDialog(o);
}

// Maps a status to the string to show, where 0 means no failure. Statuses 1 and 2 both count as
// success; 0 is a failure here, unlike in ChargeFailureString.
int CGameMsgHandlers::ExchangeFailureString(uint32_t status) {
  switch (status) {
    case 1:
    case 2:
      return 0;
    case 0:
      return IDS_EXCHANGE_FAILED;
    case 4:
      return IDS_EXCHANGE_OVER_LIMIT;
    case 5:
      return IDS_EXCHANGE_BUSY;
    default:
      return IDS_EXCHANGE_ERROR;
  }
}

// The charge reply has its own numbering: 0 is the success and 1 falls to the general failure
// text, so the two tables must not be exchanged.
int CGameMsgHandlers::ChargeFailureString(uint32_t status) {
  switch (status) {
    case 0:
      return 0;
    case 2:
      return IDS_CHARGE_NO_MONEY;
    case 3:
      return IDS_CHARGE_NO_TIMES;
    case 4:
      return IDS_CHARGE_IN_HAND;
    case 5:
      return IDS_CHARGE_NO_BALANCE;
    case 11:
      return IDS_CHARGE_BUSY;
    default:
      return IDS_CHARGE_FAILED;
  }
}

void CGameMsgHandlers::OnExchangeReply(const CQMMessage& msg) {
  EXCHANGE_REPLY_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  char line[256];
  const int failure = ExchangeFailureString(r.nStatus);
  if (failure) {
    // Each failure text is formatted with the money as its one argument, so a text with any other
    // placeholder would not fit this call.
    std::snprintf(line, sizeof line, m_pFrame->LoadText(failure).c_str(), static_cast<int>(r.nMoney));
    m_pFrame->ShowWarning(line, 0);
    return;
  }
  // A success for someone who is not at this table changes nothing and is not announced.
  CMahJongPlayer* p = PlayerByName(r.szUserId);
  if (!p) return;
  // Both balances are stored before the list is refreshed, so the list already shows the new
  // figures.
  p->m_nMoney = r.nMoney;
  p->m_nBalance2 = r.nBalance2;
  m_pFrame->RefreshPlayerList();
  m_pFrame->ShowSeatEffect(p->m_nSeat, 1, 2);
  std::snprintf(line, sizeof line, m_pFrame->LoadText(IDS_EXCHANGE_DONE).c_str(), r.szUserId,
                static_cast<int>(r.nMoney), static_cast<int>(r.nBalance2));
  m_pFrame->AddChatText(line, CHAT_NOTICE_COLOUR, CHAT_NOTICE_SIZE);
}

void CGameMsgHandlers::OnPlayerMoney(const CQMMessage& msg) {
  PLAYER_MONEY_MSG m;
  if (!ReadGameMsg(msg, Players(), &m)) return;
  CMahJongPlayer* p = PlayerByName(m.szUserId);
  if (!p) return;
  // Only the money changes here; the second balance keeps the value from the last exchange.
  p->m_nMoney = m.nMoney;
  m_pFrame->RefreshPlayerList();
  char line[256];
  std::snprintf(line, sizeof line, m_pFrame->LoadText(IDS_MONEY_CHANGED).c_str(), m.szUserId,
                static_cast<int>(m.nMoney));
  m_pFrame->AddChatText(line, CHAT_NOTICE_COLOUR, CHAT_NOTICE_SIZE);
}

void CGameMsgHandlers::OnChargeReply(const CQMMessage& msg) {
  CHARGE_REPLY_MSG r;
  if (!ReadGameMsg(msg, Players(), &r)) return;
  const int failure = ChargeFailureString(r.nStatus);
  // Nothing of the player is touched on a failure; the money in the reply is used only after a
  // success.
  if (failure) {
    m_pFrame->ShowWarning(m_pFrame->LoadText(failure).c_str(), 0);
    return;
  }
  CMahJongPlayer* p = PlayerByName(r.szUserId);
  if (!p) return;
  p->m_nMoney = r.nMoney;
  m_pFrame->RefreshPlayerList();
  m_pFrame->ShowSeatEffect(p->m_nSeat, 1, 2);
  char line[256];
  // The last figure is one of two counts: the second when the selector is set, otherwise the
  // first. The resource text must expect the id followed by three integers.
  std::snprintf(line, sizeof line, m_pFrame->LoadText(IDS_CHARGE_DONE).c_str(), r.szUserId,
                static_cast<int>(r.nMoney), static_cast<int>(r.nCount3),
                static_cast<int>(r.nSelector ? r.anCount[1] : r.anCount[0]));
  m_pFrame->AddChatText(line, CHAT_NOTICE_COLOUR, CHAT_NOTICE_SIZE);
}

// Passed on unread, so the sound object has to check the body itself.
void CGameMsgHandlers::OnSoundObjectMsg(const CQMMessage& msg) { m_pFrame->HandToSoundObject(msg); }
