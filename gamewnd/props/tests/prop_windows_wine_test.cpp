// The three prop windows under Wine over the test frame: created hidden as
// the frame's pop-ups, shown at their theme rectangles, driven by clicks on
// their buttons and by their timer messages; what they report to the props
// object (a recorder standing in for CItem here), the use messages the draw
// window sends (written for the peer's parser), the own hand's marks, the
// count-downs, and screenshots of each as a player sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/ClientPlayer.h"
#include "client/GameMsgView.h"
#include "client/MahJongClient.h"
#include "gamewnd/props/ItemDlgMopai.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "gamewnd/props/ItemFindInfo.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Pixels;

// What the windows report to the props object, in order.
class CUseRecorder : public IPropUse {
 public:
  void CommitUse() override { calls.push_back("CommitUse"); }
  void CancelUse() override { calls.push_back("CancelUse"); }
  void EndPropUse(uint32_t prop) override { calls.push_back("EndPropUse " + std::to_string(prop)); }
  void FinishPropUse(uint32_t prop, int flag) override {
    calls.push_back("FinishPropUse " + std::to_string(prop) + " " + std::to_string(flag));
  }
  uint32_t GetCurrentProp() override { return current; }
  std::vector<std::string> calls;
  uint32_t current = 11005;
};

// The test frame with a client game object (the own hand's marks) and the
// messages it is posted.
class CPropFrame : public CTestFrame {
 public:
  CMahJongClient* GetGame() override { return m_pClient; }
  const char* GetLaunchText() override { return "第二文本"; }
  void PostFrameMessage(uint32_t msg, uint32_t, int32_t) override { m_posted.push_back(msg); }
  CMahJongClient* m_pClient = nullptr;
  std::vector<uint32_t> m_posted;
};

// The back image's pixels (what the window paints).
Pixels BackPixels(CGameWnd& w) {
  gwtest::Canvas c(w.m_back.m_nWidth, w.m_back.m_nHeight, RGB(0, 0, 0));
  ::BitBlt(c.dc.m_hDC, 0, 0, w.m_back.m_nWidth, w.m_back.m_nHeight, w.m_back.m_hDC, 0, 0, SRCCOPY);
  return c.Read();
}

// Pixels of a number's colour in the 40 x 26 box at a point.
int NumberAt(const Pixels& p, ThemePoint at, COLORREF colour) {
  const RECT r = {at.x, at.y, at.x + 40, at.y + 26};
  return gwtest::CountNear(p, r, colour);
}

// Light pixels (a light number's strokes, smoothed) in the box at a point.
int LightAt(const Pixels& p, ThemePoint at) {
  int n = 0;
  for (int y = at.y; y < at.y + 26 && y < p.h; ++y)
    for (int x = at.x; x < at.x + 40 && x < p.w; ++x) {
      const COLORREF c = p.At(x, y);
      if (GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) > 150) ++n;
    }
  return n;
}

void Click(CWnd& button) {
  ASSERT_TRUE(button.IsWindowEnabled());
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  gwtest::Pump();
}

void Tick(CWnd& w) { w.SendMessage(WM_TIMER, 1, 0); }

// The window at its theme rectangle, converted to the screen.
void ExpectAt(CWnd& w, CWnd& frame, const ThemeRect& r) {
  RECT wr;
  ::GetWindowRect(w.m_hWnd, &wr);
  POINT at = {r.left, r.top};
  frame.ClientToScreen(&at);
  EXPECT_EQ(at.x, wr.left);
  EXPECT_EQ(at.y, wr.top);
  EXPECT_EQ(r.Width(), wr.right - wr.left);
  EXPECT_EQ(r.Height(), wr.bottom - wr.top);
}

class PropWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Open());
    std::snprintf(m_frame.m_szUserName, sizeof m_frame.m_szUserName, "%s", "tester");
    m_client.reset(new CMahJongClient(&m_frame));
    MAHJONG_INIT_PARAM p;
    std::memset(&p, 0, sizeof p);
    p.nGameType = 1;
    p.nPlayerCount = 4;
    p.nTileSet = TILESET_CHARACTERS | TILESET_BAMBOO | TILESET_DOTS | TILESET_WINDS | TILESET_DRAGONS;
    p.nGrabHalf = 2;
    p.nGrabRounds = 3;
    ASSERT_EQ(1, m_client->InitInstance(&p));
    m_frame.m_pClient = m_client.get();
  }
  void TearDown() override {
    m_frame.m_pClient = nullptr;
    m_client.reset();
    m_frame.Close();
  }
  // Own hand tiles of these codes (the own seat is chair 3).
  CMahJongClientPlayer* OwnHand(const std::vector<uint32_t>& codes) {
    CMahJongClientPlayer* own = m_client->Seat(m_client->GetOwnSeat());
    for (size_t i = 0; i < codes.size(); ++i) {
      CMahJongTile* t = m_client->m_apTile[i];
      t->SetCode(codes[i]);
      own->AddHandTile(t);
    }
    return own;
  }
  static uint32_t Selection(CMahJongClientPlayer* p, int i) { return p->GetHandTile(i)->m_nSelection; }

  CPropFrame m_frame;
  std::unique_ptr<CMahJongClient> m_client;
  CUseRecorder m_use;
};

TEST_F(PropWindows, ConfirmationShowsPickedTilesAndOkSendsTheUse) {
  CItemDlgYesno w(&m_frame);
  w.SetPropUse(&m_use);
  ASSERT_TRUE(w.Create());
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(m_frame.m_hWnd, ::GetWindow(w.m_hWnd, GW_OWNER));
  char title[32];
  ::GetWindowTextA(w.m_hWnd, title, sizeof title);
  EXPECT_STREQ("ItemDlgYesno", title);
  const ThemeItemDlgYesNoKeys& k = m_frame.m_theme.ItemDlgYesNo;

  w.Show(15, 5);  // more than three tiles count as three
  EXPECT_TRUE(w.IsWindowVisible());
  ExpectAt(w, m_frame, k.rcWnd);
  EXPECT_EQ(3, w.Model().TileCount());
  EXPECT_FALSE(w.m_btnOK.IsWindowEnabled());
  EXPECT_TRUE(w.m_btnCancel.IsWindowEnabled());
  Pixels p = BackPixels(w);
  EXPECT_GT(NumberAt(p, k.ptBuffer, PROP_NUMBER_COLOUR), 5) << "the tiles still to pick";
  EXPECT_GT(NumberAt(p, k.ptTime, PROP_NUMBER_COLOUR), 5) << "the seconds left";

  // The user picks tiles on the table: marked on the hand, shown here.
  CMahJongClientPlayer* own = OwnHand({0x011, 0x121, 0x231, 0x341});
  const uint32_t picked[] = {0x011, 0x121, 0x231};
  for (uint32_t code : picked) {
    own->MarkTileByCode(code, 1);
    w.AddTile(code);
    EXPECT_TRUE(w.m_btnOK.IsWindowEnabled());
  }
  w.AddTile(0x341);  // the count is reached: not shown
  EXPECT_EQ(3, w.Model().Selected());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picked[i] + 1, w.Sprite(i)->m_nCode) << i;
  w.RemoveTile(0x121);
  EXPECT_EQ(0u, w.Sprite(1)->m_nCode);
  own->MarkTileByCode(0x121, 0);
  w.RemoveTile(0x011);
  w.RemoveTile(0x231);
  EXPECT_FALSE(w.m_btnOK.IsWindowEnabled()) << "the last picked tile removed";
  own->MarkTileByCode(0x011, 1);
  w.AddTile(0x011);
  own->MarkTileByCode(0x231, 1);
  w.AddTile(0x231);
  EXPECT_EQ(1u, Selection(own, 0));
  EXPECT_EQ(0, m_frame.ShootAround(w.m_hWnd, "prop_confirm", 12, 12, 12, 12));

  m_frame.ClearCalls();
  Click(w.m_btnOK);
  EXPECT_FALSE(w.IsWindowVisible());
  ASSERT_EQ(2u, m_use.calls.size());
  EXPECT_EQ("CommitUse", m_use.calls[0]);
  EXPECT_EQ("CancelUse", m_use.calls[1]);
  EXPECT_EQ(1u, m_frame.Calls("ResetActionPanel").size());
  EXPECT_FALSE(m_frame.Calls("InvalidateLayers").empty()) << "the hand's marks repainted";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0u, Selection(own, i)) << "hand tile " << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0u, w.Sprite(i)->m_nCode) << i;
  EXPECT_EQ(0, w.Model().Selected());
}

