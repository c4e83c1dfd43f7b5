// The fan helper under Wine over the test frame: created hidden as the
// frame's pop-up, shown with the own hand loaded, every slot replaced by a
// click and a pick, melds made through the meld menu and given back, win
// conditions ticked, the hand judged and the list compared with the
// judge's own; the fifth-tile box answered; a flower refused; the list
// scrolled; the helper closed inside its own picker. Screenshots of each
// as a player sees it.
#include <algorithm>
#include <cstring>

#include "client/GameTheme.h"
#include "gamewnd/fanhelper/tests/FanHelperFixture.h"
#include "res/resource.h"

namespace fhtest {
namespace {

const uint32_t WHITE = 0x421;

std::vector<int> Kinds(const CFanHelperHand& h, int from, int to) {
  std::vector<int> k;
  for (int i = from; i < to; ++i) k.push_back(h.m_aSlots[i].nSuit * 16 + h.m_aSlots[i].nRank);
  std::sort(k.begin(), k.end());
  return k;
}

std::vector<int> KindsOf(const char* text) {
  std::vector<int> k;
  for (const TILE_INFO& t : Tiles(text)) k.push_back(t.nSuit * 16 + t.nRank);
  std::sort(k.begin(), k.end());
  return k;
}

// The fan lines the judge itself gives the helper's hand.
FAN_DETAIL_LIST JudgesOwnLines(CTestFrame& frame, const CFanHelperHand& h, int ready) {
  HAND_INFO hand;
  h.BuildHandInfo(&hand, ready);
  FAN_RESULT r;
  std::memset(&r, 0, sizeof r);
  FAN_DETAIL_LIST lines;
  if (frame.GetJudge()->Judge(&hand, &r) == JUDGE_WIN) {
    std::memcpy(r.flowers, h.m_aFlowers, sizeof r.flowers);
    r.nFlowerCount = h.m_nFlowerCount;
    r.nPrevalentWind = h.m_nPrevalentWind;
    r.nSeatWind = h.m_nSeatWind;
    frame.GetJudge()->GetFanDetails(&r, &lines);
  }
  return lines;
}

TEST_F(FanHelperTest, APopupOfTheFrameThatLoadsTheOwnHand) {
  SetOwnHand("123m 456p 789s 1122z");
  m_pHelper = new CFanHelperWnd(&m_frame);
  ASSERT_TRUE(m_pHelper->Create());
  HWND w = m_pHelper->m_hWnd;
  EXPECT_FALSE(::IsWindowVisible(w));
  EXPECT_EQ(m_frame.m_hWnd, ::GetWindow(w, GW_OWNER));
  EXPECT_TRUE(::GetClassLongA(w, GCL_STYLE) & CS_SAVEBITS);
  char title[32];
  ::GetWindowTextA(w, title, sizeof title);
  EXPECT_STREQ("FanHelper", title);
  for (int id : {151, 152, 153, 164, 154, 155, 156, 157, 158}) EXPECT_TRUE(::GetDlgItem(w, id)) << id;
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_FANHELPER_SCROLLBAR)));
  RECT box;
  ::GetWindowRect(::GetDlgItem(w, 154), &box);
  EXPECT_EQ(10, box.right - box.left);

  m_pHelper->ShowIfOwnerVisible(SW_SHOW);
  EXPECT_TRUE(::IsWindowVisible(w));
  RECT r;
  ::GetWindowRect(w, &r);
  POINT at = {m_frame.m_theme.FanHelper.rcWnd.left, m_frame.m_theme.FanHelper.rcWnd.top};
  ::ClientToScreen(m_frame.m_hWnd, &at);
  EXPECT_EQ(at.x, r.left);
  EXPECT_EQ(at.y, r.top);
  EXPECT_EQ(14, m_pHelper->m_hand.m_nSlotCount);
  EXPECT_EQ(CFanHelperWnd::PANEL_HINT, m_pHelper->m_panel);
  EXPECT_EQ(0, m_frame.m_nLockDepth);

  // The hide button shows the frame's fan-helper button again; a second
  // show without the load keeps the edited hand.
  Command(IDC_FANHELPER_HIDE);
  EXPECT_FALSE(::IsWindowVisible(w));
  EXPECT_EQ(1u, m_frame.Calls("ShowFanHelperButton").size());
  // Dragged by its body, not by the hand row.
  POINT body = {r.left + 5, r.top + 5};
  POINT row = {m_pHelper->m_hand.m_rcBase.left + 5, m_pHelper->m_hand.m_rcBase.top + 5};
  ::ClientToScreen(w, &row);
  EXPECT_EQ(HTCAPTION, ::SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(body.x, body.y)));
  EXPECT_EQ(HTCLIENT, ::SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(row.x, row.y)));
  // The system close asks the frame.
  ::SendMessageA(w, WM_CLOSE, 0, 0);
  gwtest::Pump();
  EXPECT_EQ(1u, m_frame.Calls("Close").size());
  EXPECT_TRUE(::IsWindow(w));

  // The load button: latched, released by pressing it, disabled by the frame.
  m_pHelper->HighlightLoadButton(TRUE);
  EXPECT_EQ(1, m_pHelper->m_bLoadLatched);
  Command(IDC_FANHELPER_LOAD);
  EXPECT_EQ(0, m_pHelper->m_bLoadLatched);
  m_pHelper->EnableLoadButton(FALSE);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(w, IDC_FANHELPER_LOAD)));
  m_pHelper->ApplyTheme();
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

