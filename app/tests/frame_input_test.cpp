// The table's input over the real game object, seats and tiles, fed by the
// game-message switch: the route table, hand selection and discards, meld
// choices with their buttons, the closing step of a decision, the
// automatic answers and the requests' bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "app/FrameInput.h"
#include "base/MsgBody.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgHandlers.h"
#include "client/MahJongClient.h"
#include "client/tests/GameTestSupport.h"
#include "client/tests/SeatTestSupport.h"

using namespace gametest;
using seattest::Code;

namespace {

// A frame with a model of the 19 buttons, whose decisions go to the input
// as the table window's do.
class CInputFrame : public seattest::CSeatTestFrame, public IFrameInputHost {
 public:
  // The theme keeps the panel places of rows of 1 to 5 in one array, so k runs on across the rows:
  // a row of n starts at n * (n - 1) / 2. Two panels use entries 1 and 2, at x 200 and 350.
  CInputFrame() : m_input(this, this) {
    // Panels of a row side by side, 150 px apart.
    for (int n = 1, k = 0; n <= 5; ++n)
      for (int i = 0; i < n; ++i, ++k) m_theme.MainWnd.ptShowGroup[k] = ThemePoint{200 + 150 * i, 480};
    // These arrays have no initialiser of their own. A place equal to the index means the button
    // stands where it belongs.
    for (int i = 0; i < 19; ++i) m_abShown[i] = m_abEnabled[i] = false, m_anPlace[i] = i;
  }
  // ---- IClientFrame
  CMahJongClient* GetGame() override { return m_pGame; }
  // A deal reply goes to the game directly, within the call; other messages are answered with 1
  // and dropped. Before a game exists a deal reply is dropped too.
  intptr_t SendFrameMessage(uint32_t msg, uint32_t, intptr_t lParam) override {
    return msg == FRAME_MSG_DEAL_REPLY && m_pGame ? m_pGame->SendMsg(reinterpret_cast<const void*>(lParam)) : 1;
  }
  void WaitServingSent(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  int SendGameMsg(const void* msg) override {
    // A watcher's send is refused here and leaves no trace, so m_sent holds what a player's frame
    // sent.
    if (m_bLookOn) return 0;
    m_sent.push_back(MsgBytes(msg));
    return 1;
  }
  // Showing and hiding set both states together, and a watcher's hand buttons are left untouched.
  // A test that needs the two states apart writes the arrays directly.
  void ShowButton(int index, int show) override {
    if (!ButtonFollowsShow(index, m_bLookOn)) return;
    m_abShown[index] = m_abEnabled[index] = show != 0;
  }
  void EnableButton(int index, int enable) override { m_abEnabled[index] = enable != 0; }
  bool IsButtonEnabled(int index) override { return m_abEnabled[index]; }
  void ResetKongButton() override {
    ++m_nKongResets;
    // Undoes MoveButtonTo for the kong button, which may have been put in the win button's place.
    m_anPlace[10] = 10;
  }
  // The game and the hand call these on the frame, and the frame passes them to the input, whose
  // own sends end in SendGameMsg above. A click therefore runs the whole round without a window.
  int SubmitAction(const void* msg) override { return m_input.SubmitAction(msg); }
  void ShowActionChoices(const MELD_INFO* c, int n) override { m_input.ShowActionChoices(c, n); }
  void OnActionChoiceClick(int index) override { m_input.OnActionChoiceClick(index); }
  void RequestDiscard(CMahJongTile* tile) override { m_input.RequestDiscard(tile); }
  void OnPass() override { m_input.OnPass(); }
  void AutoConfirm() override { m_input.AutoConfirm(); }
  void OnReady() override { m_input.OnReady(); }
  void ClearHoveredTile() override { m_input.ClearHoveredTile(); }
  void ClearMouseHandlers() override { m_input.ClearMouseHandlers(); }
  void ResetActionPanel() override { m_input.ResetActionPanel(); }
  void StopTurnClock() override { ++m_nClockStops; }
  void ShowCallSetup(int show) override { m_callSetup.push_back(show); }
  // A null text means hide, and only hides are counted.
  void ShowTip(const char* text, int, int, int) override {
    if (!text) ++m_nTipHides;
  }
  int GetWinCheck(const FAN_RESULT** r) override { return m_pGame ? m_pGame->GetWinCheck(r) : 2; }
  const char* GetUserId() override { return "p0"; }
  SETTINGS_RECORD* GetOptions() override { return &m_settings; }
  void ShowWarning(const char* text, int seconds) override { m_warnings.push_back(std::string(text) + "/" + std::to_string(seconds)); }
  std::string LoadText(int id) override { return "text" + std::to_string(id); }
  bool IsDiceQueueOn() override { return false; }
  // ---- IFrameInputHost
  bool IsMainWindowForeground() override { return m_bForeground; }
  // Stricter than IsButtonEnabled: the button has to be visible as well. HideButtonWindow clears
  // just the visible half, so a hidden button can still count as enabled.
  bool IsButtonShown(int index) override { return m_abShown[index] && m_abEnabled[index]; }
  void HideButtonWindow(int index) override { m_abShown[index] = false; }
  void MoveButtonTo(int index, int place) override { m_anPlace[index] = place; }
  bool PropWindowsReady() override { return m_bPropsReady; }
  bool PropChoosingTarget() override { return m_bChoosing; }
  bool PropWindowVisible() override { return false; }
  void CancelPropWindows() override { ++m_nPropCancels; }
  bool HasAutoPlayRight() override { return m_bAutoPlayRight; }
  void ShowSeatBalloon(int screenSeat, const char* text) override {
    m_balloons.push_back(std::to_string(screenSeat) + ":" + text);
  }

  CFrameInput m_input;
  // The object that NewGame returns to the handlers, null until the table's base info has arrived;
  // the methods above that use it check for that.
  CMahJongClient* m_pGame = nullptr;
  bool m_abShown[19], m_abEnabled[19];
  int m_anPlace[19];
  bool m_bForeground = true, m_bPropsReady = true, m_bChoosing = false, m_bAutoPlayRight = true;
  int m_nKongResets = 0, m_nClockStops = 0, m_nTipHides = 0, m_nPropCancels = 0;
  std::vector<int> m_callSetup;
  std::vector<std::string> m_warnings, m_balloons;
  std::vector<std::vector<uint8_t>> m_sent;
  SETTINGS_RECORD m_settings = {};
};

class CInputHandlers : public CGameMsgHandlers {
 public:
  CInputHandlers(CInputFrame* frame, IMessageSender* sender) : CGameMsgHandlers(frame, sender), m_pTable(frame) {}
  // The frame must know the game by the time this returns, because later server messages reach it
  // through the frame's GetGame.
  CMahJongClientCore* NewGame() override {
    CMahJongClient* game = new CMahJongClient(m_pTable);
    game->m_pfnDealSleep = nullptr;
    m_pTable->m_pGame = game;
    return game;
  }
  CInputFrame* m_pTable;
};

CQMMessage Server(uint32_t id, const std::vector<int32_t>& words, uint32_t status = 0) {
  return ServerWords(id, words, status);
}

// The own hand: 1万 twice, 2万 to 9万, 1条 to 3条.
const uint32_t kHand[13] = {Code(0, 0, 1), Code(0, 0, 2), Code(0, 1), Code(0, 2), Code(0, 3), Code(0, 4), Code(0, 5),
                            Code(0, 6),    Code(0, 7),    Code(0, 8), Code(1, 0), Code(1, 1), Code(1, 2)};

class Input : public ::testing::Test {
 protected:
  // The order follows a real table: the base info creates the game, then come table info, ready
  // state and deal. The hand handler goes in last, once the tiles lie in their places.
  void SetUp() override {
    h.reset(new CInputHandlers(&frame, &sender));
    h->OnGameMessage(FourPlayerBaseInfo("p", 100));
    ASSERT_NE(nullptr, frame.m_pGame);
    h->OnGameMessage(PlainTableInfo());
    ReadyTableForDeal(*h, 1);
    frame.RunAll();
    // Seat 1 deals: the own seat keeps 13 tiles.
    std::vector<int32_t> deal = {1, 5, 13};
    for (uint32_t c : kHand) deal.push_back(int32_t(c));
    h->OnGameMessage(Server(GM_DEAL, deal));
    // The deal finishes on its own time, so this polls for up to 1000 * 2 ms and then fails
    // instead of hanging. Arranging the hand has to wait for it.
    for (int i = 0; i < 1000 && game()->IsDealing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(game()->IsDealing());
    frame.RunAll();
    game()->ArrangeHand(0, 0, 1);
    frame.RunAll();
    frame.m_input.InstallHandHandler();
    // What the set-up itself sent must not count, since the tests compare the number of messages
    // exactly.
    frame.m_sent.clear();
  }
  CMahJongClient* game() { return frame.m_pGame; }
  CMahJongClientPlayer* own() { return game()->Seat(0); }
  // The centre of own hand tile i, and the tile.
  void TileCentre(int i, int* x, int* y) {
    // The cast relies on the client game filling the hand with client tiles, as the base pointer
    // carries no position.
    CMahJongClientTile* t = static_cast<CMahJongClientTile*>(own()->m_apHand[i]);
    *x = t->m_nX + t->m_nW / 2;
    *y = t->m_nY + t->m_nH / 2;
  }
  void Move(int x, int y) {
    // Hovering may set tiles in motion, so pending work is run before a test reads positions.
    // Click does not do this; its sends can be read right after the dispatch.
    frame.m_input.DispatchMouse(MOUSE_MOVE, 0, x, y);
    frame.RunAll();
  }
  void Click(int x, int y) { frame.m_input.DispatchMouse(MOUSE_LBUTTON_DOWN, 0, x, y); }
  // Seat 3 discards 1万 (copy 3): the own seat may chow or pung it.
  void OfferChowAndPung(int serial = 7) {
    // Seat 3 sits just before seat 0, the one place from which a chow is allowed. Its turn and
    // discard carry serial - 1 and the offer carries serial, the number that a reply must repeat.
    // The hand has two 1万 for the pung and 2万 3万 for the chow.
    h->OnGameMessage(Server(GM_OPERATION, {3, serial - 1, OP_OWN_TURN, 0}));
    h->OnGameMessage(Server(GM_DISCARD, {3, serial - 1, int32_t(Code(0, 0, 3)), 0}));
    frame.RunAll();
    h->OnGameMessage(Server(GM_OPERATION, {0, serial, OP_CHOW | OP_PUNG, 0}));
  }
  // The own turn with `flags`; the panels offered by hand.
  void OwnTurn(uint32_t serial, uint32_t flags) {
    // Sets the decision in the game without a server message, so no panels or buttons come with
    // it. Serial 0 means that nothing is pending.
    game()->m_nOpSerial = serial;
    game()->m_nOpFlags = flags;
  }
  static MELD_INFO Meld(int type, std::vector<uint32_t> codes) {
    MELD_INFO m;
    std::memset(&m, 0, sizeof m);
    m.nType = type;
    // At most four codes are taken; places left over keep code 0 from the memset.
    for (size_t i = 0; i < codes.size() && i < 4; ++i) m.tiles[i].nCode = int32_t(codes[i]);
    return m;
  }
  int Lifted() {
    int n = 0;
    for (int i = 0; i < own()->m_nHandCount; ++i) {
      const CMahJongClientTile* t = static_cast<CMahJongClientTile*>(own()->m_apHand[i]);
      int x, y;
      // A tile is lifted when it lies above its slot, and y grows downwards, hence the smaller
      // value. Comparing with the slot leaves the test free of a fixed lift height.
      own()->GetHandSlot(i, &x, &y);
      if (t->m_nY < y) ++n;
    }
    return n;
  }

  // The handlers keep pointers to frame and sender, so both are declared first and outlive them.
  CInputFrame frame;
  CSender sender;
  std::unique_ptr<CInputHandlers> h;
};

// ---- the route table

struct CRouteProbe {
  // The log holds the route's letter and the event, so a case checks in one string which handler
  // ran and that it got the event unchanged.
  void A(uint32_t e, uint32_t, int, int) { calls.push_back("A" + std::to_string(e)); }
  void B(uint32_t e, uint32_t, int, int) { calls.push_back("B" + std::to_string(e)); }
  std::vector<std::string> calls;
};

TEST(MouseRoutes, DispatchByLowestBitAndMasks) {
  CMouseRoutes<CRouteProbe> r;
  CRouteProbe p;
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(nullptr, r.Get(slot));
  r.Set(&CRouteProbe::A, MOUSE_MOVE | MOUSE_LBUTTON_DOWN);
  // Seven slots serve bits 0 to 6. A bit beyond them must be ignored, not written past the table.
  r.Set(&CRouteProbe::B, MOUSE_RBUTTON_DBLCLK | 0x80);  // bit 7 is no slot
  struct {
    uint32_t event;
    const char* call;  // "" none
  } cases[] = {
      {1, "A1"}, {2, "A2"}, {3, "A3"},   {6, "A6"}, {4, ""}, {8, ""},
      {16, ""},  {32, ""},  {64, "B64"}, {0, ""},   {128, ""}, {0x44, ""},  // 0x44: lowest bit is 4
  };
  for (const auto& c : cases) {
    p.calls.clear();
    // One event calls at most one handler, chosen by its lowest set bit: 6 is 2 + 4 and goes to
    // slot 1. For 0x44 the lowest bit is 4, whose slot is empty, so nothing runs although bit 64
    // has a handler.
    r.Dispatch(&p, c.event, 0, 0, 0);
    EXPECT_EQ(c.call, p.calls.empty() ? std::string() : p.calls[0]) << c.event;
  }
  // A null handler clears the slots named by the mask, and dispatching to an empty slot reports
  // false.
  r.Set(nullptr, MOUSE_ALL);
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(nullptr, r.Get(slot));
  EXPECT_FALSE(r.Dispatch(&p, 1, 0, 0, 0));
}

// ---- hand selection and discards

TEST_F(Input, HoverLiftsOneTileAtATimeAndOffTheHandLowersIt) {
  int x, y;
  for (int i = 0; i < 4; ++i) {
    TileCentre(i, &x, &y);
    Move(x, y);
    EXPECT_EQ(own()->m_apHand[i], frame.m_input.HoveredTile()) << i;
    // Exactly one, so moving on to the next tile has lowered the one before it.
    EXPECT_EQ(1, Lifted()) << i;
  }
  // The same x but well above the hand, so leaving it upwards lowers the tile as well.
  Move(x, 300);
  EXPECT_EQ(nullptr, frame.m_input.HoveredTile());
  EXPECT_EQ(0, Lifted());
  // In the background, or watching, nothing lifts.
  frame.m_bForeground = false;
  TileCentre(2, &x, &y);
  Move(x, y);
  EXPECT_EQ(0, Lifted());
  frame.m_bForeground = true;
  frame.m_bLookOn = true;
  Move(x, y);
  EXPECT_EQ(0, Lifted());
}

TEST_F(Input, ADiscardClickSendsItsBytesOnlyInTheOwnTurn) {
  int x, y;
  TileCentre(4, &x, &y);
  // Read before any click, as the expected bytes are built from it further down.
  const uint32_t code = own()->m_apHand[4]->m_nCode;
  Move(x, y);
  Click(x, y);
  EXPECT_TRUE(frame.m_sent.empty()) << "outside the own turn";
  OwnTurn(9, OP_OWN_TURN);
  // These three are shown so that the closing step has something to hide; the click itself does
  // not need them.
  frame.ShowButton(INPUT_BTN_PASS, 1);
  frame.ShowButton(INPUT_BTN_WIN, 1);
  frame.ShowButton(INPUT_BTN_KONG, 1);
  frame.m_bChoosing = true;  // a prop choosing its target takes the click
  Click(x, y);
  EXPECT_TRUE(frame.m_sent.empty());
  frame.m_bChoosing = false;
  frame.m_bPropsReady = false;  // nor before the prop windows exist
  Click(x, y);
  EXPECT_TRUE(frame.m_sent.empty());
  frame.m_bPropsReady = true;
  Click(100, 300);  // empty table
  EXPECT_TRUE(frame.m_sent.empty());
  Click(x, y);
  ASSERT_EQ(1u, frame.m_sent.size());
  // An 8 byte header comes first, the message id and then the body size of 16, both low byte
  // first. Four words follow: seat 0, serial 9, the tile code and 0.
  const std::vector<uint8_t> expected = {0x16, 0xB0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0,
                                         uint8_t(code), uint8_t(code >> 8), 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(expected, frame.m_sent[0]);
  for (int b : {INPUT_BTN_PASS, INPUT_BTN_WIN, INPUT_BTN_KONG}) EXPECT_FALSE(frame.m_abShown[b]) << b;
  // Exactly one hide, so the refused clicks above did not touch the tip.
  EXPECT_EQ(1, frame.m_nTipHides);
  // The decision is closed: a second click sends nothing.
  Click(x, y);
  // The closing step cleared the pending decision, so a double click cannot discard twice under
  // one serial.
  EXPECT_EQ(1u, frame.m_sent.size());
}

// ---- meld choices

TEST_F(Input, TheHandLaidOutLeavesAnOfferItsPanels) {
  // The offer came while the hand-start effect ran: its end must not take
  // the pointer from the panels, or the claim cannot be clicked.
  frame.m_input.ClearMouseHandlers();
  OfferChowAndPung();
  ASSERT_EQ(2, frame.m_input.ChoiceCount());
  frame.m_input.OnHandLaidOut();
  // Slot 1 takes the press that makes the claim. If the hand's handler were put back here, the
  // panels would still be drawn but would not react.
  EXPECT_TRUE(frame.m_input.Routes().Get(1) == &CFrameInput::OnChoiceMouse);
  const CMeldChoice* c = frame.m_input.Choice(0);
  // Five pixels inside the panel's corner. The move comes first because the click acts on the
  // panel being hovered.
  Move(c->m_nX + 5, c->m_nY + 5);
  Click(c->m_nX + 5, c->m_nY + 5);
  ASSERT_EQ(1u, frame.m_sent.size());
  // Without an offer the hand takes the pointer.
  frame.m_input.ClearMouseHandlers();
  // The claim above closed the offer, so the same call now finds no choices and takes the other
  // branch, giving move and press to the hand.
  frame.m_input.OnHandLaidOut();
  EXPECT_TRUE(frame.m_input.Routes().Get(0) == &CFrameInput::OnHandMouse);
  EXPECT_TRUE(frame.m_input.Routes().Get(1) == &CFrameInput::OnHandMouse);
}

TEST_F(Input, TwoChoicesDimTheTilesTheHoveredOneDoesNotUse) {
  OfferChowAndPung();
  ASSERT_EQ(2, frame.m_input.ChoiceCount());
  EXPECT_TRUE(frame.m_abShown[INPUT_BTN_PASS]);
  const CMeldChoice* c1 = frame.m_input.Choice(1);
  ASSERT_TRUE(c1->m_bActive);
  uint32_t codes[4];
  // GetTiles writes into an array of four, the size of a kong; a chow or pung uses the first
  // three, so the loop below stops at 3.
  c1->GetTiles(codes);
  Move(c1->m_nX + 5, c1->m_nY + 5);
  EXPECT_EQ(1, frame.m_input.HoveredChoice());
  for (int i = 0; i < own()->m_nHandCount; ++i) {
    const CMahJongClientTile* t = static_cast<CMahJongClientTile*>(own()->m_apHand[i]);
    bool used = false;
    for (int k = 0; k < 3; ++k) used = used || t->IsSameCode(codes[k]);
    // The dimming follows the tile codes of the hovered panel, so the test need not know whether
    // panel 1 is the chow or the pung.
    EXPECT_EQ(used ? 1u : 0u, t->m_bEnabled) << i;
  }
  // Between the panels every tile is live again.
  Move(c1->m_nX - 7, c1->m_nY + 5);
  EXPECT_EQ(NO_CHOICE, frame.m_input.HoveredChoice());
  for (int i = 0; i < own()->m_nHandCount; ++i)
    EXPECT_EQ(1u, static_cast<CMahJongClientTile*>(own()->m_apHand[i])->m_bEnabled) << i;
}

TEST_F(Input, AClaimClickSendsItsBytesAndClosesTheOffer) {
  OfferChowAndPung(7);
  // Position, type and codes are copied before the click, because the closing step resets the
  // panels they are read from.
  const int x = frame.m_input.Choice(0)->m_nX + 5, y = frame.m_input.Choice(0)->m_nY + 5;
  const int type = frame.m_input.Choice(0)->m_nType;
  uint32_t codes[4];
  frame.m_input.Choice(0)->GetTiles(codes);
  // The set-up may have raised both counters already, so the checks compare differences and not
  // totals.
  const int stops = frame.m_nClockStops, cancels = frame.m_nPropCancels;
  Move(x, y);
  Click(x, y);
  ASSERT_EQ(1u, frame.m_sent.size());
  EXPECT_EQ(cancels + 1, frame.m_nPropCancels) << "the prop windows give way to the claim";
  const std::vector<uint8_t>& m = frame.m_sent[0];
  // The order of the two panels is not fixed here, so the expected id follows the type of the one
  // clicked. The body is six words: seat, serial, the claimed tile and the three tiles of the
  // meld.
  EXPECT_EQ(uint32_t(type == MELD_CHOW ? GM_CHOW : GM_PUNG), IdOf(m));
  ASSERT_EQ(8u + 24u, m.size());
  EXPECT_EQ(0, Word(m, 0));
  EXPECT_EQ(7, Word(m, 1));
  EXPECT_EQ(int32_t(Code(0, 0, 3)), Word(m, 2));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(int32_t(codes[k]), Word(m, 3 + k)) << k;
  // SubmitAction's effects.
  EXPECT_GE(frame.m_nClockStops, stops + 2);  // the click's and the closing step's
  EXPECT_EQ(0, frame.m_input.ChoiceCount());
  EXPECT_EQ(NO_CHOICE, frame.m_input.HoveredChoice());
  for (int i = 0; i < FRAME_CHOICES; ++i) EXPECT_FALSE(frame.m_input.Choice(i)->m_bActive) << i;
  EXPECT_EQ(nullptr, frame.m_input.HoveredTile());
  ASSERT_FALSE(frame.m_callSetup.empty());
  EXPECT_EQ(0, frame.m_callSetup.back());
  for (int b : {INPUT_BTN_PASS, INPUT_BTN_WIN, INPUT_BTN_KONG}) EXPECT_FALSE(frame.m_abShown[b] || frame.m_abEnabled[b]);
  EXPECT_GE(frame.m_nKongResets, 1);
  // Clearing serial and flags is what makes the answer final; a second click or a late time-out
  // finds nothing to answer.
  EXPECT_EQ(0u, game()->m_nOpSerial);
  EXPECT_EQ(0u, game()->m_nOpFlags);
  for (int i = 0; i < own()->m_nHandCount; ++i)
    EXPECT_EQ(1u, static_cast<CMahJongClientTile*>(own()->m_apHand[i])->m_bEnabled) << i;
  EXPECT_TRUE(frame.m_input.Routes().Get(0) == &CFrameInput::OnHandMouse);
  EXPECT_TRUE(frame.m_input.Routes().Get(1) == &CFrameInput::OnHandMouse);
  // Only move and press go back to the hand; a handler left in another slot would go on acting for
  // the closed offer.
  for (int s = 2; s < 7; ++s) EXPECT_EQ(nullptr, frame.m_input.Routes().Get(s)) << s;
}

TEST_F(Input, KongInTheOfferAndThePassButton) {
  const uint32_t k1 = Code(0, 0, 1), k2 = Code(0, 0, 2), k3 = Code(0, 0, 3), k4 = Code(0, 0, 4);
  struct {
    const char* name;
    uint32_t flags;
    int type;        // the one offered meld
    bool active;     // its panel at once
    bool pass;       // pass shown
    bool kong;       // kong button shown
  } cases[] = {
      {"exposed kong outside the own turn", OP_KONG, MELD_KONG, true, true, false},
      {"exposed kong in the own turn", OP_OWN_TURN | OP_KONG, MELD_KONG, false, true, true},
      {"concealed kong", OP_OWN_TURN | OP_KONG, MELD_CONCEALED_KONG, false, true, true},
      {"special meld without a kong: no pass", OP_SPECIAL, MELD_WIND_KONG, true, false, false},
      {"special flag with a kong: pass", OP_OWN_TURN | OP_SPECIAL, MELD_CONCEALED_KONG, false, true, true},
      {"pung", OP_PUNG, MELD_PUNG, true, true, false},
  };
  for (const auto& c : cases) {
    // The cases share one frame, so the panels are closed and the buttons cleared first; otherwise
    // a pass button left from one case would satisfy the next.
    frame.m_input.ResetActionPanel();
    for (int b = 0; b < 19; ++b) frame.m_abShown[b] = frame.m_abEnabled[b] = false;
    OwnTurn(3, c.flags);
    // Without a possible win its button's place is free and the kong button moves there, which the
    // check further down expects.
    game()->m_nWinCheck = CHECK_NONE;
    const MELD_INFO m = Meld(c.type, {k1, k2, k3, k4});
    frame.ShowActionChoices(&m, 1);
    // In the own turn a kong is optional beside the discard, so its panel waits for the kong
    // button. Outside it the panel opens at once, as the claim is the decision itself.
    EXPECT_EQ(c.active, frame.m_input.Choice(0)->m_bActive != 0) << c.name;
    EXPECT_EQ(c.pass, frame.m_abShown[INPUT_BTN_PASS]) << c.name;
    EXPECT_EQ(c.kong, frame.m_abShown[INPUT_BTN_KONG]) << c.name;
    // Without a win the kong button stands in the win button's place.
    if (c.kong) {
      EXPECT_EQ(INPUT_BTN_WIN, frame.m_anPlace[INPUT_BTN_KONG]) << c.name;
    }
  }
  // With a win on offer it keeps its own place.
  frame.m_input.ResetActionPanel();
  OwnTurn(3, OP_OWN_TURN | OP_KONG);
  game()->m_nWinCheck = CHECK_POSSIBLE;
  const MELD_INFO m = Meld(MELD_CONCEALED_KONG, {k1, k2, k3, k4});
  frame.ShowActionChoices(&m, 1);
  // The win button needs its own place now; moving the kong button there would put one on top of
  // the other.
  EXPECT_EQ(INPUT_BTN_KONG, frame.m_anPlace[INPUT_BTN_KONG]);
  EXPECT_TRUE(frame.m_abShown[INPUT_BTN_KONG]);
}

TEST_F(Input, KongKindsAndTheKongButton) {
  // Real codes from the own hand, so the first two tiles of the message can be recognised among
  // its words.
  const uint32_t a = own()->m_apHand[0]->m_nCode, b = own()->m_apHand[1]->m_nCode;
  struct {
    uint32_t flags;
    int type;
    int32_t kind;
    bool needsButton;
  } cases[] = {
      {OP_KONG, MELD_KONG, 0, false},                      // another player's discard
      {OP_OWN_TURN | OP_KONG, MELD_KONG, 2, true},         // added in the own turn
      {OP_OWN_TURN | OP_KONG, MELD_CONCEALED_KONG, 1, true},
      {OP_OWN_TURN | OP_SPECIAL, MELD_WIND_KONG, 4, false},
      {OP_OWN_TURN | OP_SPECIAL, MELD_DRAGON_SET, 5, false},
  };
  for (const auto& c : cases) {
    frame.m_sent.clear();
    OwnTurn(11, c.flags);
    const MELD_INFO m = Meld(c.type, {a, b, Code(0, 0, 3), Code(0, 0, 4)});
    frame.ShowActionChoices(&m, 1);
    CMeldChoice* p = frame.m_input.Choice(0);
    Move(p->m_nX + 5, p->m_nY + 5);
    Click(p->m_nX + 5, p->m_nY + 5);
    if (c.needsButton) {
      EXPECT_TRUE(frame.m_sent.empty()) << c.type;
      // The first click on the closed panel sent nothing. The button opens the panel and hides
      // itself, and only then does a click count.
      frame.m_input.OnKongButton();
      EXPECT_FALSE(frame.m_abShown[INPUT_BTN_KONG]);
      // Leaving the panel and coming back makes the hover begin afresh now that the panel is open.
      Move(0, 0);
      Move(p->m_nX + 5, p->m_nY + 5);
      Click(p->m_nX + 5, p->m_nY + 5);
    }
    // In the own turn the hand takes the click first; the panel lies off
    // the hand, so only the kong goes out.
    ASSERT_EQ(1u, frame.m_sent.size()) << c.type;
    const std::vector<uint8_t>& k = frame.m_sent[0];
    EXPECT_EQ(uint32_t(GM_KONG), IdOf(k));
    ASSERT_EQ(8u + 32u, k.size());
    EXPECT_EQ(11, Word(k, 1));
    EXPECT_EQ(int32_t(a), Word(k, 2));
    // The kind depends on the meld and on whose turn it is: the same MELD_KONG is 0 on another
    // player's discard and 2 when added in the own turn. A concealed kong is 1, and the two
    // special melds are 4 and 5.
    EXPECT_EQ(c.kind, Word(k, 3)) << c.type;
    EXPECT_EQ(int32_t(b), Word(k, 5));
  }
  // The kong button shown as the call button, nothing offered: it goes, and
  // nothing is sent.
  frame.m_sent.clear();
  // Here the button stands for a call, with no meld panel behind it, so pressing it can open
  // nothing.
  OwnTurn(12, OP_OWN_TURN | OP_CALL);
  frame.ShowButton(INPUT_BTN_KONG, 1);
  frame.m_input.OnKongButton();
  EXPECT_FALSE(frame.m_abShown[INPUT_BTN_KONG]);
  EXPECT_TRUE(frame.m_sent.empty());
  // Serial 0: only hidden.
  OwnTurn(0, 0);
  frame.ShowButton(INPUT_BTN_KONG, 1);
  frame.m_input.OnKongButton();
  EXPECT_FALSE(frame.m_abShown[INPUT_BTN_KONG]);
}

TEST_F(Input, PassInTheOwnTurnClosesTheKongOfferLocally) {
  OwnTurn(5, OP_OWN_TURN | OP_KONG);
  game()->m_nWinCheck = CHECK_NONE;
  const MELD_INFO m = Meld(MELD_CONCEALED_KONG, {Code(0, 0, 1), Code(0, 0, 2), Code(0, 0, 3), Code(0, 0, 4)});
  frame.ShowActionChoices(&m, 1);
  frame.m_input.OnKongButton();
  // Makes sure that the panel was really open, or the check after the pass would prove nothing.
  ASSERT_TRUE(frame.m_input.Choice(0)->m_bActive);
  // In the own turn there is no one to tell: declining a kong still leaves the discard to make.
  // The offer closes, the button returns to its place and the serial stays at 5 for the discard.
  frame.m_input.OnPass();
  EXPECT_TRUE(frame.m_sent.empty());
  EXPECT_FALSE(frame.m_input.Choice(0)->m_bActive);
  EXPECT_FALSE(frame.m_abShown[INPUT_BTN_PASS]);
  EXPECT_FALSE(frame.m_abShown[INPUT_BTN_KONG]);
  EXPECT_EQ(INPUT_BTN_KONG, frame.m_anPlace[INPUT_BTN_KONG]);
  EXPECT_EQ(5u, game()->m_nOpSerial) << "the turn goes on";
  // Outside the own turn the pass goes out and closes every offer.
  OfferChowAndPung(8);
  // A claim on another player's discard must be answered, as the table waits for it: seat 0,
  // serial 8 and 0 for no claim.
  frame.m_input.OnPass();
  ASSERT_EQ(1u, frame.m_sent.size());
  EXPECT_EQ(uint32_t(GM_OPERATION_REPLY), IdOf(frame.m_sent[0]));
  EXPECT_EQ((std::vector<int32_t>{0, 8, 0}), (std::vector<int32_t>{Word(frame.m_sent[0], 0), Word(frame.m_sent[0], 1),
                                                                   Word(frame.m_sent[0], 2)}));
  EXPECT_EQ(0, frame.m_input.ChoiceCount());
}

// The server's operation reply: the client passes once every offered kind
// is settled.
TEST_F(Input, OperationReplySettlesTheOffer) {
  struct {
    int32_t serial;
    int32_t mask;
    bool win;
    bool passes;
  } cases[] = {
      {7, 1, false, false},   // the chow only, while a pung is offered too
      {7, 3, false, true},    // both
      {7, 0x17, false, true},
      {6, 3, false, false},   // another decision's serial
      {7, 3, true, false},    // the win is still offered
      {7, 0x13, true, true},
  };
  OfferChowAndPung(7);
  for (const auto& c : cases) {
    // Cases that did not pass leave their two panels open and the others closed the decision, so
    // each round clears the panels and offers serial 7 again. The count stays at 2.
    frame.m_input.ResetActionPanel();
    frame.m_sent.clear();
    h->OnGameMessage(Server(GM_OPERATION, {0, 7, OP_CHOW | OP_PUNG, 0}));
    ASSERT_EQ(2, frame.m_input.ChoiceCount());
    frame.m_abEnabled[INPUT_BTN_WIN] = c.win;
    // Bit 1 settles the chow, bit 2 the pung and 0x10 the win. Mask 3 covers both melds but not an
    // enabled win button, while 0x13 covers all three. A reply with serial 6 belongs to another
    // decision and is ignored.
    h->OnGameMessage(Server(GM_OPERATION_REPLY, {2, c.serial, c.mask}, 1));
    EXPECT_EQ(c.passes ? 1u : 0u, frame.m_sent.size()) << c.mask << " " << c.win;
    if (c.passes) {
      EXPECT_EQ(uint32_t(GM_OPERATION_REPLY), IdOf(frame.m_sent[0]));
      EXPECT_EQ(7, Word(frame.m_sent[0], 1));
    }
  }
}

TEST_F(Input, AutoConfirmAnswersAsTheTableAllows) {
  struct {
    const char* name;
    uint32_t flags;
    uint32_t tableFlags;
    bool winEnabled, passEnabled;
    uint32_t sent;  // 0 nothing
  } cases[] = {
      {"nothing pending", 0, 0x4, true, true, 0},
      {"own turn discards", OP_OWN_TURN, 0, false, false, GM_DISCARD},
      {"automatic win", OP_OWN_TURN | OP_WIN, 0x4, true, false, GM_WIN},
      {"win without the table's bit: discard", OP_OWN_TURN | OP_WIN, 0, true, false, GM_DISCARD},
      {"a claim is passed", OP_PUNG, 0, false, true, GM_OPERATION_REPLY},
      {"no pass button: nothing", OP_PUNG, 0, false, false, 0},
  };
  // The own turn's hand: a tile drawn.
  h->OnGameMessage(Server(GM_DRAW_TILE, {0, 1, 1, 0, int32_t(Code(2, 4))}));
  frame.RunAll();
  for (const auto& c : cases) {
    frame.m_sent.clear();
    OwnTurn(4, c.flags);
    // Bit 0x4 allows the automatic win. Without it the same hand with the win button enabled is
    // discarded from instead.
    game()->m_tableInfo.nFlags = c.tableFlags;
    frame.m_abEnabled[INPUT_BTN_WIN] = c.winEnabled;
    frame.m_abEnabled[INPUT_BTN_PASS] = c.passEnabled;
    frame.m_input.AutoConfirm();
    ASSERT_EQ(c.sent ? 1u : 0u, frame.m_sent.size()) << c.name;
    if (c.sent) {
      EXPECT_EQ(c.sent, IdOf(frame.m_sent[0])) << c.name;
    }
    if (c.sent == GM_DISCARD) {
      // The suggestion is asked for again after the send. That works because the hand changes on
      // the server's message, not when the request goes out.
      EXPECT_EQ(int32_t(own()->SuggestDiscard()->m_nCode), Word(frame.m_sent[0], 2)) << c.name;
    }
  }
}

TEST_F(Input, TimeOutPassesOrLetsTheServerPlay) {
  struct {
    const char* name;
    uint32_t flags;
    uint32_t playerFlags;
    bool lookOn, propsReady;
    uint32_t sent;
    int propCancels;  // the yes/no and draw windows give way to the time-out
  } cases[] = {
      {"own turn: the server plays on", OP_OWN_TURN, 0, false, true, PM_AUTO_PLAY, 1},
      {"a claim: pass", OP_CHOW, 0, false, true, GM_OPERATION_REPLY, 1},
      {"in auto-play", OP_OWN_TURN, PLAYER_FLAG_AUTOPLAY, false, true, 0, 1},
      {"dropped", OP_OWN_TURN, PLAYER_FLAG_DROPPED, false, true, 0, 1},
      {"left", OP_CHOW, PLAYER_FLAG_LEFT, false, true, 0, 1},
      {"watching", OP_OWN_TURN, 0, true, true, 0, 0},
      {"no prop windows yet", OP_OWN_TURN, 0, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    frame.m_sent.clear();
    // The windows are closed even where nothing is sent, for a player in auto-play, dropped or
    // gone, so the count is checked apart from the message. A watcher, or a table without those
    // windows, stops before that step.
    const int cancels = frame.m_nPropCancels;
    OwnTurn(6, c.flags);
    game()->GetOwnPlayer()->m_dwFlags = c.playerFlags;
    frame.m_bLookOn = c.lookOn;
    frame.m_bPropsReady = c.propsReady;
    frame.m_input.DoTimeoutAction();
    // Restored before the checks so that a failed assertion cannot leave the frame in the
    // watcher's state.
    frame.m_bLookOn = false;
    ASSERT_EQ(c.sent ? 1u : 0u, frame.m_sent.size()) << c.name;
    EXPECT_EQ(cancels + c.propCancels, frame.m_nPropCancels) << c.name;
    if (c.sent == PM_AUTO_PLAY) {
      const std::vector<uint8_t>& m = frame.m_sent[0];
      ASSERT_EQ(8u + 24u, m.size());
      // The first two body bytes hold 2 for a time-out, while the auto-play button below sends 1
      // or 0. The user id starts four bytes into the body, as a NUL-ended text.
      EXPECT_EQ(2, m[8] | (m[9] << 8));
      EXPECT_STREQ("p0", reinterpret_cast<const char*>(m.data() + 12));
    }
  }
}

// ---- the user's other requests

TEST_F(Input, ReadyExtraTimeAndAutoPlayRequests) {
  frame.m_settings.Watchable = 1;
  frame.m_input.OnReady();
  ASSERT_EQ(1u, frame.m_sent.size());
  EXPECT_EQ(uint32_t(GM_READY), IdOf(frame.m_sent[0]));
  // The second word carries the Watchable setting made above, and the fourth the fan version the
  // game holds.
  EXPECT_EQ(1, Word(frame.m_sent[0], 1));
  EXPECT_EQ(game()->m_nFanVersion, Word(frame.m_sent[0], 3));
  EXPECT_EQ(1001, Word(frame.m_sent[0], 5));

  frame.m_abEnabled[INPUT_BTN_EXTRA_TIME] = true;
  frame.m_input.OnExtraTimeRequest();
  ASSERT_EQ(2u, frame.m_sent.size());
  EXPECT_EQ(uint32_t(GM_EXTRA_TIME_REQUEST), IdOf(frame.m_sent[1]));
  // The button goes dark with the request, so a second press cannot ask again before something
  // enables it.
  EXPECT_FALSE(frame.m_abEnabled[INPUT_BTN_EXTRA_TIME]);

  // Auto-play: on when the player is not in it, off when it is; without the
  // right only the 10-second box.
  frame.m_sent.clear();
  frame.m_bAutoPlayRight = false;
  frame.m_input.OnAutoPlay();
  EXPECT_TRUE(frame.m_sent.empty());
  ASSERT_EQ(1u, frame.m_warnings.size());
  // The box is recorded as text and seconds, here string 13210 for 10 seconds.
  EXPECT_EQ("text13210/10", frame.m_warnings[0]);
  frame.m_bAutoPlayRight = true;
  for (uint32_t flags : {0u, uint32_t(PLAYER_FLAG_AUTOPLAY)}) {
    frame.m_sent.clear();
    game()->GetOwnPlayer()->m_dwFlags = flags;
    frame.m_abEnabled[INPUT_BTN_AUTOPLAY] = true;
    // Turning auto-play on hands the decisions over, so open prop windows are cancelled; turning
    // it off leaves them alone. That is why the expected count depends on the flag.
    const int cancels = frame.m_nPropCancels;
    frame.m_input.OnAutoPlay();
    ASSERT_EQ(1u, frame.m_sent.size());
    EXPECT_EQ(uint32_t(PM_AUTO_PLAY), IdOf(frame.m_sent[0]));
    EXPECT_EQ(flags ? 0 : 1, frame.m_sent[0][8]);
    EXPECT_EQ(flags ? cancels : cancels + 1, frame.m_nPropCancels);
    EXPECT_FALSE(frame.m_abEnabled[INPUT_BTN_AUTOPLAY]);
  }
}

TEST_F(Input, ChatSinkEvents) {
  // A chat text for seat 2, shown in its balloon; without bit 0 nowhere; a
  // record without its NUL ends at the record's end; a seat beyond the
  // table or a short record is dropped.
  auto record = [](uint32_t seat, uint32_t flags, const char* text, size_t textBytes) {
    // Eight bytes of seat and flags, then the text with as many bytes as asked for, so a record
    // can be built with its NUL or cut short of it.
    std::vector<uint8_t> r(8 + textBytes);
    std::memcpy(r.data(), &seat, 4);
    std::memcpy(r.data() + 4, &flags, 4);
    std::memcpy(r.data() + 8, text, textBytes);
    return r;
  };
  // The record names a table seat but the balloon goes to the screen seat, so seat 2 must come out
  // as 1.
  frame.m_anScreenSeat[2] = 1;
  auto r1 = record(2, 1, "hello", 6);
  frame.m_input.OnChatEvent(CHAT_EVENT_TEXT, r1.data(), r1.size());
  auto r2 = record(2, 0, "quiet", 6);
  frame.m_input.OnChatEvent(CHAT_EVENT_TEXT, r2.data(), r2.size());
  auto r3 = record(3, 1, "cut-off", 3);
  frame.m_input.OnChatEvent(CHAT_EVENT_TEXT, r3.data(), r3.size());
  auto r4 = record(4, 1, "nobody", 7);
  frame.m_input.OnChatEvent(CHAT_EVENT_TEXT, r4.data(), r4.size());
  // Seven bytes do not even hold seat and flags, so the record has to be refused before either is
  // read.
  frame.m_input.OnChatEvent(CHAT_EVENT_TEXT, r1.data(), 7);
  EXPECT_EQ((std::vector<std::string>{"1:hello", "3:cut"}), frame.m_balloons);

  // A game message to send, only when it is whole.
  CMsgWriter ready = BuildReady(0, 1, 2, 3);
  frame.m_input.OnChatEvent(CHAT_EVENT_SEND, ready.Data(), ready.Size());
  // One byte less than the size in the message's own header, and then 4 bytes, less than a header.
  // Both must be dropped, or the send would read past the buffer. Event 7 is neither a text nor a
  // send.
  frame.m_input.OnChatEvent(CHAT_EVENT_SEND, ready.Data(), ready.Size() - 1);
  frame.m_input.OnChatEvent(CHAT_EVENT_SEND, ready.Data(), 4);
  frame.m_input.OnChatEvent(7, ready.Data(), ready.Size());
  ASSERT_EQ(1u, frame.m_sent.size());
  EXPECT_EQ(std::vector<uint8_t>(ready.Data(), ready.Data() + ready.Size()), frame.m_sent[0]);
}

TEST(ChatLine, MarkUpCarriesSizeAndColourBytes) {
  // The colour's lowest byte is red and is written first, so 0xFF0000 comes out as blue,
  // #00#00#FF. The top byte is ignored, as the last case shows.
  EXPECT_EQ("\r\n<s=10,c=#00#00#FF,b>hi", FormatChatLine("hi", 0xFF0000, 10));
  EXPECT_EQ("\r\n<s=9,c=#12#34#56,b>", FormatChatLine("", 0x563412, 9));
  EXPECT_EQ("\r\n<s=12,c=#FF#FF#FF,b>x", FormatChatLine("x", 0xFFFFFFFF, 12));
}

TEST(Buttons, AWatchersHandButtonsStayAsTheyAre) {
  for (int i = 0; i < 19; ++i) {
    EXPECT_TRUE(ButtonFollowsShow(i, false)) << i;
    // Buttons 0 to 10 belong to the hand, which a watcher does not play, so show requests leave
    // them alone. From 11 on a button follows the request for everyone.
    EXPECT_EQ(i > 10, ButtonFollowsShow(i, true)) << i;
  }
}

TEST_F(Input, WatchingSendsNothing) {
  frame.m_bLookOn = true;
  // A decision is pending, so what keeps these calls silent is the watching and not an idle table.
  OwnTurn(3, OP_OWN_TURN);
  frame.m_input.OnPass();
  frame.m_input.OnReady();
  frame.m_input.AutoConfirm();
  int x, y;
  TileCentre(0, &x, &y);
  Click(x, y);
  EXPECT_TRUE(frame.m_sent.empty());
}

// ---- the hint panel

TEST_F(Input, TheHintShowsTheWaitsOfDiscardingTheHoveredTile) {
  // The call check's hints: discarding 9万 waits on 1条 (3 fans) and 4条
  // (5 fans); discarding 1条 on 9万.
  READY_HINT a = {};
  a.nDiscard = int32_t(Code(0, 8, 0));
  a.nWaitCount = 2;
  a.waits[0] = {int32_t(Code(1, 0, 0)), 3};
  a.waits[1] = {int32_t(Code(1, 3, 0)), 5};
  READY_HINT b = {};
  b.nDiscard = int32_t(Code(1, 0, 0));
  b.nWaitCount = 1;
  b.waits[0] = {int32_t(Code(0, 8, 0)), 8};
  // The hints go in with the wanted one second, so a lookup that took the first entry instead of
  // matching the discard would fail.
  game()->m_hints = {b, a};
  game()->m_nCallCheck = CHECK_POSSIBLE;
  // The counts of tiles left depend on the own hand's kinds, so they are taken before a hint is
  // asked for.
  game()->CountOwnKinds();
  int i9 = -1;
  for (int i = 0; i < own()->m_nHandCount; ++i)
    if (own()->m_apHand[i]->m_nCode == Code(0, 8)) i9 = i;
  ASSERT_GE(i9, 0);
  int x, y;
  TileCentre(i9, &x, &y);
  Move(x, y);
  const TILE_HINT hint = frame.m_input.GetTileHint();
  ASSERT_EQ(2, hint.nWaits);
  EXPECT_EQ(Code(1, 0, 0), hint.anCode[0]);
  EXPECT_EQ(3, hint.anFan[0]);
  EXPECT_EQ(5, hint.anFan[1]);
  // The own hand holds one 1条 and no 4条.
  EXPECT_EQ(game()->RemainingOfKind(Code(1, 0, 0)), hint.anLeft[0]);
  // There are four copies of each kind: one 1条 is in the own hand, which leaves 3, and no 4条 has
  // been seen, which leaves 4.
  EXPECT_EQ(3, hint.anLeft[0]);
  EXPECT_EQ(4, hint.anLeft[1]);
  // A tile whose discard waits on nothing, or off the hand: no panel.
  TileCentre(0, &x, &y);
  Move(x, y);
  // The first hand tile has no hint of its own, so the panel must not keep showing the waits of
  // the tile hovered before.
  EXPECT_EQ(0, frame.m_input.GetTileHint().nWaits);
  // Without a call check nothing at all.
  game()->m_nCallCheck = CHECK_NONE;
  TileCentre(i9, &x, &y);
  Move(x, y);
  EXPECT_EQ(0, frame.m_input.GetTileHint().nWaits);
}

}  // namespace

namespace {

// A tile drawn after a meld stands in the drawn-tile slot, beside the
// hand, not on one of its tiles.
TEST_F(Input, ADrawAfterAMeldLandsBesideTheHand) {
  // The pung takes two tiles from the hand of 13, leaving 11; the discard makes it 10 and the draw
  // 11 again. A slot worked out from a full hand would be wrong by the meld's tiles.
  OfferChowAndPung(7);
  h->OnGameMessage(Server(GM_PUNG, {0, 7, int32_t(Code(0, 0, 3)), int32_t(Code(0, 0, 1)), int32_t(Code(0, 0, 2)),
                                    int32_t(Code(0, 0, 3))}));
  frame.RunAll();
  ASSERT_EQ(1, own()->m_nMeldCount);
  h->OnGameMessage(Server(GM_OPERATION, {0, 8, OP_OWN_TURN, 0}));
  ASSERT_EQ(11, own()->m_nHandCount);
  const uint32_t out = own()->m_apHand[0]->m_nCode;
  h->OnGameMessage(Server(GM_DISCARD, {0, 8, int32_t(out), 0}));
  frame.RunAll();
  ASSERT_EQ(10, own()->m_nHandCount);
  h->OnGameMessage(Server(GM_DRAW_TILE, {0, 1, 1, 0, int32_t(Code(2, 4))}));
  frame.RunAll();
  ASSERT_EQ(11, own()->m_nHandCount);
  const CMahJongClientTile* drawn = static_cast<CMahJongClientTile*>(own()->m_pDrawnTile);
  ASSERT_NE(nullptr, drawn);
  int x, y;
  own()->GetHandSlot(0, &x, &y);
  // Slot 0 is the place for the drawn tile, apart from the rest of the hand, so the new tile must
  // stand exactly there.
  EXPECT_EQ(x, drawn->m_nX);
  for (int i = 0; i < own()->m_nHandCount; ++i) {
    const CMahJongClientTile* t = static_cast<CMahJongClientTile*>(own()->m_apHand[i]);
    if (t != drawn) {
      // Two tiles at one x would cover each other, and a click could not reach the lower one.
      EXPECT_NE(drawn->m_nX, t->m_nX) << i;
    }
  }
}

}  // namespace
