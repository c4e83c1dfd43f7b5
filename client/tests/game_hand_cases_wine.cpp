// A whole hand through the real game connection (the scripted peer's
// tests/peer/veko_peer/game_hand.py plays the server): the game-message
// switch and the game object over the drawable seats and tiles, in a test
// frame whose window takes the deal thread's messages, pauses and resumes
// the connection's reading, steps the sprite list on a timer and plays the
// own discard as a click would. At the end the frame reports its model
// (MODEL) for the peer to compare with its own. Run without the driver,
// the test is skipped.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/MsgBody.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgHandlers.h"
#include "client/GameSocket.h"
#include "client/IMessageSender.h"
#include "client/MahJongClient.h"
#include "client/SpriteList.h"
#include "client/tests/SeatTestSupport.h"
#include "framework/afxwin.h"
#include "platform/net/tests/peer_case_support.h"

namespace {

class CCaseApp : public CWinApp {
 public:
  CCaseApp() : CWinApp("VekoGameHandCases") {}
};
CCaseApp theApp;

const char PEER_HOST[] = "127.0.0.1";
const uint32_t MODEL = 0x7E04;       // client -> peer: the model at the end
const UINT MSG_DISCARD_CLICK = WM_APP + 1;
const UINT_PTR TIMER_RESUME = 1, TIMER_SPRITES = 10;
const UINT SPRITE_STEP_MS = 31;

class CHandFrame;
CHandFrame* g_frame = nullptr;

// The test frame: the services a hand needs, over the real connection.
class CHandFrame : public CStubClientFrame, public IMessageSender {
 public:
  explicit CHandFrame(CGameSocket* socket) : m_pSocket(socket) {
    seattest::FillFixtureTheme(&m_theme);
    g_frame = this;
  }
  ~CHandFrame() {
    if (m_hWnd) DestroyWindow(m_hWnd);
    g_frame = nullptr;
  }
  bool Open() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VekoHandFrame";
    RegisterClassA(&wc);
    m_hWnd = CreateWindowA("VekoHandFrame", "hand", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    if (!m_hWnd) return false;
    SetTimer(m_hWnd, TIMER_SPRITES, SPRITE_STEP_MS, nullptr);
    return true;
  }

  // ---- IMessageSender: the frame's sending path
  int SendMsg(const void* msg, int /*wait*/) override {
    if (m_bLookOn) return 0;
    return m_pSocket->SendMsg(msg) != 0 ? 1 : 0;
  }