TEST_F(PropWindows, ConfirmationCancelAndTheEndOfTheCountDown) {
  CItemDlgYesno w(&m_frame);
  w.SetPropUse(&m_use);
  ASSERT_TRUE(w.Create());
  CMahJongClientPlayer* own = OwnHand({0x011, 0x121});
  // Cancel by its button.
  w.Show(-1, 2);
  EXPECT_EQ(0, NumberAt(BackPixels(w), m_frame.m_theme.ItemDlgYesNo.ptTime, PROP_NUMBER_COLOUR))
      << "no count-down drawn without seconds";
  own->MarkTileByCode(0x121, 1);
  w.AddTile(0x121);
  Click(w.m_btnCancel);
  EXPECT_FALSE(w.IsWindowVisible());
  ASSERT_EQ(1u, m_use.calls.size());
  EXPECT_EQ("CancelUse", m_use.calls[0]);
  EXPECT_EQ(0u, Selection(own, 1));

  // Two seconds: the second tick does what cancel does.
  m_use.calls.clear();
  w.Show(2, 1);
  own->MarkTileByCode(0x011, 1);
  w.AddTile(0x011);
  Tick(w);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ(1, w.Model().m_time.Seconds());
  EXPECT_TRUE(m_use.calls.empty());
  Tick(w);
  EXPECT_FALSE(w.IsWindowVisible());
  ASSERT_EQ(1u, m_use.calls.size());
  EXPECT_EQ("CancelUse", m_use.calls[0]);
  EXPECT_EQ(0u, Selection(own, 0));
  EXPECT_FALSE(::KillTimer(w.m_hWnd, 1)) << "the timer is gone";
  EXPECT_EQ(HTCAPTION, int(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(5, 5))));
}

// The sent messages, header first, to a file the peer's parser reads.
void WriteMessages(const char* name, const std::vector<std::vector<uint8_t>>& msgs) {
  FILE* f = std::fopen(name, "wb");
  ASSERT_NE(nullptr, f) << name;
  for (const auto& m : msgs) std::fwrite(m.data(), 1, m.size(), f);
  std::fclose(f);
}

TEST_F(PropWindows, DrawWindowSendsOneUsePerPressThenFinishes) {
  CItemDlgMopai w(&m_frame);
  w.SetPropUse(&m_use);
  ASSERT_TRUE(w.Create());
  EXPECT_FALSE(w.IsWindowVisible());
  const ThemeItemDlgMoPaiKeys& k = m_frame.m_theme.ItemDlgMoPai;
  w.Show(20, 11005, 0x01020304, 0x0A0B0C0D, 2);
  EXPECT_TRUE(w.IsWindowVisible());
  ExpectAt(w, m_frame, k.rcWnd);
  Pixels p = BackPixels(w);
  EXPECT_GT(NumberAt(p, k.ptBuffer, PROP_NUMBER_COLOUR), 5) << "the draws left";
  EXPECT_GT(NumberAt(p, k.ptTime, PROP_NUMBER_COLOUR), 5) << "the seconds left";
  EXPECT_EQ(0, m_frame.ShootAround(w.m_hWnd, "prop_draw", 12, 12, 12, 12));

  Click(w.m_btnAgain);
  EXPECT_TRUE(w.IsWindowVisible());
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  EXPECT_EQ(1u, m_frame.m_posted.size());
  EXPECT_EQ(uint32_t(WM_SETCURSOR), m_frame.m_posted[0]);
  WriteMessages("draw_use_1.bin", m_frame.m_gameMsgs);
  w.SetFinishFlag(0);  // the server's result for the first draw
  Click(w.m_btnAgain);
  EXPECT_FALSE(w.IsWindowVisible());
  ASSERT_EQ(2u, m_frame.m_gameMsgs.size());
  WriteMessages("draw_use_2.bin", {m_frame.m_gameMsgs[1]});
  EXPECT_EQ(2u, m_frame.Calls("ResetActionPanel").size());
  ASSERT_EQ(1u, m_use.calls.size());
  EXPECT_EQ("FinishPropUse 11005 0", m_use.calls[0]);
  EXPECT_EQ(1, w.Model().FinishFlag()) << "back to 1 after the finish";
  EXPECT_EQ(0, w.Model().Allowed());
}

