// A recording frame, a recording sender and fixture hands for the game
// object's and the handlers' native tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cstdio>

#include "base/MsgBody.h"
#include "base/MsgHeader.h"
#include "base/QMMessage.h"
#include "client/IMessageSender.h"
#include "client/MahJongClientCore.h"
#include "mahjong/tests/judge_hand_builder.h"
#include "tests/support/StubClientFrame.h"

namespace gametest {

// The whole message at p (header first), as bytes.
inline std::vector<uint8_t> MsgBytes(const void* p) {
  // The size comes from the header alone: the id is at byte 0, the body length at byte 4, and the
  // id's top bit makes the header 12 bytes instead of 8. An id of 0x80000001 with length 8 copies
  // 20 bytes; without the top bit it copies 16. The caller must have all of those bytes readable
  // behind p.
  const uint8_t* b = static_cast<const uint8_t*>(p);
  uint32_t id, len;
  std::memcpy(&id, b, 4);
  std::memcpy(&len, b + 4, 4);
  size_t head = (id & 0x80000000u) ? 12 : 8;
  return std::vector<uint8_t>(b, b + head + len);
}

// Gives 0 for a vector shorter than 4 bytes, so an empty message can be asked for its id.
inline uint32_t IdOf(const std::vector<uint8_t>& m) {
  uint32_t id = 0;
  if (m.size() >= 4) std::memcpy(&id, m.data(), 4);
  return id;
}

// Body word i of a whole message.
inline int32_t Word(const std::vector<uint8_t>& m, int i) {
  size_t head = (IdOf(m) & 0x80000000u) ? 12 : 8;
  int32_t w = 0;
  // A word that does not lie wholly inside the message reads as 0. With an 8-byte header, word 2
  // covers bytes 16 to 19 and needs a message of at least 20 bytes. A test that has to tell a
  // missing word from a zero one must check the size too.
  if (head + 4 * i + 4 <= m.size()) std::memcpy(&w, m.data() + head + 4 * i, 4);
  return w;
}

class CSender : public IMessageSender {
 public:
  int SendMsg(const void* msg, int /*wait*/) override {
    std::lock_guard<std::mutex> g(m_lock);
    // The bytes are copied during the call, so the sender of the message may reuse its buffer at
    // once.
    m_sent.push_back(MsgBytes(msg));
    return 1;
  }
  // Returns a copy made under the lock, so a test can walk through it while further messages are
  // being sent.
  std::vector<std::vector<uint8_t>> Sent() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_sent;
  }
  std::mutex m_lock;
  std::vector<std::vector<uint8_t>> m_sent;
};