TEST_F(FanHelperTest, AHandBuiltByClicksAndTheMenuIsJudged) {
  // Nothing of the loaded hand is kept: 13 tiles of other kinds.
  SetOwnHand("4m5m6m7m8m 1s2s3s 7p8p9p 1z2z");
  OpenHelper();
  CFanHelperHand& h = m_pHelper->m_hand;
  ASSERT_EQ(14, h.m_nSlotCount);
  // The hand to build: 1m 2m 3m 5s 9s 9s 9s 4p 5p 6p 7z 7z 7z, won on 5s.
  const std::vector<int> target = KindsOf("123m 5s 999s 456p 777z");
  for (int step = 0; step < 13; ++step) {
    // The first slot whose tile the target does not need any more.
    std::vector<int> need = target;
    int slot = -1;
    for (int i = 0; i < 13 && slot < 0; ++i) {
      int k = h.m_aSlots[i].nSuit * 16 + h.m_aSlots[i].nRank;
      auto it = std::find(need.begin(), need.end(), k);
      if (h.m_aSlots[i].nCode != 0 && it != need.end())
        need.erase(it);
      else
        slot = i;
    }
    ASSERT_GE(slot, 0) << "step " << step;
    // Which tile of the target is still missing.
    std::vector<int> have = Kinds(h, 0, 13), missing;
    std::vector<int> t = target;
    for (int k : have) {
      auto it = std::find(t.begin(), t.end(), k);
      if (it != t.end()) t.erase(it);
    }
    ASSERT_FALSE(t.empty());
    PickInto(slot, t.front() / 16, t.front() % 16);
  }
  EXPECT_EQ(target, Kinds(h, 0, 13));
  PickInto(13, 1, 4);  // the winning 5s
  EXPECT_EQ(0x140, h.m_aSlots[13].nCode & 0xFF0);

  // The picker over the hand row, as the player sees it.
  {
    bool shot = false;
    CModalDriver driver("#32770", [&](HWND wnd) {
      ::UpdateWindow(wnd);
      Shoot(m_frame, m_pHelper->m_hWnd, "fanhelper_picker");
      shot = true;
      ClickClient(wnd, 300, 300, true);  // a right click cancels
      return true;
    });
    POINT at = SlotPoint(2);
    ::SendMessageA(m_pHelper->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(shot);
  }

  // A pung of 9s and a chow of 1m through the menu.
  auto slotOf = [&](int suit, int rank) {
    for (int i = 0; i < h.m_nSlotCount; ++i)
      if (h.m_aSlots[i].nSuit == suit && h.m_aSlots[i].nRank == rank) return i;
    return -1;
  };
  std::vector<int> offered;
  POINT p = SlotPoint(slotOf(1, 8));
  RightClick(p.x, p.y, &offered, FAN_HELPER_CMD_PUNG);
  EXPECT_EQ((std::vector<int>{40005, 40006, 40007}), offered);
  ASSERT_EQ(1, h.m_nMeldCount);
  EXPECT_EQ(MELD_PUNG, h.m_aMelds[0].nType);
  p = SlotPoint(slotOf(0, 0));
  RightClick(p.x, p.y, &offered, FAN_HELPER_CMD_CHOW);
  EXPECT_EQ((std::vector<int>{40004}), offered);
  ASSERT_EQ(2, h.m_nMeldCount);
  EXPECT_EQ(8, h.m_nSlotCount);
  // A dissolved meld comes back; made again.
  p = {h.m_rcBase.left + 63 + 10, h.m_rcBase.top + 10};
  RightClick(p.x, p.y, nullptr, 0);
  EXPECT_EQ(1, h.m_nMeldCount);
  EXPECT_EQ(11, h.m_nSlotCount);
  p = SlotPoint(slotOf(0, 0));
  RightClick(p.x, p.y, &offered, FAN_HELPER_CMD_CHOW);
  ASSERT_EQ(2, h.m_nMeldCount);

  // Self-drawn ticked, then the evaluation.
  Command(154);
  EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(m_pHelper->m_hWnd, 154), BM_GETCHECK, 0, 0));
  Command(IDC_FANHELPER_EVALUATE);
  EXPECT_EQ(CFanHelperWnd::PANEL_RESULT, m_pHelper->m_panel);
  ASSERT_EQ(JUDGE_WIN, h.m_nVerdict);
  FAN_DETAIL_LIST own = JudgesOwnLines(m_frame, h, 0);
  ASSERT_EQ(own.size(), h.m_lines.size());
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(own[i].nFan, h.m_lines[i].nFan);
    EXPECT_EQ(own[i].nPoints, h.m_lines[i].nPoints);
  }
  EXPECT_GE(m_frame.Calls("ComputeFans").size(), 1u);
  // The list and the total are on the window.
  const ThemeFanHelperKeys& k = m_frame.m_theme.FanHelper;
  RECT list = {k.rcResult.left, k.rcResult.top, k.rcResult.right, k.rcResult.bottom};
  EXPECT_GT(CountColour(m_pHelper->m_hWnd, list, 0xEEE0CD), 10);
  RECT total = {k.ptSun.x, k.ptSun.y, k.ptSun.x + 60, k.ptSun.y + 20};
  EXPECT_GT(CountColour(m_pHelper->m_hWnd, total, 0x00BFFF), 10);
  Shoot(m_frame, m_pHelper->m_hWnd, "fanhelper_judged");

  // The clear button brings the hint back.
  Command(IDC_FANHELPER_CLEAR);
  EXPECT_EQ(CFanHelperWnd::PANEL_HINT, m_pHelper->m_panel);
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

