// The table window played with real input (the system's input queue, the
// window in the foreground), over the runnable tree of build/win32/dist:
// the server's messages go to the frame's game-message switch, and what
// the frame sends is recorded and written out for the peer's parser. A
// concealed kong through the kong button and its panel, discards by
// clicking own tiles, a pung by its panel, a chow chosen between two, a
// pass by the pass button and one by a right click; screenshots of the
// hovered hand and of the offered choices.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "base/MsgBody.h"
#include "base/QMMessage.h"
#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/GameProtocol.h"
#include "client/MahJongClient.h"
#include "client/tests/GameTestSupport.h"
#include "gamewnd/props/ItemDlgMopai.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "gamewnd/tests/TestFrame.h"
#include "odctrls/menu/tests/RealInput.h"

#include "app/tests/FrameWineSupport.h"

using namespace frametest;

namespace {
// The frame as VEKO.exe makes it; what it sends is kept (there is no
// connection).
class CRecordingFrame : public CMainFrame {
 public:
  int SendMsg(const void* msg, int) override {
    if (IsLookOn() || !msg) return 0;
    Keep(msg);
    return 1;
  }
  int SendSocketMsg(const void* msg) override {
    Keep(msg);
    return 1;
  }
  void Keep(const void* msg) {
    const uint8_t* b = static_cast<const uint8_t*>(msg);
    sent.emplace_back(b, b + MsgHeaderSize(MsgId(b)) + MsgLength(b));
  }
  std::vector<std::vector<uint8_t>> sent;
};

uint32_t Code(int suit, int rank, int copy = 1) { return uint32_t((suit << 8) | (rank << 4) | copy); }
uint32_t IdOf(const std::vector<uint8_t>& m) { return MsgId(m.data()); }
int32_t Word(const std::vector<uint8_t>& m, int i) {
  int32_t w = 0;
  std::memcpy(&w, m.data() + MsgHeaderSize(IdOf(m)) + 4 * i, 4);
  return w;
}

void Feed(CMainFrame* f, uint32_t id, const std::vector<int32_t>& words, uint32_t status = 0) {
  f->OnGameMessage(gametest::ServerWords(id, words, status));
}

// Pumps until the condition holds (or the time is up).
template <class F>
bool PumpUntil(F condition, DWORD ms = 8000) {
  const DWORD end = ::GetTickCount() + ms;
  for (;;) {
    gwtest::Pump();
    if (condition()) return true;
    if (int(::GetTickCount() - end) > 0) return condition();
    ::Sleep(5);
  }
}

// Every move of the table finished.
void Settle(CMainFrame* f) {
  PumpUntil([&] { return f->GetSpriteList()->GetCount() == 0; }, 6000);
  PumpFor(80);
}

bool Foreground(CMainFrame* f) {
  return PumpUntil(
      [&] {
        if (::GetForegroundWindow() == f->m_hWnd) return true;
        ::SetForegroundWindow(f->m_hWnd);
        return false;
      },
      5000);
}

// Real pointer input at a client point of the table.
void PointAt(CMainFrame* f, int x, int y) {
  POINT p = {x, y};
  ::ClientToScreen(f->m_hWnd, &p);
  odtest::MoveMouse(p.x, p.y);
  PumpFor(120);
}
void Press(CMainFrame* f, int x, int y, bool right = false) {
  ASSERT_TRUE(Foreground(f));
  PointAt(f, x, y);
  odtest::MouseButton(right);
  PumpFor(150);
}

CMahJongClientTile* OwnTile(CMainFrame* f, uint32_t kind) {
  CMahJongClientPlayer* own = f->GetGame()->Seat(0);
  for (int i = 0; i < own->m_nHandCount; ++i)
    if (IsSameKindCode(own->m_apHand[i]->m_nCode, kind)) return static_cast<CMahJongClientTile*>(own->m_apHand[i]);
  return nullptr;
}

void ClickTile(CMainFrame* f, uint32_t kind) {
  CMahJongClientTile* t = OwnTile(f, kind);
  ASSERT_NE(nullptr, t) << std::hex << kind;
  const int x = t->m_nX + t->m_nW / 2, y = t->m_nY + t->m_nH / 2;
  PointAt(f, x, y);
  Press(f, x, y);
}

void ClickChoice(CMainFrame* f, int i) {
  CMeldChoice* c = f->Input().Choice(i);
  ASSERT_NE(nullptr, c);
  Press(f, c->m_nX + c->m_nWidth / 2, c->m_nY + c->m_nHeight / 2);
}

void ClickButton(CMainFrame* f, int index) {
  CRect r;
  f->Button(index).GetWindowRect(&r);
  ::ScreenToClient(f->m_hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(f->m_hWnd, reinterpret_cast<POINT*>(&r.right));
  Press(f, r.CenterPoint().x, r.CenterPoint().y);
}

void Write(const std::string& name, const std::vector<std::vector<uint8_t>>& msgs) {
  FILE* out = std::fopen((g_start + "\\" + name).c_str(), "wb");
  ASSERT_NE(nullptr, out);
  for (const auto& m : msgs) std::fwrite(m.data(), 1, m.size(), out);
  std::fclose(out);
}

void Shot(CMainFrame* f, const char* name) {
  PumpFor(250);
  gwtest::WriteScreen(name, gwtest::GrabClient(f->m_hWnd));
}

// Another seat draws and discards `code` in its turn of `serial`.
void OtherSeatDiscards(CMainFrame* f, int seat, int serial, uint32_t code) {
  Feed(f, GM_DRAW_TILE, {seat, 1, 1, 0, 0});
  Settle(f);
  Feed(f, GM_OPERATION, {seat, serial, OP_OWN_TURN, 0});
  Feed(f, GM_DISCARD, {seat, serial, int32_t(code), 0});
  Settle(f);
}

// The last message sent since `from`, of the id; empty when none.
std::vector<uint8_t> SentSince(CRecordingFrame* f, size_t from, uint32_t id) {
  std::vector<uint8_t> found;
  for (size_t i = from; i < f->sent.size(); ++i)
    if (IdOf(f->sent[i]) == id) found = f->sent[i];
  return found;
}

const uint32_t W1 = Code(0, 0), W2 = Code(0, 1), W3 = Code(0, 2), W5 = Code(0, 4);
const uint32_t P7 = Code(2, 6), EAST = Code(3, 0), SOUTH = Code(3, 1), WEST = Code(3, 2), NORTH = Code(3, 3);

// The table window in the foreground, set up for four players, the own
// seat (the banker) dealt 1万 x4, 2万 3万 5万, 7筒 x2, 东 x2, 南 西 北.
void OpenDealtTable(CRecordingFrame* f) {
  ASSERT_EQ(f, OpenFrame(1024, 768, f));
  f->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(Foreground(f));

  // The table's set-up and a hand dealt by the own seat (the banker).
  f->OnGameMessage(gametest::FourPlayerBaseInfo("player", 1000));
  ASSERT_NE(nullptr, f->GetGame());
  f->OnGameMessage(gametest::PlainTableInfo());
  for (int s = 0; s < 4; ++s) Feed(f, GM_READY_REPLY, {s, 0, 1, 0, 0, 1, 0, 0, 0, 10}, 1);
  Feed(f, GM_SEATING, {0, 1, 2, 3, 0, -1});
  Feed(f, GM_ROUND_WIND, {0});
  Feed(f, GM_BUILD_WALL, {0, 0, 17, 17, 17, 17});
  Settle(f);
  std::vector<int32_t> deal = {0, 5, 14};
  for (uint32_t c : {Code(0, 0, 1), Code(0, 0, 2), Code(0, 0, 3), Code(0, 0, 4), W2, W3, W5, P7, Code(2, 6, 2), EAST,
                     Code(3, 0, 2), SOUTH, WEST, NORTH})
    deal.push_back(int32_t(c));
  Feed(f, GM_DEAL, deal);
  ASSERT_TRUE(PumpUntil([&] { return !f->GetGame()->IsDealing(); }, 10000));
  Settle(f);
  ASSERT_EQ(14, f->GetGame()->Seat(0)->m_nHandCount);
  f->GetGame()->ArrangeHand(0, 0, 1);
  f->Input().InstallHandHandler();
  Settle(f);
  f->sent.clear();
}

}  // namespace

TEST(TableInput, AHandPlayedWithTheMouse) {
  CRecordingFrame* f = new CRecordingFrame;
  OpenDealtTable(f);
  if (HasFatalFailure()) return;

  // ---- a concealed kong of 1万: the kong button, then its panel
  Feed(f, GM_OPERATION, {0, 1, OP_OWN_TURN | OP_KONG, 0});
  ASSERT_EQ(1, f->Input().ChoiceCount());
  EXPECT_FALSE(f->Input().Choice(0)->m_bActive);
  ASSERT_TRUE(f->Button(BTN_KONG).IsWindowVisible());
  ClickButton(f, BTN_KONG);
  EXPECT_FALSE(f->Button(BTN_KONG).IsWindowVisible());
  ASSERT_TRUE(f->Input().Choice(0)->m_bActive);
  EXPECT_TRUE(f->sent.empty());
  size_t mark = f->sent.size();
  ClickChoice(f, 0);
  std::vector<uint8_t> kong = SentSince(f, mark, GM_KONG);
  ASSERT_FALSE(kong.empty());
  EXPECT_EQ(1, Word(kong, 1));
  EXPECT_EQ(1, Word(kong, 3));  // concealed
  EXPECT_TRUE(IsSameKindCode(uint32_t(Word(kong, 2)), W1));
  Write("input_kong.bin", {kong});
  Feed(f, GM_KONG, {0, 1, Word(kong, 2), 1, Word(kong, 4), Word(kong, 5), Word(kong, 6), Word(kong, 7)});
  Settle(f);
  Feed(f, GM_DRAW_TILE, {0, 4, 0, 0, int32_t(Code(1, 8))});
  Settle(f);

  // ---- a discard by clicking 北; the hovered hand first
  Feed(f, GM_OPERATION, {0, 2, OP_OWN_TURN, 0});
  {
    CMahJongClientTile* t = OwnTile(f, SOUTH);
    ASSERT_NE(nullptr, t);
    PointAt(f, t->m_nX + t->m_nW / 2, t->m_nY + t->m_nH / 2);
    Settle(f);
    EXPECT_EQ(t, f->Input().HoveredTile());
    Shot(f, "input_hand_hover");
    // The hint of a call check that discarding 北 would wait on 1条 and 4条.
    READY_HINT hint = {};
    hint.nDiscard = int32_t(NORTH & ~0xFu);
    hint.nWaitCount = 2;
    hint.waits[0] = {int32_t(Code(1, 0, 0)), 8};
    hint.waits[1] = {int32_t(Code(1, 3, 0)), 12};
    f->GetGame()->m_hints = {hint};
    f->GetGame()->m_nCallCheck = 0;
    t = OwnTile(f, NORTH);
    ASSERT_NE(nullptr, t);
    PointAt(f, t->m_nX + t->m_nW / 2, t->m_nY + t->m_nH / 2);
    Settle(f);
    EXPECT_EQ(2, f->Input().GetTileHint().nWaits);
    Shot(f, "input_hint_panel");
  }
  mark = f->sent.size();
  ClickTile(f, NORTH);
  std::vector<uint8_t> discard = SentSince(f, mark, GM_DISCARD);
  ASSERT_FALSE(discard.empty());
  EXPECT_EQ(2, Word(discard, 1));
  EXPECT_TRUE(IsSameKindCode(uint32_t(Word(discard, 2)), NORTH));
  Write("input_discard.bin", {discard});
  Feed(f, GM_DISCARD, {0, 2, Word(discard, 2), 0});
  Settle(f);

  // ---- seat 1 discards 7筒: a pung by its panel
  OtherSeatDiscards(f, 1, 3, Code(2, 6, 3));
  Feed(f, GM_OPERATION, {0, 4, OP_PUNG, 0});
  ASSERT_EQ(1, f->Input().ChoiceCount());
  EXPECT_TRUE(f->Button(BTN_PASS).IsWindowVisible());
  mark = f->sent.size();
  ClickChoice(f, 0);
  std::vector<uint8_t> pung = SentSince(f, mark, GM_PUNG);
  ASSERT_FALSE(pung.empty());
  EXPECT_EQ(4, Word(pung, 1));
  EXPECT_EQ(int32_t(Code(2, 6, 3)), Word(pung, 2));
  EXPECT_FALSE(f->Button(BTN_PASS).IsWindowVisible());
  Write("input_pung.bin", {pung});
  Feed(f, GM_PUNG, {0, 4, Word(pung, 2), Word(pung, 3), Word(pung, 4), Word(pung, 5)});
  Settle(f);
  Feed(f, GM_OPERATION, {0, 5, OP_OWN_TURN, 0});
  mark = f->sent.size();
  ClickTile(f, SOUTH);
  discard = SentSince(f, mark, GM_DISCARD);
  ASSERT_FALSE(discard.empty());
  Feed(f, GM_DISCARD, {0, 5, Word(discard, 2), 0});
  Settle(f);

  // ---- seat 3 discards 4万: a chow chosen between 2-3-4 and 3-4-5
  OtherSeatDiscards(f, 3, 6, Code(0, 3, 2));
  Feed(f, GM_OPERATION, {0, 7, OP_CHOW, 0});
  ASSERT_EQ(2, f->Input().ChoiceCount());
  CMeldChoice* second = f->Input().Choice(1);
  uint32_t codes[4];
  second->GetTiles(codes);
  PointAt(f, second->m_nX + second->m_nWidth / 2, second->m_nY + second->m_nHeight / 2);
  EXPECT_EQ(1, f->Input().HoveredChoice());
  int dimmed = 0;
  CMahJongClientPlayer* own = f->GetGame()->Seat(0);
  for (int i = 0; i < own->m_nHandCount; ++i) dimmed += static_cast<CMahJongClientTile*>(own->m_apHand[i])->m_bEnabled ? 0 : 1;
  EXPECT_EQ(own->m_nHandCount - 2, dimmed);
  Shot(f, "input_chow_choices");
  mark = f->sent.size();
  ClickChoice(f, 1);
  std::vector<uint8_t> chow = SentSince(f, mark, GM_CHOW);
  ASSERT_FALSE(chow.empty());
  EXPECT_EQ(7, Word(chow, 1));
  EXPECT_EQ(int32_t(Code(0, 3, 2)), Word(chow, 2));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(int32_t(codes[k]), Word(chow, 3 + k)) << k;
  Write("input_chow.bin", {chow});
  Feed(f, GM_CHOW, {0, 7, Word(chow, 2), Word(chow, 3), Word(chow, 4), Word(chow, 5)});
  Settle(f);
  Feed(f, GM_OPERATION, {0, 8, OP_OWN_TURN, 0});
  mark = f->sent.size();
  ClickTile(f, WEST);
  ASSERT_FALSE(SentSince(f, mark, GM_DISCARD).empty());
  Feed(f, GM_DISCARD, {0, 8, Word(SentSince(f, mark, GM_DISCARD), 2), 0});
  Settle(f);

  // ---- 东 offered twice: passed by the pass button, then by a right click
  OtherSeatDiscards(f, 1, 9, Code(3, 0, 3));
  Feed(f, GM_OPERATION, {0, 10, OP_PUNG, 0});
  ASSERT_TRUE(f->Button(BTN_PASS).IsWindowVisible());
  mark = f->sent.size();
  ClickButton(f, BTN_PASS);
  std::vector<uint8_t> pass = SentSince(f, mark, GM_OPERATION_REPLY);
  ASSERT_FALSE(pass.empty());
  EXPECT_EQ(10, Word(pass, 1));
  EXPECT_EQ(0, f->Input().ChoiceCount());
  Write("input_pass_button.bin", {pass});
  OtherSeatDiscards(f, 2, 11, Code(3, 0, 4));
  Feed(f, GM_OPERATION, {0, 12, OP_PUNG, 0});
  ASSERT_TRUE(f->Button(BTN_PASS).IsWindowVisible());
  mark = f->sent.size();
  Press(f, 500, 330, true);
  pass = SentSince(f, mark, GM_OPERATION_REPLY);
  ASSERT_FALSE(pass.empty());
  EXPECT_EQ(12, Word(pass, 1));
  Write("input_pass_right.bin", {pass});
  // With nothing offered a right click sends nothing.
  mark = f->sent.size();
  Press(f, 500, 330, true);
  EXPECT_EQ(mark, f->sent.size());

  // Ctrl with a right double click asks for the table again, also while
  // watching: GM_REFRESH straight through the socket.
  theApp.m_bLookOn = 1;
  mark = f->sent.size();
  ASSERT_TRUE(Foreground(f));
  PointAt(f, 500, 330);
  {
    INPUT in[6] = {};
    for (INPUT& i : in) i.type = INPUT_MOUSE;
    in[0].type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_CONTROL;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    in[3].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[4].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    in[5].type = INPUT_KEYBOARD;
    in[5].ki.wVk = VK_CONTROL;
    in[5].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(6, in, sizeof in[0]);
  }
  PumpUntil([&] { return !SentSince(f, mark, GM_REFRESH).empty(); }, 3000);
  theApp.m_bLookOn = 0;
  const std::vector<uint8_t> refresh = SentSince(f, mark, GM_REFRESH);
  ASSERT_EQ(8u + 12u, refresh.size());
  EXPECT_EQ(std::vector<uint8_t>(12, 0), std::vector<uint8_t>(refresh.begin() + 8, refresh.end()));
  Write("input_refresh.bin", {refresh});

  Write("input_all.bin", f->sent);
  HWND wnd = f->m_hWnd;
  f->DestroyWindow();
  EXPECT_FALSE(::IsWindow(wnd));
  theApp.m_pMainWnd = NULL;
  gwtest::Pump();
}

namespace {
bool Visible(CWnd* w) { return w && ::IsWindow(w->m_hWnd) && w->IsWindowVisible(); }

// A visible prop window covers the client point of the table.
bool Covered(CMainFrame* f, POINT p) {
  ::ClientToScreen(f->m_hWnd, &p);
  for (CWnd* w : {static_cast<CWnd*>(f->m_pItemYesno), static_cast<CWnd*>(f->m_pItemMopai)}) {
    CRect r;
    if (Visible(w) && (w->GetWindowRect(&r), r.PtInRect(p))) return true;
  }
  return false;
}

// A client point of the table that neither prop window covers.
POINT FreeTablePoint(CMainFrame* f) {
  for (POINT p : {POINT{500, 330}, POINT{300, 250}, POINT{700, 250}, POINT{500, 150}})
    if (!Covered(f, p)) return p;
  ADD_FAILURE() << "the prop windows cover the table";
  return POINT{0, 0};
}

void ShowBothPropWindows(CMainFrame* f) {
  f->ShowPropConfirm(30, 1);
  f->ShowPropDrawChoice(30, 11005, 7, 9);
  PumpFor(100);
  ASSERT_TRUE(Visible(f->m_pItemYesno));
  ASSERT_TRUE(Visible(f->m_pItemMopai));
}
}  // namespace

// The yes/no question and the draw choice of a prop in use, against the
// table's own input: a left click goes to the props, not to the hand; a
// right click on the table declines the question only; the turn's time-out
// and a claim clicked cancel both.
TEST(TableInput, PropWindowsGiveWayToTheTable) {
  CRecordingFrame* f = new CRecordingFrame;
  OpenDealtTable(f);
  if (HasFatalFailure()) return;
  Feed(f, GM_OPERATION, {0, 1, OP_OWN_TURN, 0});
  ShowBothPropWindows(f);
  if (HasFatalFailure()) return;
  CMahJongClientTile* north = OwnTile(f, NORTH);
  ASSERT_NE(nullptr, north);
  ASSERT_FALSE(Covered(f, POINT{north->m_nX + north->m_nW / 2, north->m_nY + north->m_nH / 2}));
  ClickTile(f, NORTH);
  EXPECT_TRUE(SentSince(f, 0, GM_DISCARD).empty()) << "a visible prop window takes the click";

  POINT p = FreeTablePoint(f);
  Press(f, p.x, p.y, true);
  EXPECT_FALSE(Visible(f->m_pItemYesno)) << "declined by the right click";
  EXPECT_TRUE(Visible(f->m_pItemMopai)) << "the draw choice is not a question";
  EXPECT_TRUE(f->sent.empty());

  // The turn's time-out (the clock's timer) cancels both; the server plays on.
  ShowBothPropWindows(f);
  if (HasFatalFailure()) return;
  f->SetFrameTimer(FRAME_TIMER_TIMEOUT, FRAME_TIMEOUT_DELAY_MS);
  ASSERT_TRUE(PumpUntil([&] { return !SentSince(f, 0, PM_AUTO_PLAY).empty(); }, 3000));
  EXPECT_FALSE(Visible(f->m_pItemYesno));
  EXPECT_FALSE(Visible(f->m_pItemMopai));
  EXPECT_EQ(2, SentSince(f, 0, PM_AUTO_PLAY)[8]);
  Feed(f, GM_DISCARD, {0, 1, int32_t(Code(3, 3)), 0});
  Settle(f);

  // A claim clicked cancels both, and is sent.
  OtherSeatDiscards(f, 1, 2, Code(2, 6, 3));
  Feed(f, GM_OPERATION, {0, 3, OP_PUNG, 0});
  ASSERT_EQ(1, f->Input().ChoiceCount());
  ShowBothPropWindows(f);
  if (HasFatalFailure()) return;
  CMeldChoice* pung = f->Input().Choice(0);
  ASSERT_FALSE(Covered(f, POINT{pung->m_nX + pung->m_nWidth / 2, pung->m_nY + pung->m_nHeight / 2}));
  Shot(f, "input_prop_windows_table");
  gwtest::WriteScreen("input_prop_question", gwtest::GrabClient(f->m_pItemYesno->m_hWnd));
  const size_t mark = f->sent.size();
  ClickChoice(f, 0);
  EXPECT_FALSE(SentSince(f, mark, GM_PUNG).empty());
  EXPECT_FALSE(Visible(f->m_pItemYesno));
  EXPECT_FALSE(Visible(f->m_pItemMopai));
  CloseFrame(f);
}

// A turn run out: the client hands the seat to the table, whose answer comes
// through the socket's auto-play hook (the platform shows its box); the
// auto-play button then takes the seat back, and once that is answered it
// switches auto-play on. Each press waits for the table's answer.
TEST(TableInput, AfterATimeOutTheAutoPlayButtonTakesTheSeatBack) {
  CRecordingFrame* f = new CRecordingFrame;
  OpenDealtTable(f);
  if (HasFatalFailure()) return;
  theApp.m_GameSocket.m_nAutoPlayRight = 1;
  Feed(f, GM_OPERATION, {0, 1, OP_OWN_TURN, 0});
  f->SetFrameTimer(FRAME_TIMER_TIMEOUT, FRAME_TIMEOUT_DELAY_MS);
  ASSERT_TRUE(PumpUntil([&] { return !SentSince(f, 0, PM_AUTO_PLAY).empty(); }, 3000));
  ASSERT_EQ(2, SentSince(f, 0, PM_AUTO_PLAY)[8]);
  const std::string user = f->GetGame()->GetOwnPlayer()->m_szUserId;
  auto answer = [&](uint16_t state) {
    CMsgWriter w(PM_AUTO_PLAY_REPLY, 1);
    w.U16(state).U8(1).U8(3).Text(user.c_str(), 20);
    theApp.m_GameSocket.OnAutoPlay(w.Detach());
    PumpFor(100);
  };
  answer(2);
  ASSERT_TRUE(f->GetGame()->GetOwnPlayer()->m_dwFlags & PLAYER_FLAG_AUTOPLAY);
  for (int state : {0, 1}) {
    ASSERT_TRUE(f->IsButtonEnabled(BTN_AUTOPLAY)) << "state " << state;
    const size_t from = f->sent.size();
    ClickButton(f, BTN_AUTOPLAY);
    const std::vector<uint8_t> asked = SentSince(f, from, PM_AUTO_PLAY);
    ASSERT_FALSE(asked.empty()) << "state " << state;
    EXPECT_EQ(state, asked[8]);
    EXPECT_FALSE(f->IsButtonEnabled(BTN_AUTOPLAY)) << "the button waits for the table's answer";
    answer(uint16_t(state));
    // The next press comes later than a double click would.
    PumpFor(::GetDoubleClickTime() + 100);
  }
  CloseFrame(f);
}