  // ---- IClientFrame
  const CThemeData* GetThemeData() override { return &m_theme; }
  CSpriteList* GetSpriteList() override { return &m_list; }
  void LockSprites() override { m_list.Lock(); }
  void UnlockSprites() override { m_list.Unlock(); }
  CMahJongClient* GetGame() override { return m_pGame; }
  bool IsLookOn() override { return m_bLookOn; }
  int GetLaunchChair() override { return m_nChair; }
  int GetPlayerCount() override { return 4; }
  int GetGameId(int mode) override { return mode == 1 ? 20031 : 22032; }
  SETTINGS_RECORD* GetOptions() override { return &m_settings; }
  int SendGameMsg(const void* msg) override { return SendMsg(msg, 0); }
  int SubmitAction(const void* msg) override { return SendMsg(msg, 0); }
  int AddAnimation(const ANIM_RECORD* record) override { return static_cast<int>(m_list.Add(record)); }
  void StartAnimation(int id) override { m_list.Restart(static_cast<uint32_t>(id)); }
  void RemoveAnimation(int id) override { m_list.Remove(static_cast<uint32_t>(id)); }
  int GetScreenSeat(int seat) override { return m_pGame ? m_pGame->ScreenSeatOf(seat) : 0; }
  void PauseNetwork(int ms) override {
    if (ms <= 0) return;
    m_pSocket->SuspendNotify();
    SetTimer(m_hWnd, TIMER_RESUME, static_cast<UINT>(ms), nullptr);
  }
  void SetNetworkPause(int resume) override {
    if (resume) {
      KillTimer(m_hWnd, TIMER_RESUME);
      m_pSocket->ResumeNotify();
    } else {
      m_pSocket->SuspendNotify();
    }
  }
  void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override {
    PostMessageA(m_hWnd, msg, wParam, lParam);
  }
  intptr_t SendFrameMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) override {
    return SendMessageA(m_hWnd, msg, wParam, lParam);
  }
  void WaitServingSent(int ms) override {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_SENDMESSAGE);
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  bool IsDiceQueueOn() override;
  int GetQueuedDiceCount() override;
  // The user's click on the suggested tile in the own turn.
  void FlashMainWindow() override {
    if (m_pGame && (m_pGame->m_nOpFlags & OP_OWN_TURN)) PostMessageA(m_hWnd, MSG_DISCARD_CLICK, 0, 0);
  }
  void RequestDiscard(CMahJongTile* tile) override {
    if (!tile || !m_pGame) return;
    CMsgWriter d = BuildDiscard(static_cast<uint32_t>(m_pGame->GetOwnSeat()), m_pGame->m_nOpSerial, tile->m_nCode);
    m_pGame->ResetOperation();
    SubmitAction(d.Data());
  }
  void OnReady() override {
    CMsgWriter r = BuildReady(static_cast<uint32_t>(m_pGame->GetOwnSeat()), m_settings.Watchable,
                              static_cast<uint32_t>(m_pGame->m_nFanVersion),
                              static_cast<uint32_t>(m_pGame->m_nFanChecksum));
    SendMsg(r.Data(), 0);
  }
  uint32_t GetWinPictureDelay(int /*picture*/) override { return 2; }
  int ShowResultWnd(const CQMMessage& /*msg*/) override {
    m_bResult = true;
    return 0;
  }

  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_frame && g_frame->m_hWnd == wnd) return g_frame->OnMessage(msg, wp, lp);
    return DefWindowProcA(wnd, msg, wp, lp);
  }
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case FRAME_MSG_DEAL_REPLY:
        return m_pGame ? m_pGame->SendMsg(reinterpret_cast<const void*>(lp)) : 0;
      case WM_USER + 1000:
        SetNetworkPause(static_cast<int>(wp));
        return 1;
      case WM_USER + 1001:
        return 0;  // sounds: none here
      case FRAME_MSG_PLAY_QUEUED_DICE:
        return 0;
      case MSG_DISCARD_CLICK: {
        CMahJongClientPlayer* own = m_pGame ? m_pGame->Seat(m_pGame->GetOwnSeat()) : nullptr;
        if (!own || !(m_pGame->m_nOpFlags & OP_OWN_TURN)) return 0;
        CMahJongClientTile* pick = own->SuggestDiscard();
        if (!pick && own->m_nHandCount > 0) pick = own->GetHandTile(own->m_nHandCount - 1);
        RequestDiscard(pick);
        return 0;
      }
      case WM_TIMER:
        if (wp == TIMER_RESUME) {
          KillTimer(m_hWnd, TIMER_RESUME);
          m_pSocket->ResumeNotify();
        } else if (wp == TIMER_SPRITES) {
          m_list.Lock();
          m_list.Advance(SPRITE_STEP_MS);
          m_list.Unlock();
        }
        return 0;
      default:
        return DefWindowProcA(m_hWnd, msg, wp, lp);
    }
  }

  CGameSocket* m_pSocket;
  CGameMsgHandlers* m_pHandlers = nullptr;
  CMahJongClient* m_pGame = nullptr;
  HWND m_hWnd = nullptr;
  CThemeData m_theme;
  CSpriteList m_list;
  SETTINGS_RECORD m_settings = {};
  bool m_bLookOn = false;
  int m_nChair = 0;
  bool m_bResult = false;
};

class CHandHandlers : public CGameMsgHandlers {
 public:
  explicit CHandHandlers(CHandFrame* frame) : CGameMsgHandlers(frame, frame), m_pHand(frame) {
    frame->m_pHandlers = this;
  }
  CMahJongClientCore* NewGame() override {
    m_pHand->m_pGame = new CMahJongClient(m_pHand);
    return m_pHand->m_pGame;
  }
  CHandFrame* m_pHand;
};

bool CHandFrame::IsDiceQueueOn() { return m_pHandlers && m_pHandlers->IsDiceQueueOn(); }
int CHandFrame::GetQueuedDiceCount() { return m_pHandlers ? m_pHandlers->GetQueuedDiceCount() : 0; }

void AddTiles(CMsgWriter* w, CMahJongTile* const* tiles, int n) {
  w->U32(static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) w->U32(tiles[i] ? tiles[i]->m_nCode : 0);
}

// The model as the peer compares it: per seat the hand, melds, river and
// flowers (codes, in the model's order), then the wall's tiles left, the
// wild code and each seat's total score; then the seen counts: the model's
// per kind index, and the client's marks of the kinds it has counted
// (suit, rank, count of each kind counted at all).
CMsgWriter ModelReport(CMahJongClient* g) {
  CMsgWriter w(MODEL);
  w.U32(static_cast<uint32_t>(g->m_nPlayerCount));
  for (int s = 0; s < g->m_nPlayerCount; ++s) {
    CMahJongPlayer* p = g->m_apPlayer[s];
    AddTiles(&w, p->m_apHand, p->m_nHandCount);
    w.U32(static_cast<uint32_t>(p->m_nMeldCount));
    for (int m = 0; m < p->m_nMeldCount; ++m) {
      int n = 0;
      while (n < 4 && p->m_apMeld[m][n]) ++n;
      w.U32(static_cast<uint32_t>(p->m_anMeldType[m]));
      AddTiles(&w, p->m_apMeld[m], n);
    }
    AddTiles(&w, p->m_apRiver, p->m_nRiverCount);
    AddTiles(&w, p->m_apFlower, p->m_nFlowerCount);
    w.I32(p->m_nTotalScore);
  }
  int wall = 0;
  for (int i = 0; i < MAHJONG_MAX_TILES; ++i) wall += g->m_apWall[i] ? 1 : 0;
  w.U32(static_cast<uint32_t>(wall));
  w.U32(g->m_nHunTile);
  for (int seen : g->m_anSeen) w.I32(seen);
  int counted = 0;
  for (const TILE_KIND_ENTRY& e : g->m_aTileKind) counted += e.nShown ? 1 : 0;
  w.U32(static_cast<uint32_t>(counted));
  for (const TILE_KIND_ENTRY& e : g->m_aTileKind) {
    if (!e.nShown) continue;
    w.U32(static_cast<uint32_t>(e.nSuit));
    w.U32(static_cast<uint32_t>(e.nRank));
    w.I32(e.nShown);
  }
  return w;
}