TEST_F(FanHelperTest, AFifthTileIsRefusedWithTheBox) {
  SetOwnHand("1111z 123m 456p 789s");
  OpenHelper();
  CFanHelperHand before = m_pHelper->m_hand;
  std::string box;
  PickInto(5, 3, 0, &box);
  EXPECT_EQ("同样的牌不能超过四张", box);
  EXPECT_EQ(0, std::memcmp(before.m_aSlots, m_pHelper->m_hand.m_aSlots, sizeof before.m_aSlots));
}

TEST_F(FanHelperTest, ConditionBoxesExcludeEachOther) {
  SetOwnHand("123m 456p 789s 1122z");
  OpenHelper();
  auto checked = [&](int id) {
    return ::SendMessageA(::GetDlgItem(m_pHelper->m_hWnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  };
  Command(155);
  Command(157);
  EXPECT_TRUE(checked(155));
  EXPECT_TRUE(checked(157));
  Command(154);  // self-drawn clears 8, 1 and 2
  EXPECT_TRUE(checked(154));
  EXPECT_FALSE(checked(155));
  EXPECT_FALSE(checked(157));
  Command(158);  // another's kong clears 16
  EXPECT_FALSE(checked(154));
  EXPECT_TRUE(checked(158));
  Command(158);
  EXPECT_FALSE(checked(158));
  EXPECT_EQ(0u, m_pHelper->m_hand.SituationFlags());
}

TEST_F(FanHelperTest, AFlowerInTheSlotsIsNoWin) {
  SetOwnHand("123m 456p 789s 1f 1z");
  OpenHelper();
  EXPECT_EQ(JUDGE_NO_WIN, m_pHelper->Evaluate());
  EXPECT_EQ(CFanHelperWnd::PANEL_NO_WIN, m_pHelper->m_panel);
  const ThemeRect& r = m_frame.m_theme.FanHelper.rcResult;
  RECT list = {r.left, r.top, r.right, r.bottom};
  EXPECT_GT(CountColour(m_pHelper->m_hWnd, list, RGB(0, 255, 0)), 10);
  Shoot(m_frame, m_pHelper->m_hWnd, "fanhelper_no_win");
}

// Kongs, wild tiles with their overlay, and a list longer than the window
// shows: the scroll bar pages it in text lines of two fans.
TEST_F(FanHelperTest, KongsWildTilesAndAScrolledList) {
  SetOwnHand("9s 777z", "12f", WHITE);
  AddOwnMeld(MELD_KONG, "9999p");
  AddOwnMeld(MELD_CONCEALED_KONG, "8888m");
  AddOwnMeld(MELD_CONCEALED_KONG, "5555z");
  OpenHelper();
  CFanHelperHand& h = m_pHelper->m_hand;
  ASSERT_EQ(3, h.m_nMeldCount);
  ASSERT_EQ(5, h.m_nSlotCount);
  EXPECT_EQ((int)WHITE, h.m_aSlots[4].nCode) << "the appended wild tile";
  PickInto(4, 1, 8);  // won on the second 9s
  EXPECT_EQ(0x420, h.m_aSlots[0].nCode & 0xFF0) << "wild tiles first";
  Command(154);
  m_frame.m_nPadLines = 11;
  Command(IDC_FANHELPER_EVALUATE);
  ASSERT_EQ(JUDGE_WIN, h.m_nVerdict);
  ASSERT_EQ(11u, h.m_lines.size());
  CWnd* bar = m_pHelper->GetDlgItem(IDC_FANHELPER_SCROLLBAR);
  ASSERT_TRUE(bar && bar->IsWindowVisible());
  EXPECT_EQ(6, m_pHelper->m_pScrollBar->Model().m_nRange);
  EXPECT_EQ(FAN_HELPER_LIST_PAGE, m_pHelper->m_pScrollBar->Model().m_nPage);
  // The last position shows the last fans.
  m_pHelper->m_pScrollBar->SetPos(2, TRUE);
  ::SendMessageA(m_pHelper->m_hWnd, WM_SKINSCROLL, 2, 0);
  EXPECT_EQ(4, h.m_nFirstLine);
  EXPECT_EQ(10, h.ListCells(m_pHelper->ResultRect()).back().line);
  // The overlay lies over each wild tile: the kong's lying tiles keep
  // their faces, the wild tiles are tinted.
  const ThemePoint& o = m_frame.m_theme.FanHelper.ptFirstTile;
  const gwtest::Pixels shown = gwtest::GrabClient(m_pHelper->m_hWnd);
  const gwtest::Pixels sheet = gwtest::BitmapPixels(m_frame.m_theme.Bitmap(TI_FANHELPERTILE));
  int x0 = o.x + 63 * 3, tinted = 0;
  for (int y = 12; y < 28; ++y)
    for (int x = 3; x < 17; ++x)
      tinted += !gwtest::Near(shown.At(x0 + x, o.y + 8 + y), sheet.At(6 * 20 + x, 3 * 24 + y));
  EXPECT_GT(tinted, 14 * 16 / 2) << "the first slot's white dragon is wild";
  Shoot(m_frame, m_pHelper->m_hWnd, "fanhelper_kongs_wild_scrolled");
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

TEST_F(FanHelperTest, ClosedInsideItsPicker) {
  SetOwnHand("123m 456p 789s 1122z");
  OpenHelper();
  HWND w = m_pHelper->m_hWnd;
  CModalDriver driver("#32770", [&](HWND wnd) {
    // A server message handled in the picker's loop deletes the helper.
    m_pHelper->Close();
    EXPECT_FALSE(::IsWindowVisible(w));
    EXPECT_TRUE(::IsWindow(w)) << "the window waits for its handler";
    POINT p = PickerPoint(0, 0);
    ClickClient(wnd, p.x, p.y);
    return true;
  });
  POINT at = SlotPoint(0);
  ::SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  m_pHelper = nullptr;
  gwtest::Pump();
  EXPECT_FALSE(::IsWindow(w));
}

}  // namespace
}  // namespace fhtest