// Records the services the game object calls, in order ("Name(args)").
class CRecordingFrame : public CStubClientFrame {
 public:
  // The recording overrides below come through here, which makes the order in m_calls the order in
  // which the callers got the lock.
  void Call(const std::string& c) {
    std::lock_guard<std::mutex> g(m_lock);
    m_calls.push_back(c);
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_calls;
  }
  // Calls whose text starts with prefix.
  std::vector<std::string> Calls(const std::string& prefix) {
    // Works on the snapshot that Calls() returns, with the lock already released. Ending the
    // prefix with the bracket, as in "ShowButton(", keeps out other names that merely begin the
    // same way; an empty prefix matches every call.
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
  // Forgets the calls and the submitted messages only. m_choices and m_anims stay, so the ids that
  // AddAnimation returns go on counting after a Clear.
  void Clear() {
    std::lock_guard<std::mutex> g(m_lock);
    m_calls.clear();
    m_submitted.clear();
  }

  bool IsLookOn() override { return m_bLookOn; }
  int GetLaunchChair() override { return m_nChair; }
  bool GetLaunchLastFlag() override { return m_bQuiet; }
  void ShowButton(int index, int show) override { Call("ShowButton(" + std::to_string(index) + "," + std::to_string(show) + ")"); }
  void EnableButton(int index, int enable) override {
    Call("EnableButton(" + std::to_string(index) + "," + std::to_string(enable) + ")");
  }
  int SubmitAction(const void* msg) override {
    std::vector<uint8_t> m = MsgBytes(msg);
    Call("SubmitAction(" + std::to_string(IdOf(m)) + ")");
    // Taken only after Call has returned: Call locks the same mutex, which is not recursive, so
    // holding it across that call would hang the thread.
    std::lock_guard<std::mutex> g(m_lock);
    m_submitted.push_back(m);
    return 1;
  }
  void ShowActionChoices(const MELD_INFO* choices, int n) override {
    // Replaces the earlier choices, so m_choices holds the latest set while m_calls still has an
    // entry for each showing.
    m_choices.assign(choices, choices + n);
    Call("ShowActionChoices(" + std::to_string(n) + ")");
  }
  void OnActionChoiceClick(int index) override { Call("OnActionChoiceClick(" + std::to_string(index) + ")"); }
  void RequestDiscard(CMahJongTile* tile) override {
    // A null tile is recorded as code 0 instead of being dereferenced.
    Call("RequestDiscard(" + std::to_string(tile ? tile->m_nCode : 0) + ")");
  }
  void FlashMainWindow() override { Call("FlashMainWindow()"); }
  void ShowCallSetup(int show) override { Call("ShowCallSetup(" + std::to_string(show) + ")"); }
  intptr_t SendFrameMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) override {
    Call("SendFrameMessage(" + std::to_string(msg) + "," + std::to_string(wParam) + ")");
    // The deal reply is the one message passed on: lParam carries the address of a message, which
    // goes straight into the game's SendMsg, and that answer is returned. The other messages, or a
    // frame with no game yet, just get 1.
    if (msg == FRAME_MSG_DEAL_REPLY && m_pGame) return m_pGame->SendMsg(reinterpret_cast<const void*>(lParam));
    return 1;
  }
  void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override {
    Call("PostFrameMessage(" + std::to_string(msg) + "," + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
  }
  // Leaves no entry, so expected call lists need not mention redraws.
  void RequestRedraw(uint32_t /*layers*/) override {}
  // Really sleeps, so the calling thread is held for the full time and a test lasts that much
  // longer.
  void WaitServingSent(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  bool IsDiceQueueOn() override { return m_bDiceQueueOn; }
  int GetQueuedDiceCount() override { return m_nQueuedDice; }
  void PauseNetwork(int ms) override { Call("PauseNetwork(" + std::to_string(ms) + ")"); }
  void SetNetworkPause(int resume) override { Call("SetNetworkPause(" + std::to_string(resume) + ")"); }
  int AddAnimation(const ANIM_RECORD* record) override {
    m_anims.push_back(*record);
    Call("AddAnimation(" + std::to_string(record->nKind) + ")");
    // Ids start at 2: the first record is stored at index 0 and gives 1 + 1. The record of a
    // returned id is therefore m_anims[id - 2].
    return static_cast<int>(m_anims.size()) + 1;
  }
  void StartAnimation(int id) override { Call("StartAnimation(" + std::to_string(id) + ")"); }

  std::mutex m_lock;
  std::vector<std::string> m_calls;
  std::vector<std::vector<uint8_t>> m_submitted;
  std::vector<MELD_INFO> m_choices;
  std::vector<ANIM_RECORD> m_anims;
  // Set by CTestClient's constructor and not owned; while it is null, a deal reply is only
  // recorded.
  CMahJongClientCore* m_pGame = nullptr;
  bool m_bLookOn = false;
  bool m_bQuiet = false;
  bool m_bDiceQueueOn = false;
  int m_nQueuedDice = 0;
  int m_nChair = 0;
};

// The game object's rules over plain model seats: the seat operations
// record what the drawable seats would be asked to do.
class CTestClient : public CMahJongClientCore {
 public:
  // The frame is told of its game here, which closes the loop for SendFrameMessage. Both keep
  // plain pointers to each other, and the frame must outlive the game because the seat operations
  // record into it.
  explicit CTestClient(CRecordingFrame* frame) : CMahJongClientCore(frame), m_pRec(frame) { frame->m_pGame = this; }
  // The deal is joined while this class's overrides are still in place; once the base destructor
  // runs, virtual calls no longer reach them.
  ~CTestClient() override { JoinDeal(CLIENT_DEAL_JOIN_MS); }

  // Seat operations go into the frame's own list, so a test sees them in one sequence with the
  // frame's services.
  void Seat(const std::string& c) { m_pRec->Call(c); }
  CMahJongPlayer* NewPlayer(int seat, int count) override { return new CMahJongPlayer(seat, count); }
  void SeatSetHighlight(int seat, int dim, int mode) override {
    Seat("SetHighlight(" + std::to_string(seat) + "," + std::to_string(dim) + "," + std::to_string(mode) + ")");
  }
  void SeatSetReady(int seat, const READY_REPLY_MSG& /*reply*/) override {
    // Recording alone would not do here: the flag changes the model, so code that looks at the
    // seat afterwards finds it ready. SeatAddDealt and SeatApplySnapshot change the model in the
    // same way.
    m_apPlayer[seat]->m_dwFlags |= PLAYER_FLAG_READY;
    Seat("SetReady(" + std::to_string(seat) + ")");
  }
  void SeatSetCountdown(int seat, int value) override {
    Seat("SetCountdown(" + std::to_string(seat) + "," + std::to_string(value) + ")");
  }
  void SeatSetViewSeat(int seat, int own) override {
    Seat("SetViewSeat(" + std::to_string(seat) + "," + std::to_string(own) + ")");
  }
  void SeatAddDealt(int seat, CMahJongTile** tiles, int n) override {
    for (int i = 0; i < n; ++i) m_apPlayer[seat]->AddHandTile(tiles[i]);
    Seat("AddDealt(" + std::to_string(seat) + "," + std::to_string(n) + ")");
  }
  void SeatSetResultHand(int seat, const HAND_RESULT_MSG& /*r*/) override { Seat("SetResultHand(" + std::to_string(seat) + ")"); }
  void SeatApplySnapshot(int seat, const SNAPSHOT_MSG& s, int /*own*/) override {
    // Only this seat's flags are taken from the snapshot; its tiles are left as they were.
    m_apPlayer[seat]->m_dwFlags = static_cast<uint32_t>(s.anPlayerFlags[seat]);
    Seat("ApplySnapshot(" + std::to_string(seat) + ")");
  }
  void SeatLayHand(int seat, int faceUp) override {
    Seat("LayHand(" + std::to_string(seat) + "," + std::to_string(faceUp) + ")");
  }
  void SeatMoveToEnd(int seat, uint32_t code) override {
    Seat("MoveToEnd(" + std::to_string(seat) + "," + std::to_string(code) + ")");
  }
  void SeatCountKinds(int seat, int* counts, int size) override {
    CMahJongPlayer* p = m_apPlayer[seat];
    for (int i = 0; i < p->m_nHandCount; ++i) {
      int k = GetTileKindIndex(p->m_apHand[i]->m_nCode);
      // Adds to what the array already holds, so the caller has to clear it first. A kind outside
      // 0 to size - 1 is skipped, which keeps the write inside the array. This query is not
      // recorded.
      if (k >= 0 && k < size) ++counts[k];
    }
  }
  void SeatLayoutWall(int seat, int frame, int frames) override {
    Seat("LayoutWall(" + std::to_string(seat) + "," + std::to_string(frame) + "," + std::to_string(frames) + ")");
  }
  void SeatShiftWall(int seat, int step) override {
    Seat("ShiftWall(" + std::to_string(seat) + "," + std::to_string(step) + ")");
  }
  void LayWallTiles() override { Seat("LayWallTiles()"); }
  uint32_t ShowIndicator(CMahJongTile* tile, int animate) override {
    Seat("ShowIndicator(" + std::to_string(tile->m_nCode) + "," + std::to_string(animate) + ")");
    return 300;
  }
  void ShowLastTile(int screenSeat, uint32_t code, int hidden) override {
    Seat("ShowLastTile(" + std::to_string(screenSeat) + "," + std::to_string(code) + "," + std::to_string(hidden) + ")");
  }
  void CloseHandGap(int seat) override { Seat("CloseHandGap(" + std::to_string(seat) + ")"); }
  void SetTileHidden(CMahJongTile* tile, int hidden) override {
    Seat("SetTileHidden(" + std::to_string(tile ? tile->m_nCode : 0) + "," + std::to_string(hidden) + ")");
  }
  void DimRiver(int seat) override { Seat("DimRiver(" + std::to_string(seat) + ")"); }
  void ArrangeHand(int seat, int animate, int all) override {
    Seat("ArrangeHand(" + std::to_string(seat) + "," + std::to_string(animate) + "," + std::to_string(all) + ")");
  }
  void MarkHandTile(int seat, uint32_t code, int mark) override {
    Seat("MarkHandTile(" + std::to_string(seat) + "," + std::to_string(code) + "," + std::to_string(mark) + ")");
  }
  // Turns the table so that the own seat always comes out as 3 and the next one as 0. With own
  // seat 1, seat 1 gives 7 % 4 = 3, seat 2 gives 8 % 4 = 0 and seat 0 gives 6 % 4 = 2. The added 4
  // keeps the sum from going negative.
  int ScreenSeatOf(int seat) const override { return (seat + 4 - GetOwnSeat() + 3) % 4; }
  int DrawAnim(HDC /*dc*/, ANIM_RECORD* /*record*/) override { return 0; }

  CRecordingFrame* m_pRec;
};

inline MAHJONG_INIT_PARAM InitParam(IMessageSender* sender, int type = 0, int players = 4) {
  MAHJONG_INIT_PARAM p;
  // Fields not set below stay 0.
  std::memset(&p, 0, sizeof p);
  p.nGameType = type;
  p.nPlayerCount = players;
  p.nTileSet = TILESET_CHARACTERS | TILESET_BAMBOO | TILESET_DOTS | TILESET_WINDS | TILESET_DRAGONS |
               TILESET_FLOWERS;
  p.nGrabHalf = 2;
  p.nGrabRounds = 3;
  p.nBankerSkip = 3;
  p.pSender = sender;
  return p;
}

// A table of `players` seated in seat order, seat 0 the banker, every
// claim allowed from every seat unless a mask is given.
inline void SeatTable(CMahJongClientCore* game, uint32_t claimMask = 0xFFFFFFFFu, int banker = 0) {
  SEATING_MSG s;
  std::memset(&s, 0, sizeof s);
  // All GAME_MAX_PLAYERS places are filled, for smaller tables too.
  for (int i = 0; i < GAME_MAX_PLAYERS; ++i) s.anOrder[i] = i;
  s.nBanker = banker;
  s.nClaimMask = claimMask;
  game->OnSeating(s);
}

// Gives a seat the tiles of a text ("123m 45p"), the tile objects taken
// from the end of the table's tiles (never used by a deal in these tests);
// `drawn` names the drawn tile, added last as a draw.
class CHandMaker {
 public:
  explicit CHandMaker(CMahJongObj* game) : m_pGame(game), m_nNext(MAHJONG_MAX_TILES - 1) {}
  CMahJongTile* Tile(const TILE_INFO& t) {
    // Each call uses up one tile object, going down from index MAHJONG_MAX_TILES - 1, and none is
    // given back. A second maker on the same game would start at the end again and hand out the
    // same objects with new codes.
    CMahJongTile* tile = m_pGame->m_apTile[m_nNext--];
    tile->SetCode(static_cast<uint32_t>(t.nCode));
    return tile;
  }
  void Hand(CMahJongPlayer* p, const char* text, const char* drawn = nullptr) {
    for (const TILE_INFO& t : m_maker.Parse(text)) p->AddHandTile(Tile(t));
    if (drawn)
      for (const TILE_INFO& t : m_maker.Parse(drawn)) p->AddDrawnTile(Tile(t), 1);
  }
  void Meld(CMahJongPlayer* p, int type, const char* text) {
    // Room for four tiles, the most a meld's text may name.
    CMahJongTile* tiles[4] = {};
    int n = 0;
    for (const TILE_INFO& t : m_maker.Parse(text)) tiles[n++] = Tile(t);
    p->AddMeld(type, tiles, n);
  }
  // Uses the first tile of the text only; further ones take no tile object.
  CMahJongTile* Loose(const char* text) { return Tile(m_maker.Parse(text).at(0)); }

  CMahJongObj* m_pGame;
  int m_nNext;
  judge_test::TileMaker m_maker;
};

// A server message of 32-bit words.
inline CQMMessage ServerWords(uint32_t id, const std::vector<int32_t>& words, uint32_t status = 0) {
  CMsgWriter w(id, status);
  for (int32_t v : words) w.I32(v);
  return w.Detach();
}

// Every seat ready with `banker` to deal, the seats in order, the east
// round and four walls of 17 stacks: the table just before its deal.
template <class Handlers>
void ReadyTableForDeal(Handlers& h, int banker) {
  for (int s = 0; s < 4; ++s) h.OnGameMessage(ServerWords(GM_READY_REPLY, {s, 0, 1, 0, banker, 1, 0, 0, 0, 10}, 1));
  // The -1 travels as 0xFFFFFFFF, all bits set, the same value as SeatTable's default claim mask.
  h.OnGameMessage(ServerWords(GM_SEATING, {0, 1, 2, 3, banker, -1}));
  h.OnGameMessage(ServerWords(GM_ROUND_WIND, {0}));
  h.OnGameMessage(ServerWords(GM_BUILD_WALL, {0, 0, 17, 17, 17, 17}));
}

// GM_BASE_INFO of a four-player table dealing 2 x 3 rounds and 3 (all
// tiles), its players named <prefix>0 to <prefix>3 with the money given.
inline CQMMessage FourPlayerBaseInfo(const char* prefix, int32_t money) {
  CMsgWriter base(GM_BASE_INFO);
  const int32_t init[8] = {0, 0, 4, 0x1F, 0, 2, 3, 3};
  for (int32_t v : init) base.I32(v);
  // Equals the bytes written for one player below: two texts of 20 and four words of 4. A change
  // to that record has to change this number as well.
  base.U32(56);
  for (int i = 0; i < 4; ++i) {
    char id[20] = {};
    // Cut to 19 characters and a NUL, so with the digit a prefix may have up to 18 characters
    // before the names lose their number.
    std::snprintf(id, sizeof id, "%s%d", prefix, i);
    base.Text(id, 20).Text(id, 20).I32(0).I32(money).I32(0).I32(0);
  }
  return base.Detach();
}

// GM_TABLE_INFO with every word 0.
inline CQMMessage PlainTableInfo() {
  CMsgWriter info(GM_TABLE_INFO);
  for (int i = 0; i < 41; ++i) info.U32(0);
  return info.Detach();
}

}  // namespace gametest