TEST_F(PropWindows, DrawWindowDoneBeforeAnyDrawAndTheEndOfTheCountDown) {
  CItemDlgMopai w(&m_frame);
  w.SetPropUse(&m_use);
  ASSERT_TRUE(w.Create());
  w.Show(20, 11005, 1, 2, 2);
  Click(w.m_btnDone);
  EXPECT_FALSE(w.IsWindowVisible());
  ASSERT_EQ(1u, m_use.calls.size());
  EXPECT_EQ("EndPropUse 11005", m_use.calls[0]) << "ended, not finished";
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());

  // One draw, then the time runs out: finished with the flag of 1.
  m_use.calls.clear();
  w.Show(3, 11005, 1, 2, 2);
  Click(w.m_btnAgain);
  Tick(w);
  Tick(w);
  EXPECT_TRUE(w.IsWindowVisible());
  Tick(w);
  EXPECT_FALSE(w.IsWindowVisible());
  ASSERT_EQ(1u, m_use.calls.size());
  EXPECT_EQ("FinishPropUse 11005 1", m_use.calls[0]);
  EXPECT_FALSE(::KillTimer(w.m_hWnd, 1));
}

TEST_F(PropWindows, InformationWindowCountsDownTwentyTicks) {
  CItemFindInfo w(&m_frame);
  ASSERT_TRUE(w.Create());
  EXPECT_FALSE(w.IsWindowVisible());
  const ThemeItemFindInfoKeys& k = m_frame.m_theme.ItemFindInfo;
  PROP_FIND_INFO_MSG info = {0x231, {3, 1, 4, 1}, 2};
  w.SetInfo(info);
  EXPECT_EQ(0x232u, w.Sprite()->m_nCode);
  w.Show(20);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_TRUE(w.m_btnOK.IsWindowVisible());
  ExpectAt(w, m_frame, k.rcWnd);
  Pixels p = BackPixels(w);
  // Own chair 3: seats 0-2 at their screen positions 0-2, the fifth at 3.
  for (int i = 0; i < 4; ++i) EXPECT_GT(LightAt(p, k.ptCount[i]), 5) << "count " << i;
  EXPECT_GT(NumberAt(p, k.ptTime, PROP_NUMBER_COLOUR), 5);
  EXPECT_EQ(0, m_frame.ShootAround(w.m_hWnd, "prop_find_info", 12, 12, 12, 12));

  for (int i = 1; i < 20; ++i) {
    Tick(w);
    ASSERT_TRUE(w.IsWindowVisible()) << "tick " << i;
  }
  Tick(w);
  EXPECT_FALSE(w.IsWindowVisible()) << "hidden after the twentieth tick";
  EXPECT_FALSE(::KillTimer(w.m_hWnd, 1)) << "and its timer killed";

  // Closed by its button: the count-down goes on to its end.
  w.Show(20);
  for (int i = 0; i < 5; ++i) Tick(w);
  Click(w.m_btnOK);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(15, w.Model().m_time.Seconds());
  for (int i = 0; i < 15; ++i) Tick(w);
  EXPECT_FALSE(w.Model().m_time.Running());
  EXPECT_FALSE(::KillTimer(w.m_hWnd, 1));

  // The system close goes to the frame.
  m_frame.ClearCalls();
  w.SendMessage(WM_CLOSE);
  gwtest::Pump();
  EXPECT_EQ(1u, m_frame.Calls("Close").size());
  EXPECT_TRUE(::IsWindow(w.m_hWnd));
}

TEST_F(PropWindows, ThemeReappliedKeepsTheButtonsAndTiles) {
  CItemDlgYesno yes(&m_frame);
  CItemDlgMopai draw(&m_frame);
  CItemFindInfo find(&m_frame);
  ASSERT_TRUE(yes.Create());
  ASSERT_TRUE(draw.Create());
  ASSERT_TRUE(find.Create());
  yes.ApplyTheme(&m_frame.m_theme);
  draw.ApplyTheme(&m_frame.m_theme);
  find.ApplyTheme(&m_frame.m_theme);
  RECT r;
  yes.m_btnOK.GetWindowRect(&r);
  EXPECT_GT(r.right - r.left, 10);
  const ThemePoint t = m_frame.m_theme.ItemDlgYesNo.ptTile[2];
  int x = 0, y = 0;
  yes.Sprite(2)->GetPos(&x, &y);
  EXPECT_EQ(t.x, x);
  EXPECT_EQ(t.y, y);
  EXPECT_EQ(19, find.Sprite()->GetImageSet());
}

}  // namespace
