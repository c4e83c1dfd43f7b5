// The game-message switch: the id table, messages before the set-up, the
// dice queue, the win effects, the end of a hand's order, notices, the
// decision's gating and the server's settling of offered choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/MsgBody.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgHandlers.h"
#include "client/tests/GameTestSupport.h"
#include "platform/net/PlatformMessages.h"
#include "res/resource.h"

using namespace gametest;

namespace {

// The recording frame as the message switch sees it: an override that the tests watch writes its
// name and arguments as one text line through Call, so a test checks behaviour by comparing lines
// and their order. The return values are fixed and differ from one another (900, 400, 7, picture +
// 10), so that a number turning up in a later call can be traced to the override it came from.
// Changing one of them means changing the expected lines that carry it.
class CHandlerFrame : public CRecordingFrame {
 public:
  // Records the whole message for size checks, but logs only body word 3, the first face. The
  // tests give each throw its own face value, so ThrowDice(2) in the log names the second throw
  // sent. The 900 returned comes back as SetFrameTimer(5,900) for a queued throw and as
  // PauseNetwork(900) for one thrown at once.
  uint32_t ThrowDice(const void* msg) override {
    std::vector<uint8_t> m = MsgBytes(msg);
    m_throws.push_back(m);
    Call("ThrowDice(" + std::to_string(Word(m, 3)) + ")");
    return 900;
  }
  void SetFrameTimer(int id, int ms) override { Call("SetFrameTimer(" + std::to_string(id) + "," + std::to_string(ms) + ")"); }
  void KillFrameTimer(int id) override { Call("KillFrameTimer(" + std::to_string(id) + ")"); }
  // Keeps a copy of the bytes, so a test can read the body after the sender's message is gone, and
  // logs only the id, which is enough to check the place of the send among the other calls.
  int SendGameMsg(const void* msg) override {
    m_sent.push_back(MsgBytes(msg));
    Call("SendGameMsg(" + std::to_string(IdOf(m_sent.back())) + ")");
    return 1;
  }
  int PlayGameSound(int group, int id, int /*variant*/, int /*pack*/, uint32_t /*flags*/) override {
    Call("PlayGameSound(" + std::to_string(group) + "," + std::to_string(id) + ")");
    return 1;
  }
  // The result is the switch for the failure test: with m_bPropsWork false the handlers are told
  // that the props could not take the message.
  bool HandToProps(const CQMMessage& msg) override {
    Call("HandToProps(" + std::to_string(msg.Id()) + ")");
    return m_bPropsWork;
  }
  void DisableProps() override { Call("DisableProps()"); }
  void ShowPropConfirm(int seconds, int tiles) override {
    Call("ShowPropConfirm(" + std::to_string(seconds) + "," + std::to_string(tiles) + ")");
  }
  void ShowPropDrawChoice(int seconds, int a, int b, int c) override {
    Call("ShowPropDrawChoice(" + std::to_string(seconds) + "," + std::to_string(a) + "," + std::to_string(b) + "," +
         std::to_string(c) + ")");
  }
  // Makes the delay depend on the picture, so the frame count of a win animation proves which
  // picture was asked about: picture 5 gives 15.
  uint32_t GetWinPictureDelay(int picture) override { return static_cast<uint32_t>(picture + 10); }
  uint32_t ShowSeatEffect(int seat, int effect, int repeat) override {
    Call("ShowSeatEffect(" + std::to_string(seat) + "," + std::to_string(effect) + "," + std::to_string(repeat) + ")");
    return 400;
  }
  void ShowWinFailList(int seconds) override { Call("ShowWinFailList(" + std::to_string(seconds) + ")"); }
  // The 7 has to reappear as body word 1 of the hand result reply, which ties the reply to the
  // window's return value.
  int ShowResultWnd(const CQMMessage& /*msg*/) override {
    Call("ShowResultWnd()");
    return 7;
  }
  void ClearMouseHandlers() override { Call("ClearMouseHandlers()"); }
  void StopTurnClock() override { Call("StopTurnClock()"); }
  void StopWaitClock() override { Call("StopWaitClock()"); }
  void StartTurnClock(int screenSeat, int seconds) override {
    Call("StartTurnClock(" + std::to_string(screenSeat) + "," + std::to_string(seconds) + ")");
  }
  void ShowWaitClock(int screenSeat) override { Call("ShowWaitClock(" + std::to_string(screenSeat) + ")"); }
  void AutoConfirm() override { Call("AutoConfirm()"); }
  void RefreshPlayerList() override { Call("RefreshPlayerList()"); }
  void ResetPropStates() override { Call("ResetPropStates()"); }
  void EnableFanHelperLoad(int latch, int enable) override {
    Call("EnableFanHelperLoad(" + std::to_string(latch) + "," + std::to_string(enable) + ")");
  }
  void AddScoreRound(const HAND_RESULT_MSG& /*r*/) override { Call("AddScoreRound()"); }
  bool GetScoreBoardFlag() override { return m_bScoreBoard; }
  void SetScoreBoardFlag() override { Call("SetScoreBoardFlag()"); }
  void AnswerMultipleByDefault() override { Call("AnswerMultipleByDefault()"); }
  void AddChatText(const char* text, uint32_t colour, int size) override {
    Call(std::string("AddChatText(") + text + "," + std::to_string(colour) + "," + std::to_string(size) + ")");
  }
  void SetHelpTitle(const char* text) override { Call(std::string("SetHelpTitle(") + text + ")"); }
  void SetWebAddress(int index, const char* a) override { Call("SetWebAddress(" + std::to_string(index) + "," + a + ")"); }
  void ShowScoreWnd() override { Call("ShowScoreWnd()"); }
  void ShowWarning(const char* text, int seconds) override {
    Call(std::string("ShowWarning(") + text + "," + std::to_string(seconds) + ")");
  }
  void HideVoicePanel() override { Call("HideVoicePanel()"); }
  void InvalidateLayers(uint32_t layers) override { Call("InvalidateLayers(" + std::to_string(layers) + ")"); }
  void OnPass() override { Call("OnPass()"); }
  void SetAutoPlayButton(int on) override { Call("SetAutoPlayButton(" + std::to_string(on) + ")"); }
  // Answers OK to any question, so the tests see the accepting path; a refused question is not
  // covered by this frame.
  bool AskQuestion(int id) override {
    Call("AskQuestion(" + std::to_string(id) + ")");
    return true;
  }
  void OnAutoPlay() override { Call("OnAutoPlay()"); }
  // Only the win button can be reported as enabled, and only when a test asks for it; this is what
  // holds back the automatic pass in ServerSettlesOfferedChoices.
  bool IsButtonEnabled(int index) override { return index == BUTTON_WIN && m_bWinEnabled; }
  void QuitProgram(int code) override { Call("QuitProgram(" + std::to_string(code) + ")"); }
  void SetQuitMode(int a, int b) override { Call("SetQuitMode(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
  // Turns a string id into a text made from the id, so no resources are needed and a logged text
  // still shows which id was loaded.
  std::string LoadText(int id) override { return "S" + std::to_string(id); }
  int GetPlayerCount() override { return 4; }

  std::vector<std::vector<uint8_t>> m_throws;
  std::vector<std::vector<uint8_t>> m_sent;
  bool m_bPropsWork = true;
  bool m_bScoreBoard = false;
  bool m_bWinEnabled = false;
};

// The handlers under test with one thing replaced: the game object they create is a CTestClient
// bound to the same recording frame, so calls made by the game and calls made by the handlers land
// in one log in their true order.
class CTestHandlers : public CGameMsgHandlers {
 public:
  CTestHandlers(CHandlerFrame* frame, IMessageSender* sender) : CGameMsgHandlers(frame, sender), m_pRec(frame) {}
  // Counts the creations, which lets a test prove that a second set-up message builds no second
  // game.
  CMahJongClientCore* NewGame() override {
    ++m_nGames;
    return new CTestClient(m_pRec);
  }
  // The downcast holds because NewGame is the source of the game object and makes a CTestClient;
  // before the set-up message the result is null.
  CTestClient* Game() { return static_cast<CTestClient*>(m_pGame); }
  CHandlerFrame* m_pRec;
  int m_nGames = 0;
};

// Builds a message whose body is just the given 32-bit words in order. The status matters for
// replies, where the tests use 1 for success, so a reply built with the default 0 counts as
// refused in tests such as the win reply.
CQMMessage Server(uint32_t id, const std::vector<int32_t>& words, uint32_t status = 0) {
  CMsgWriter w(id, status);
  for (int32_t v : words) w.I32(v);
  return w.Detach();
}

// A set-up message that is accepted: eight words, the size of one player record, then the records.
// Each record is 20 + 20 + 4 * 4 = 56 bytes, the size announced before them, so a field added here
// needs that number changed too. The players are named user0, user1 and so on by seat, which the
// presence and auto-play tests rely on.
CQMMessage BaseInfo(int players = 4) {
  CMsgWriter w(GM_BASE_INFO);
  const int32_t init[8] = {0, 0, players, 0x3F, 0, 2, 3, 3};
  for (int32_t v : init) w.I32(v);
  w.U32(56);
  for (int i = 0; i < players; ++i) {
    char id[20] = {};
    std::snprintf(id, sizeof id, "user%d", i);
    w.Text(id, 20).Text(id, 20).I32(i).I32(1000).I32(0).I32(0);
  }
  return w.Detach();
}

// Two dice showing the same face, so the one face that the frame logs identifies the throw.
CQMMessage Dice(int seat, int faces) {
  return Server(GM_DICE, {seat, 0, 2, faces, faces});
}

class Handlers : public ::testing::Test {
 protected:
  // Sends a real set-up message to get the game object, seats the players, and then drops what
  // that recorded, so a test starts with an empty log. Two tests call this again inside a loop to
  // get a fresh table for each case. It does not reset the frame's switches such as m_bLookOn, nor
  // m_throws.
  void SetUp() override {
    h.reset(new CTestHandlers(&frame, &sender));
    h->OnGameMessage(BaseInfo());
    ASSERT_NE(nullptr, h->Game());
    SeatTable(h->Game());
    frame.Clear();
    frame.m_sent.clear();
  }
  // Sends a table record of 41 words that are all 0 except word 32, which holds the flags; the
  // dice tests use it to turn the queue on or off.
  void TableInfo(uint32_t flags) {
    CMsgWriter w(GM_TABLE_INFO);
    for (int i = 0; i < 41; ++i) w.U32(i == 32 ? flags : 0);
    h->OnGameMessage(w.Detach());
  }
  // Filters a log down to the calls that begin with one of the names, keeping their order. A name
  // that is a prefix of another in the same list would make a call appear twice, so the lists must
  // avoid that.
  std::vector<std::string> Only(const std::vector<std::string>& calls, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      for (const std::string& n : names)
        if (c.compare(0, n.size(), n) == 0) out.push_back(c);
    return out;
  }

  // The frame and the sender stand before the handlers, which hold pointers to them: members are
  // destroyed in reverse order, so the handlers go first.
  CHandlerFrame frame;
  CSender sender;
  std::unique_ptr<CTestHandlers> h;
};

// Compares the whole line, arguments included, unlike Calls with a text, which the tests use with
// the beginning of a line.
bool Has(const std::vector<std::string>& calls, const std::string& c) {
  return std::find(calls.begin(), calls.end(), c) != calls.end();
}

// Pins the id table in both directions. The top bit is part of the key: 0xb00a and 0x8000b00a are
// two messages with two handlers. Ids bound to OnEmpty are known and ignored, which differs from
// being absent, since an absent id is passed to the props.
TEST(HandlerTable, EveryIdHasItsHandler) {
  const std::map<uint32_t, std::string> expect = {
      {0xb001, "OnReqBaseInfo"}, {0xb002, "OnTableInfo"}, {0x8000b003, "OnReadyReply"}, {0xb004, "OnFanData"},
      {0xb005, "OnSeating"}, {0xb006, "OnRoundWind"}, {0x8000b007, "OnWatchedHand"}, {0xb008, "OnHandResult"},
      {0xb009, "OnQuitMode"}, {0xb00a, "OnMultiple"}, {0x8000b00a, "OnMultipleReply"}, {0xb00b, "OnAward"},
      {0xb010, "OnBuildWall"}, {0xb011, "OnDice"}, {0xb012, "OnDeal"}, {0xb013, "OnWildTile"},
      {0xb014, "OnOperation"}, {0x8000b014, "OnOperationReply"}, {0xb015, "OnShowFlower"}, {0xb016, "OnDiscard"},
      {0xb017, "OnDrawTile"}, {0xb018, "OnCall"}, {0xb019, "OnChow"}, {0xb01a, "OnPung"}, {0xb01b, "OnKong"},
      {0x8000b01c, "OnWinReply"}, {0xb01d, "OnTableSnapshot"}, {0xb020, "OnVoicePhrase"}, {0xb021, "OnTableNotice"},
      {0xb022, "OnPlayerOption"}, {0xb023, "OnSeatEffect"}, {0x8000b032, "OnExtraTimeReply"},
      {0xb05b, "OnPropsEnable"}, {0xb05c, "OnPropState"}, {0xb060, "OnHandCodes"}, {0x8000b061, "OnPropFindInfo"},
      {0xb062, "OnCallState"}, {0xb063, "OnFanHelper"}, {0x8000b065, "OnPropEffects"}, {0xb093, "OnPropList"},
      {0x8000b094, "OnPropUseReply"}, {0x8000b095, "OnPropResult"}, {0x205, "OnAdvert"}, {0x23e, "OnPlayerMoney"},
      {0x23a, "OnQueryOptions"}, {0x241, "OnChargeOffer"}, {0x23b, "OnExchangeOffer"}, {0x80000242, "OnChargeReply"},
      {0x8000023c, "OnExchangeReply"}, {0x66100, "OnSoundObjectMsg"}, {0x23d, "OnNotice"},
      {0x229, "OnPlayerDroppedMsg"}, {0x22a, "OnPlayerBackMsg"}, {0x8000021a, "OnPlayerLeftMsg"},
      {0x8000021b, "OnAutoPlayMsg"}, {0xb030, "OnEmpty"}, {0x8000b031, "OnEmpty"}, {0x8000b088, "OnEmpty"},
      {0x8000b090, "OnEmpty"}, {0x80000202, "OnLogoffReply"},
  };
  size_t n = 0;
  const CGameMsgHandlers::HANDLER_ENTRY* table = CGameMsgHandlers::HandlerTable(&n);
  // Equal sizes, together with the lookup of each expected id, also rule out a duplicate entry: a
  // repeated id would take the place of a missing one.
  EXPECT_EQ(expect.size(), n);
  for (const auto& e : expect) {
    const CGameMsgHandlers::HANDLER_ENTRY* entry = CGameMsgHandlers::FindHandler(e.first);
    ASSERT_NE(nullptr, entry) << std::hex << e.first;
    EXPECT_EQ(e.second, entry->pszName) << std::hex << e.first;
  }
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(1u, expect.count(table[i].nId)) << std::hex << table[i].nId;
}

TEST_F(Handlers, UnknownIdsGoToThePropsAndAFailureSwitchesThemOff) {
  // 0xb099 is 45209 in the decimal form the frame logs.
  h->OnGameMessage(Server(0xb099, {1}));
  EXPECT_EQ(std::vector<std::string>{"HandToProps(45209)"}, frame.Calls());
  frame.Clear();
  // An id that has a handler of its own must not reach the props, even when handling it causes no
  // frame call.
  h->OnGameMessage(Server(PM_LOGOFF_REPLY, {}, 1));
  EXPECT_TRUE(frame.Calls().empty());
  frame.m_bPropsWork = false;
  h->OnGameMessage(Server(0xb099, {1}));
  // The second message proves that the switch-off lasts: the log is not cleared in between, yet it
  // holds one HandToProps and one DisableProps.
  h->OnGameMessage(Server(0xb099, {1}));
  EXPECT_EQ((std::vector<std::string>{"HandToProps(45209)", "DisableProps()"}), frame.Calls());
}

// The game object exists only after the set-up message, so a discard, an operation or a wall
// arriving earlier has nothing to work on and must leave no trace.
TEST(HandlersBeforeSetUp, MessagesNeedingTheGameAreDroppedAndASecondSetUpIgnored) {
  CHandlerFrame frame;
  CSender sender;
  CTestHandlers h(&frame, &sender);
  h.OnGameMessage(Server(GM_DISCARD, {0, 1, 0x011, 0}));
  h.OnGameMessage(Server(GM_OPERATION, {0, 1, 32, 15}));
  h.OnGameMessage(Server(GM_BUILD_WALL, {0, 0, 17, 17, 17, 17}));
  EXPECT_EQ(nullptr, h.GetGameObject());
  EXPECT_TRUE(frame.Calls().empty());
  h.OnGameMessage(BaseInfo());
  ASSERT_NE(nullptr, h.GetGameObject());
  CMahJongClientCore* first = h.GetGameObject();
  h.OnGameMessage(BaseInfo());
  EXPECT_EQ(first, h.GetGameObject());
  EXPECT_EQ(1, h.m_nGames);
  // The set-up named the players, started the second timer and told the
  // server the sound scheme.
  EXPECT_STREQ("user2", first->m_apPlayer[2]->m_szUserId);
  // The log has not been cleared since the start, so exactly one timer call and one sent message
  // also show that the ignored second set-up repeated neither.
  EXPECT_EQ(1u, frame.Calls("SetFrameTimer(2,1000)").size());
  ASSERT_EQ(1u, frame.m_sent.size());
  EXPECT_EQ(GM_PLAYER_OPTION, IdOf(frame.m_sent[0]));
  EXPECT_EQ(3, Word(frame.m_sent[0], 1));
}

// A set-up that the game refuses must leave no half-built game object behind: the pointer stays
// null and the program is asked to quit with code 1.
TEST(HandlersBeforeSetUp, AFailedSetUpEndsTheProgram) {
  CHandlerFrame frame;
  CSender sender;
  CTestHandlers h(&frame, &sender);
  h.OnGameMessage(BaseInfo(3));  // fine
  EXPECT_NE(nullptr, h.GetGameObject());
  CTestHandlers bad(&frame, &sender);
  frame.Clear();
  CMsgWriter w(GM_BASE_INFO);
  const int32_t init[8] = {0, 0, 4, 0x3F, 0, 9, 9, 3};  // a deal that does not fit a hand
  for (int32_t v : init) w.I32(v);
  // The records have their full length of 4 * 56 bytes, so the refusal comes from the deal numbers
  // 9 and 9 and not from a short body.
  w.U32(56).Zero(4 * 56);
  bad.OnGameMessage(w.Detach());
  EXPECT_EQ(nullptr, bad.GetGameObject());
  EXPECT_EQ(std::vector<std::string>{"QuitProgram(1)"}, frame.Calls());
}

// With the queue on, a throw waits until PlayQueuedDice takes it, first in, first out, one for
// each call. Playing sets frame timer 5 to the length of the throw in place of a network pause. A
// call that finds the queue empty answers the multiple by default, which is why the third call
// matters.
TEST_F(Handlers, DiceQueue) {
  // Queue on (the table record says so): two throws wait, a third is dropped.
  TableInfo(TABLE_FLAG_DICE_QUEUE);
  frame.Clear();
  h->OnGameMessage(Dice(0, 1));
  h->OnGameMessage(Dice(0, 2));
  h->OnGameMessage(Dice(0, 3));
  EXPECT_EQ(2, h->GetQueuedDiceCount());
  EXPECT_TRUE(frame.m_throws.empty());
  h->PlayQueuedDice();
  h->PlayQueuedDice();
  h->PlayQueuedDice();
  EXPECT_EQ((std::vector<std::string>{"ThrowDice(1)", "SetFrameTimer(5,900)", "ThrowDice(2)", "SetFrameTimer(5,900)",
                                      "AnswerMultipleByDefault()"}),
            Only(frame.Calls(), {"ThrowDice", "SetFrameTimer", "PauseNetwork", "AnswerMultiple"}));
  // A queued throw keeps its throw's words only.
  ASSERT_EQ(2u, frame.m_throws.size());
  // The 8 bytes are the header and the 20 are five words: seat, one more word, the count 2 and two
  // faces.
  EXPECT_EQ(8u + 20u, frame.m_throws[0].size());
  // The own ready reply empties the queue.
  h->OnGameMessage(Dice(0, 4));
  h->OnGameMessage(Server(GM_READY_REPLY, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1));
  EXPECT_EQ(0, h->GetQueuedDiceCount());
}

TEST_F(Handlers, DiceThrownAtOnceWhenTheQueueIsOffOrInLookOn) {
  TableInfo(0);  // turns the queue off for good
  frame.Clear();
  h->OnGameMessage(Dice(0, 5));
  // Asking for the queue again after a record without the flag has no effect, so throw 6 is still
  // shown at once, just like throw 5.
  TableInfo(TABLE_FLAG_DICE_QUEUE);
  h->OnGameMessage(Dice(0, 6));
  EXPECT_EQ((std::vector<std::string>{"ThrowDice(5)", "PauseNetwork(900)", "ThrowDice(6)", "PauseNetwork(900)"}),
            Only(frame.Calls(), {"ThrowDice", "SetFrameTimer", "PauseNetwork"}));
  frame.Clear();
  // The body does hold five faces, so the count itself is what gets the message dropped, not
  // missing data.
  h->OnGameMessage(Server(GM_DICE, {0, 0, 5, 1, 1, 1, 1, 1}));  // five dice: dropped
  EXPECT_TRUE(frame.Calls().empty());
}

// A watcher never waits for the queue to be played: the throw is shown on arrival and the network
// is paused for the 900 that ThrowDice returned.
TEST_F(Handlers, DiceInLookOnThrowsAndPauses) {
  frame.m_bLookOn = true;
  h->OnGameMessage(Dice(0, 2));
  EXPECT_EQ((std::vector<std::string>{"ThrowDice(2)", "PauseNetwork(900)"}),
            Only(frame.Calls(), {"ThrowDice", "SetFrameTimer", "PauseNetwork"}));
}

// Checks the choice of pictures and sound as a plain function of its arguments, with no frame or
// game. A winner equal to the source means a self-drawn win. Flag 5 is bit 5, 0x20, and there the
// type decides: type 1 gives picture 4 and sound 21, type 0 gives 9 and 25. A win from another
// seat adds a second picture, 8 for a discard and 12 for a robbed kong.
TEST(WinEffect, PictureSoundBySource) {
  struct Case {
    const char* name;
    int winner, source;
    uint32_t flags;
    int type;
    bool ownDealt, robbed;
    int picture, second, sound;
  } cases[] = {
      {"self-drawn, flag 5, type 1", 1, 1, 0x20, 1, false, false, 4, 0, 21},
      {"self-drawn, flag 5, type 0", 1, 1, 0x20, 0, false, false, 9, 0, 25},
      {"self-drawn, flag 0", 1, 1, 0x01, 0, false, false, 4, 0, 21},
      {"self-drawn, plain", 1, 1, 0, 0, false, false, 5, 0, 23},
      {"a discard of another", 1, 2, 0, 0, false, false, 4, 8, 21},
      {"the own discard", 1, 0, 0, 0, true, false, 4, 8, 22},
      {"robbing a kong", 1, 2, 0, 0, false, true, 6, 12, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WIN_REPLY_MSG r;
    // Clears the fields that the cases do not set, so the result depends on the listed values
    // alone.
    std::memset(&r, 0, sizeof r);
    r.nStatus = 1;
    r.nWinner = c.winner;
    r.nSource = c.source;
    r.nFlags = c.flags;
    const CGameMsgHandlers::WIN_EFFECT e = CGameMsgHandlers::ChooseWinEffect(r, c.type, c.ownDealt, c.robbed);
    EXPECT_EQ(c.picture, e.nPicture);
    EXPECT_EQ(c.second, e.nSecondPicture);
    EXPECT_EQ(c.sound, e.nSound);
  }
}

TEST_F(Handlers, WinReplyAnimatesAndPauses) {
  // A self-drawn win of seat 1: picture 5, its delay 15 as the frame count.
  h->OnGameMessage(Server(GM_WIN_REPLY, {1, 1, 0x011, 0, 0, 0}, 1));
  ASSERT_EQ(1u, frame.m_anims.size());
  EXPECT_EQ(ANIM_KIND_WIN_EFFECT, frame.m_anims[0].nKind);
  EXPECT_EQ(15u, frame.m_anims[0].nFrameCount);
  // The picture sits in the upper 16 bits and the lower 16 hold two bytes, both 1 here because the
  // winner and the source are both seat 1. The value is 5 * 65536 + 257 = 327937.
  EXPECT_EQ((5u << 16) | (1 * 256 + 1), frame.m_anims[0].nParam);
  EXPECT_TRUE(Has(frame.Calls(), "PlayGameSound(5,23)"));
  EXPECT_EQ(1u, frame.Calls("PauseNetwork(").size());
  // The own ready reply takes the win animation away.
  h->OnGameMessage(Server(GM_READY_REPLY, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1));
}

// Status 0 is a refused win. The sound is played for another seat, while the list of reasons opens
// only when the own seat 0 was refused.
TEST_F(Handlers, RefusedWinOfAnotherSeatPlaysOnlyItsSound) {
  h->OnGameMessage(Server(GM_WIN_REPLY, {2, 2, 0x011, 0, 0, 0}, 0));
  EXPECT_FALSE(Has(frame.Calls(), "ShowWinFailList(10)"));
  EXPECT_EQ(std::vector<std::string>{"PlayGameSound(5,24)"}, frame.Calls("PlayGameSound("));
  frame.Clear();
  h->OnGameMessage(Server(GM_WIN_REPLY, {0, 0, 0x011, 0, 0, 0}, 0));
  EXPECT_TRUE(Has(frame.Calls(), "ShowWinFailList(10)"));
}

// Pins the order of the end of a hand. The clocks and buttons are stopped before the hands are
// laid open, and the reply goes last because it carries the value that ShowResultWnd returned. An
// all-zero body of 1612 bytes is enough, since the order and not the scores is checked.
TEST_F(Handlers, HandResultInOrder) {
  CMsgWriter w(GM_HAND_RESULT);
  w.Zero(1612);
  h->OnGameMessage(w.Detach());
  const std::vector<std::string> order = Only(
      frame.Calls(), {"ClearMouseHandlers", "StopTurnClock", "StopWaitClock", "FlashMainWindow", "ShowButton",
                      "EnableButton", "SetResultHand", "RefreshPlayerList", "ResetPropStates", "EnableFanHelperLoad",
                      "AddScoreRound", "ShowResultWnd", "SendGameMsg"});
  const std::vector<std::string> expect = {
      "ClearMouseHandlers()", "StopTurnClock()", "StopWaitClock()", "FlashMainWindow()", "ShowButton(1,0)",
      "ShowButton(10,0)", "ShowButton(2,0)", "EnableButton(12,0)", "EnableButton(14,0)", "SetResultHand(0)",
      "SetResultHand(1)", "SetResultHand(2)", "SetResultHand(3)", "RefreshPlayerList()", "ResetPropStates()",
      "EnableFanHelperLoad(0,0)", "AddScoreRound()", "ShowResultWnd()",
      "SendGameMsg(" + std::to_string(GM_HAND_RESULT_REPLY) + ")"};
  EXPECT_EQ(expect, order);
  ASSERT_EQ(1u, frame.m_sent.size());
  EXPECT_EQ(7, Word(frame.m_sent[0], 1));
  // A watcher without the score-board flag adds no row.
  frame.Clear();
  frame.m_bLookOn = true;
  CMsgWriter again(GM_HAND_RESULT);
  again.Zero(1612);
  h->OnGameMessage(again.Detach());
  EXPECT_TRUE(frame.Calls("AddScoreRound").empty());
}

// Each case compares the complete log, so an extra call fails as much as a missing or misplaced
// one. Code 8 without text and the unknown code 99 must pass in silence.
TEST_F(Handlers, TableNotices) {
  struct Case {
    const char* name;
    CQMMessage msg;
    std::vector<std::string> expect;
  };
  CMsgWriter chat(GM_TABLE_NOTICE);
  chat.I32(8).CStr("hello");
  CMsgWriter chatEmpty(GM_TABLE_NOTICE);
  chatEmpty.I32(8);
  CMsgWriter title(GM_TABLE_NOTICE);
  title.I32(9).CStr("Help");
  CMsgWriter web(GM_TABLE_NOTICE);
  web.I32(14).CStr("http://example.test/");
  CMsgWriter box(GM_TABLE_NOTICE);
  box.I32(15).CStr("warn");
  std::vector<Case> cases;
  cases.push_back({"hand over", Server(GM_TABLE_NOTICE, {2}),
                   {"PlayGameSound(5,11)", "PauseNetwork(2000)", "EnableButton(6,0)", "EnableButton(13,0)",
                    "HideVoicePanel()"}});
  cases.push_back({"hand starts", Server(GM_TABLE_NOTICE, {3}),
                   {"InvalidateLayers(2147483648)", "AddAnimation(24)", "StartAnimation(2)", "PlayGameSound(5,17)",
                    "PauseNetwork(600)", "EnableButton(6,1)", "EnableButton(13,1)", "EnableButton(14,1)",
                    "EnableFanHelperLoad(1,1)"}});
  cases.push_back({"look-on score", Server(GM_TABLE_NOTICE, {5}), {"SetScoreBoardFlag()"}});
  cases.push_back({"chat", chat.Detach(), {"AddChatText(hello,16711680,10)"}});
  cases.push_back({"chat without text", chatEmpty.Detach(), {}});
  cases.push_back({"help title", title.Detach(), {"SetHelpTitle(Help)"}});
  // The frame counts the addresses from 1 and the handlers from 0, so code 14 gives
  // SetWebAddress(3, ...) here and is read back below with GetWebAddress(2).
  cases.push_back({"third web address", web.Detach(), {"SetWebAddress(3,http://example.test/)", "ShowButton(18,1)"}});
  cases.push_back({"score board", Server(GM_TABLE_NOTICE, {12}), {"ShowScoreWnd()"}});
  cases.push_back({"pause", Server(GM_TABLE_NOTICE, {13, 2500}), {"PauseNetwork(2500)"}});
  cases.push_back({"message box", box.Detach(), {"ShowWarning(warn,10)"}});
  cases.push_back({"unknown code", Server(GM_TABLE_NOTICE, {99}), {}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.Clear();
    frame.m_anims.clear();
    h->OnGameMessage(c.msg);
    EXPECT_EQ(c.expect, frame.Calls());
  }
  EXPECT_EQ("http://example.test/", h->GetWebAddress(2));
}

TEST_F(Handlers, MultiplierShiftsAboveThirtyOneKeepTheOld) {
  h->Game()->m_apPlayer[1]->m_nMultiplier = 3;
  // The first four words are shifts by seat and the last is the base 5: seat 0 gets 5 << 1 = 10,
  // seat 2 gets 5 << 2 = 20 and seat 3 gets 5 << 0 = 5. Shifting a 32-bit value by 40 is undefined
  // in C++, so seat 1 keeps its old 3.
  h->OnGameMessage(Server(GM_MULTIPLE_REPLY, {1, 40, 2, 0, 5}, 1));
  EXPECT_EQ(10, h->Game()->m_apPlayer[0]->m_nMultiplier);
  EXPECT_EQ(3, h->Game()->m_apPlayer[1]->m_nMultiplier);
  EXPECT_EQ(20, h->Game()->m_apPlayer[2]->m_nMultiplier);
  EXPECT_EQ(5, h->Game()->m_apPlayer[3]->m_nMultiplier);
}

// The state value splits auto-play in two. With 2 the operation for the own seat is dropped
// without even a clock. With 1 the clock starts, shown as screen seat 3 for table seat 0, and the
// decision is confirmed for the player.
TEST_F(Handlers, OperationForTheOwnSeatInTimeOutAutoPlayIsIgnored) {
  CMahJongPlayer* own = h->Game()->m_apPlayer[0];
  own->m_dwFlags |= PLAYER_FLAG_AUTOPLAY;
  own->m_nStateValue = 2;
  h->OnGameMessage(Server(GM_OPERATION, {0, 5, OP_OWN_TURN, 15}));
  EXPECT_TRUE(frame.Calls().empty());
  // State 1 (asked-for auto-play) decides automatically.
  own->m_nStateValue = 1;
  h->OnGameMessage(Server(GM_OPERATION, {0, 5, OP_OWN_TURN, 15}));
  EXPECT_TRUE(Has(frame.Calls(), "StartTurnClock(3,15)"));
  EXPECT_TRUE(Has(frame.Calls(), "AutoConfirm()"));
}

TEST_F(Handlers, OperationClocks) {
  h->OnGameMessage(Server(GM_OPERATION, {2, 5, OP_OWN_TURN, 12}));
  EXPECT_TRUE(Has(frame.Calls(), "StartTurnClock(" + std::to_string(h->Game()->ScreenSeatOf(2)) + ",12)"));
  frame.Clear();
  frame.m_bLookOn = true;
  // A watcher gets the waiting clock for a claim such as a chow, with -1 in place of a screen
  // seat, so the seat that may claim is not given away by the clock.
  h->OnGameMessage(Server(GM_OPERATION, {2, 6, OP_CHOW, 12}));
  EXPECT_TRUE(Has(frame.Calls(), "ShowWaitClock(-1)"));
}

// The offered choices are passed on the player's behalf only when three things hold: the settled
// operations cover each offered meld, the serial is the current one, and the win button is not
// enabled. OP_CHOW alone leaves the pung open, so it must not pass.
TEST_F(Handlers, ServerSettlesOfferedChoices) {
  CTestClient* g = h->Game();
  g->m_nOpSerial = 9;
  g->m_nMeldChoices = 2;
  g->m_aMeldChoice[0].nType = MELD_CHOW;
  g->m_aMeldChoice[1].nType = MELD_PUNG;
  h->OnGameMessage(Server(GM_OPERATION_REPLY, {0, 9, OP_CHOW}, 1));
  EXPECT_TRUE(frame.Calls("OnPass").empty());
  h->OnGameMessage(Server(GM_OPERATION_REPLY, {0, 8, OP_CHOW | OP_PUNG}, 1));  // an old serial
  EXPECT_TRUE(frame.Calls("OnPass").empty());
  h->OnGameMessage(Server(GM_OPERATION_REPLY, {0, 9, OP_CHOW | OP_PUNG}, 1));
  EXPECT_EQ(1u, frame.Calls("OnPass").size());
  frame.m_bWinEnabled = true;
  h->OnGameMessage(Server(GM_OPERATION_REPLY, {0, 9, OP_CHOW | OP_PUNG}, 1));
  // The log still holds the one pass from before, so a count of 1 means the enabled win button
  // prevented a second.
  EXPECT_EQ(1u, frame.Calls("OnPass").size());
}

TEST_F(Handlers, PresenceByUserId) {
  CMsgWriter dropped(PM_USER_DROPPED);
  dropped.CStr("user2");
  h->OnGameMessage(dropped.Detach());
  EXPECT_TRUE(h->Game()->m_apPlayer[2]->m_dwFlags & PLAYER_FLAG_DROPPED);
  CMsgWriter back(PM_USER_RETURNED);
  // The id comes back in capitals on purpose: user ids are matched without regard to case.
  back.CStr("USER2");
  h->OnGameMessage(back.Detach());
  EXPECT_FALSE(h->Game()->m_apPlayer[2]->m_dwFlags & PLAYER_FLAG_DROPPED);
  CMsgWriter unknown(PM_USER_DROPPED);
  unknown.CStr("nobody");
  frame.Clear();
  h->OnGameMessage(unknown.Detach());
  EXPECT_TRUE(frame.Calls().empty());
  CMsgWriter left(PM_EXIT_GAME_REPLY, 1);
  left.Text("user3", 20);
  h->OnGameMessage(left.Detach());
  EXPECT_TRUE(h->Game()->m_apPlayer[3]->m_dwFlags & PLAYER_FLAG_LEFT);
}

// The first 16-bit word turns auto-play on or off and the text names the player. A reply with
// status 2 must change nothing, although its body asks for auto-play. Turning it on also sets the
// state value to 1, the state in which operations are decided automatically.
TEST_F(Handlers, AutoPlayReplyOnlyWithStatusOne) {
  CMsgWriter refused(PM_AUTO_PLAY_REPLY, 2);
  refused.U16(1).U16(0).Text("user0", 20);
  h->OnGameMessage(refused.Detach());
  EXPECT_FALSE(h->Game()->m_apPlayer[0]->m_dwFlags & PLAYER_FLAG_AUTOPLAY);
  CMsgWriter on(PM_AUTO_PLAY_REPLY, 1);
  on.U16(1).U16(0).Text("user0", 20);
  h->OnGameMessage(on.Detach());
  EXPECT_TRUE(h->Game()->m_apPlayer[0]->m_dwFlags & PLAYER_FLAG_AUTOPLAY);
  EXPECT_EQ(1, h->Game()->m_apPlayer[0]->m_nStateValue);
  EXPECT_TRUE(Has(frame.Calls(), "PlayGameSound(6,38)"));
  CMsgWriter off(PM_AUTO_PLAY_REPLY, 1);
  off.U16(0).U16(0).Text("user0", 20);
  h->OnGameMessage(off.Detach());
  EXPECT_FALSE(h->Game()->m_apPlayer[0]->m_dwFlags & PLAYER_FLAG_AUTOPLAY);
  EXPECT_TRUE(Has(frame.Calls(), "PlayGameSound(6,39)"));
}

// Joining a running hand: the seat the table plays is offered back (the
// question answered OK takes it back); a seat the user plays is not asked
// about, and the button shows it is the user's.
TEST_F(Handlers, ASnapshotOffersBackOnlyASeatTheTablePlays) {
  for (uint32_t flags : {uint32_t(PLAYER_FLAG_AUTOPLAY), 0u}) {
    // Gives each pass a new game and an empty log; without it the calls of the first pass would
    // still be found in the second.
    SetUp();
    h->Game()->m_apPlayer[0]->m_dwFlags = flags;
    CMsgWriter w(GM_TABLE_SNAPSHOT);
    for (size_t i = 0; i < GAME_SNAPSHOT_BODY / 4; ++i) w.U32(i == 21 ? flags : 0);  // word 21: the own seat's flags
    h->OnGameMessage(w.Detach());
    const bool asked = Has(frame.Calls(), "AskQuestion(" + std::to_string(IDS_AUTOPLAY_RESUME) + ")");
    EXPECT_EQ(flags != 0, asked) << flags;
    EXPECT_EQ(flags != 0, Has(frame.Calls(), "OnAutoPlay()")) << flags;
    EXPECT_TRUE(Has(frame.Calls(), std::string("SetAutoPlayButton(") + (flags ? "1" : "0") + ")")) << flags;
  }
}

// The two replies read their status differently: for an exchange 0 is a failure and 1 and 2 need
// no message, while for a charge 0 needs none and 1 is a failure. A result of 0 means there is no
// string to show. Unlisted codes fall back to a general text, as 77 and 6 show.
TEST(ReplyStrings, ExchangeAndChargeStatuses) {
  const std::pair<uint32_t, int> exchange[] = {{0, IDS_EXCHANGE_FAILED}, {1, 0}, {2, 0},
                                               {4, IDS_EXCHANGE_OVER_LIMIT}, {5, IDS_EXCHANGE_BUSY},
                                               {3, IDS_EXCHANGE_ERROR}, {77, IDS_EXCHANGE_ERROR}};
  for (const auto& e : exchange) EXPECT_EQ(e.second, CGameMsgHandlers::ExchangeFailureString(e.first)) << e.first;
  const std::pair<uint32_t, int> charge[] = {{0, 0}, {1, IDS_CHARGE_FAILED}, {2, IDS_CHARGE_NO_MONEY},
                                             {3, IDS_CHARGE_NO_TIMES}, {4, IDS_CHARGE_IN_HAND},
                                             {5, IDS_CHARGE_NO_BALANCE}, {11, IDS_CHARGE_BUSY},
                                             {6, IDS_CHARGE_FAILED}};
  for (const auto& c : charge) EXPECT_EQ(c.second, CGameMsgHandlers::ChargeFailureString(c.first)) << c.first;
}

// Tile codes hold the rank less one in the second hex digit and the copy in the last, so 0x011 is
// the first 2m, logged as 17, and 0x031 the first 4m, logged as 49. A face-down discard plays no
// tile sound, since that would tell the others what it is.
TEST_F(Handlers, DiscardsShowTheLastTileAndMarkTheReadyDiscard) {
  CTestClient* g = h->Game();
  CHandMaker hands(g);
  hands.Hand(g->m_apPlayer[1], "123m");
  g->m_apPlayer[1]->m_bHandKnown = 1;
  // Seat 1 discards face down with its declaration; the next discard shows it.
  h->OnGameMessage(Server(GM_DISCARD, {1, 1, 0x011, 1}));
  EXPECT_TRUE(Has(frame.Calls(), "SetTileHidden(17,1)"));
  EXPECT_TRUE(frame.Calls("PlayGameSound(2,").empty());
  frame.Clear();
  h->OnGameMessage(Server(GM_DISCARD, {1, 2, 0x001, 0}));
  EXPECT_TRUE(Has(frame.Calls(), "SetTileHidden(17,0)"));
  EXPECT_TRUE(Has(frame.Calls(), "PlayGameSound(2,1)"));
  EXPECT_TRUE(Has(frame.Calls(), "CloseHandGap(0)"));
  // The own seat's flag is taken as 0: shown face up.
  hands.Hand(g->m_apPlayer[0], "456m");
  frame.Clear();
  h->OnGameMessage(Server(GM_DISCARD, {0, 3, 0x031, 1}));
  EXPECT_TRUE(frame.Calls("SetTileHidden(").empty());
  EXPECT_TRUE(Has(frame.Calls(), "PlayGameSound(2,49)"));
}

// A chow, a pung or a kong of the last discard takes it from the table: the
// last played tile shown beside the discarder's river goes with it; the own
// concealed kong leaves it.
TEST_F(Handlers, AClaimTakesTheLastPlayedTileAway) {
  const struct {
    uint32_t id;
    std::vector<int32_t> words;
    bool drops;
  } cases[] = {
      {GM_CHOW, {0, 2, 0x031, 0x011, 0x021, 0x031}, true},
      {GM_PUNG, {0, 2, 0x031, 0x032, 0x033, 0x031}, true},
      {GM_KONG, {0, 2, 0x031, KONG_KIND_EXPOSED, 0x031, 0x032, 0x033, 0x034}, true},
      {GM_KONG, {0, 2, 0x051, KONG_KIND_CONCEALED, 0x051, 0x052, 0x053, 0x054}, false},
  };
  for (const auto& c : cases) {
    SetUp();
    CTestClient* g = h->Game();
    CHandMaker hands(g);
    hands.Hand(g->m_apPlayer[3], "4m");
    g->m_apPlayer[3]->m_bHandKnown = 1;
    hands.Hand(g->m_apPlayer[0], "23444m6666m");
    h->OnGameMessage(Server(GM_DISCARD, {3, 1, 0x031, 0}));
    ASSERT_TRUE(Has(frame.Calls(), "ShowLastTile(" + std::to_string(g->ScreenSeatOf(3)) + ",49,0)"));
    frame.Clear();
    h->OnGameMessage(Server(c.id, c.words));
    // Proves that the claim was accepted. Without it the concealed kong case would also pass if
    // the message had been dropped, because it expects no ShowLastTile call.
    ASSERT_FALSE(frame.Calls("PlayGameSound(").empty()) << std::hex << c.id << " was not applied";
    EXPECT_EQ(c.drops, Has(frame.Calls(), "ShowLastTile(255,0,0)")) << std::hex << c.id;
  }
}

TEST_F(Handlers, AUseReplyShowsTheConfirmationWithTheFirstStepsCountOrTheDrawWindow) {
  // prop, 64-bit value, mode, -, seconds, user id (empty: the own one), n,
  // then one step record: kind 3, count, five selections.
  auto reply = [](int32_t mode, int32_t count) {
    std::vector<int32_t> w = {11007, 77, 5, mode, 0, 15};
    w.resize(16, 0);
    w.push_back(1);
    w.push_back(3);
    w.push_back(count);
    for (int i = 0; i < 5; ++i) w.push_back(-1);
    return Server(GM_PROP_USE_REPLY, w, 1);
  };
  h->OnGameMessage(reply(1, 2));
  EXPECT_EQ(std::vector<std::string>{"ShowPropConfirm(15,2)"}, frame.Calls("ShowProp"))
      << "the tiles to pick are the first step's count, not the value";
  frame.Clear();
  // Mode 3 opens the draw window instead, which receives the prop and both halves of the value and
  // no step count.
  h->OnGameMessage(reply(3, 0));
  EXPECT_EQ(std::vector<std::string>{"ShowPropDrawChoice(15,11007,77,5)"}, frame.Calls("ShowProp"));
  frame.Clear();
  frame.m_bLookOn = true;
  h->OnGameMessage(reply(1, 2));
  EXPECT_TRUE(frame.Calls("ShowProp").empty()) << "not in look-on mode";
}

// A short body must neither be answered nor be mistaken for an unknown message and handed to the
// props, and it must leave the game able to take the next message.
TEST_F(Handlers, ABadBodyIsDroppedAndTheTableGoesOn) {
  // Each id with a view, with one byte less than its smallest body.
  size_t n = 0;
  const CGameMsgHandlers::HANDLER_ENTRY* table = CGameMsgHandlers::HandlerTable(&n);
  for (size_t i = 0; i < n; ++i) {
    const size_t min = GameMsgMinBody(table[i].nId);
    // A minimum of 0 means there is no shorter body to try, and min - 1 would wrap around to a
    // huge size.
    if (min == 0) continue;
    CMsgWriter w(table[i].nId, 1);
    w.Zero(min - 1);
    h->OnGameMessage(w.Detach());
  }
  EXPECT_TRUE(frame.m_sent.empty());
  EXPECT_TRUE(frame.Calls("HandToProps").empty());
  // A good message still works.
  h->OnGameMessage(Server(GM_ROUND_WIND, {2}));
  EXPECT_EQ(2, h->Game()->m_nWind);
}

}  // namespace