enum HandEnd { HAND_RESULT, HAND_CLOSED };

// Plays the peer's hand in the test frame as the own chair (4 and up
// watches): until the hand result, then reports the model; or until the
// deal runs, then closes (the game object, deal and all, is deleted).
void PlayHand(int chair, HandEnd end) {
  const std::vector<UINT> ports = PeerPorts();
  if (ports.empty()) GTEST_SKIP() << "run by the peer's driver";
  ASSERT_EQ(1u, ports.size());
  // The judge reads the fan-list file from the current folder, as the
  // program's is its own: it lies beside this program.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  char* slash = std::strrchr(path, '\\');
  ASSERT_NE(nullptr, slash);
  std::strcpy(slash + 1, "fans.dat");
  ASSERT_TRUE(CopyFileA(path, "fans.dat", FALSE) || GetFileAttributesA("fans.dat") != INVALID_FILE_ATTRIBUTES);
  CGameSocket socket;
  CHandFrame frame(&socket);
  frame.m_nChair = chair;
  frame.m_bLookOn = chair > 3;
  ASSERT_TRUE(frame.Open());
  CHandHandlers handlers(&frame);
  bool closed = false;
  GAME_SOCKET_HANDLERS h;
  h.pOwner = &frame;
  h.onDefault = [&](const CQMMessage& msg) { handlers.OnGameMessage(msg); };
  h.onConnectionClosed = [&](uint32_t) { closed = true; };
  socket.Register(h);
  ASSERT_TRUE(socket.Connect(PEER_HOST, ports[0], TRUE));
  if (end == HAND_CLOSED) {
    ASSERT_TRUE(PumpUntil([&] { return frame.m_pGame && frame.m_pGame->IsDealing(); }, 90000));
    // The connection is gone; the frame closes mid-deal: the deal thread is
    // cancelled and joined, serving what it sends, before the game object
    // is deleted.
    PumpUntil([&] { return closed; }, 300);
    handlers.DestroyGame();
    EXPECT_EQ(nullptr, handlers.GetGameObject());
    socket.Close();
    return;
  }
  // The hand ends with the result window and the reply; then the model.
  ASSERT_TRUE(PumpUntil([&] { return frame.m_bResult; }, 90000));
  ASSERT_NE(nullptr, frame.m_pGame);
  EXPECT_FALSE(frame.m_pGame->IsDealing());
  CMsgWriter report = ModelReport(frame.m_pGame);
  ASSERT_TRUE(socket.SendMsg(report.Data()) != 0);
  PumpFor(500);
  socket.Close();
  handlers.DestroyGame();
}

TEST(PeerCase, game_hand) { PlayHand(0, HAND_RESULT); }
// Watching seat 0: the client sends nothing and shows the watched hand.
TEST(PeerCase, game_hand_lookon) { PlayHand(4, HAND_RESULT); }
// The same hand with a body of every id the client reads cut short.
TEST(PeerCase, game_hand_bad_bodies) { PlayHand(0, HAND_RESULT); }
// The same hand with the hostile table's dropped game cases in its middle.
TEST(PeerCase, hostile_hand_1) { PlayHand(0, HAND_RESULT); }
TEST(PeerCase, hostile_hand_2) { PlayHand(0, HAND_RESULT); }
// The server goes away while the deal runs.
TEST(PeerCase, game_hand_closed_in_deal) { PlayHand(0, HAND_CLOSED); }
// Joining a running hand by its snapshot: dealing (the deal reply only
// outside look-on) and playing.
TEST(PeerCase, game_snapshot_dealing) { PlayHand(0, HAND_RESULT); }
TEST(PeerCase, game_snapshot_dealing_lookon) { PlayHand(4, HAND_RESULT); }
TEST(PeerCase, game_snapshot_playing) { PlayHand(0, HAND_RESULT); }

}  // namespace
