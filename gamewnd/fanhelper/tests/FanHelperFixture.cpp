/*
 * Builds the table state the fan helper's window tests run on and plays the user's part against
 * it. A test sets the own hand first, adds melds, then opens the helper, because showing it loads
 * the hand. Clicks are sent, so a modal run they start goes on inside the send, and a CModalDriver
 * set up beforehand has to answer it. The tiles belong to m_tiles, while the player holds bare
 * pointers to them.
 */
#include "gamewnd/fanhelper/tests/FanHelperFixture.h"

#include <algorithm>

#include "client/GameTheme.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace fhtest {

std::vector<TILE_INFO> Tiles(const char* text, uint32_t hun) { return judge_test::TileMaker(hun).Parse(text); }

// Gives the middle of a 20 by 24 cell. Suits 3 and 4 share the fourth row, suit 4 from column 4
// on: suit 4, rank 2 is at (130, 82).
POINT PickerPoint(int suit, int rank) {
  if (suit <= 2) return {rank * 20 + 10, suit * 24 + 12};
  if (suit == 3) return {rank * 20 + 10, 82};
  return {(4 + rank) * 20 + 10, 82};
}

void Shoot(CTestFrame& frame, HWND wnd, const char* name) {
  EXPECT_EQ(0, frame.ShootAround(wnd, name, 12, 110, 12, 12)) << name;
}

int CountColour(HWND wnd, const RECT& r, COLORREF c) { return gwtest::CountNear(gwtest::GrabClient(wnd), r, c); }

void CFanListFrame::ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) {
  CTestFrame::ComputeFans(result, list);
  // An empty list stays empty, as there is no last line to copy. Three lines padded to five gain
  // fan numbers 4 and 5.
  if (!list || list->empty()) return;
  while (list->size() < m_nPadLines) {
    FAN_DETAIL d = list->back();
    d.nFan = 1 + (int)list->size();
    list->push_back(d);
  }
}

void FanHelperTest::SetUp() { ASSERT_TRUE(m_frame.Open()); }

void FanHelperTest::TearDown() {
  if (m_pHelper) m_pHelper->Close();
  m_pHelper = nullptr;
  gwtest::Pump();
  // The player must let go of the tiles here: m_tiles is declared after m_frame, so it is
  // destroyed first and the pointers would dangle while the frame goes.
  if (CMahJongPlayer* p = Own()) {
    p->m_nHandCount = p->m_nMeldCount = p->m_nFlowerCount = 0;
    std::memset(p->m_apHand, 0, sizeof p->m_apHand);
    std::memset(p->m_apMeld, 0, sizeof p->m_apMeld);
    std::memset(p->m_apFlower, 0, sizeof p->m_apFlower);
  }
  m_frame.Close();
}

CMahJongPlayer* FanHelperTest::Own() { return m_frame.GetPlayer(m_frame.m_nChair % 4); }

// Replaces hand and flowers and sets the meld count to 0, so AddOwnMeld has to come after it.
void FanHelperTest::SetOwnHand(const char* hand, const char* flowers, uint32_t hun) {
  CMahJongPlayer* p = Own();
  ASSERT_NE(nullptr, p);
  m_frame.m_game.m_nHunTile = hun;
  auto make = [&](const TILE_INFO& t) {
    m_tiles.emplace_back(new CMahJongTile(nullptr));
    m_tiles.back()->SetCode((uint32_t)t.nCode);
    return m_tiles.back().get();
  };
  p->m_nHandCount = 0;
  for (const TILE_INFO& t : Tiles(hand, hun)) p->m_apHand[p->m_nHandCount++] = make(t);
  p->m_nFlowerCount = 0;
  for (const TILE_INFO& t : Tiles(flowers)) p->m_apFlower[p->m_nFlowerCount++] = make(t);
  p->m_nMeldCount = 0;
  p->m_nSeatWind = 1;
}

void FanHelperTest::AddOwnMeld(int type, const char* tiles) {
  CMahJongPlayer* p = Own();
  int m = p->m_nMeldCount++;
  p->m_anMeldType[m] = type;
  int k = 0;
  for (const TILE_INFO& t : Tiles(tiles)) {
    m_tiles.emplace_back(new CMahJongTile(nullptr));
    m_tiles.back()->SetCode((uint32_t)t.nCode);
    p->m_apMeld[m][k++] = m_tiles.back().get();
  }
}

void FanHelperTest::OpenHelper() {
  m_pHelper = new CFanHelperWnd(&m_frame);
  ASSERT_TRUE(m_pHelper->Create());
  m_pHelper->ShowIfOwnerVisible(SW_SHOW);
  ASSERT_TRUE(m_pHelper->IsWindowVisible());
}

POINT FanHelperTest::SlotPoint(int slot) const {
  const CFanHelperHand& h = m_pHelper->m_hand;
  const int y = h.m_rcArea.top + 16;
  // The last slot is measured from the right edge because it stands apart: in an area from 16 to
  // 301 slot 13 gives 291, not 286.
  if (slot == h.m_nSlotCount - 1) return {h.m_rcArea.right - 10, y};
  return {h.m_rcArea.left + 20 * slot + 10, y};
}

void FanHelperTest::PickInto(int slot, int suit, int rank, std::string* box) {
  POINT at = SlotPoint(slot);
  bool picked = false;
  // The picker and the refusal box share the class #32770, so the flag tells them apart. Without
  // box the driver is done after the picker's click; with box it returns false there and stays on
  // for the refusal.
  CModalDriver driver("#32770", [&](HWND wnd) {
    if (!picked) {
      POINT p = PickerPoint(suit, rank);
      ClickClient(wnd, p.x, p.y);
      picked = true;
      return box == nullptr;
    }
    if (box) *box = BoxText(wnd);
    return PressBoxButton(wnd, IDOK);
  });
  ::SendMessageA(m_pHelper->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessageA(m_pHelper->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  EXPECT_FALSE(driver.TimedOut()) << "slot " << slot;
}

namespace {

// The offers are read as the menu starts (WM_INITMENUPOPUP to its owner),
// not from the menu's window: a popup menu closes as soon as its thread
// loses the activation, which another program's window may take before the
// driver's timer comes round.
struct MENU_WATCH {
  WNDPROC previous = nullptr;
  std::vector<int> offered;
  int popups = 0;
};
MENU_WATCH* g_pMenuWatch = nullptr;

LRESULT CALLBACK MenuWatchProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP && g_pMenuWatch) {
    HMENU menu = reinterpret_cast<HMENU>(wParam);
    ++g_pMenuWatch->popups;
    g_pMenuWatch->offered.clear();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      UINT id = ::GetMenuItemID(menu, i);
      if (!(::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))) g_pMenuWatch->offered.push_back((int)id);
    }
  }
  // Uses g_pMenuWatch unchecked, so RightClick puts the old procedure back before it clears the
  // pointer.
  return ::CallWindowProcA(g_pMenuWatch->previous, wnd, message, wParam, lParam);
}

}  // namespace

void FanHelperTest::RightClick(int x, int y, std::vector<int>* offered, int command) {
  POINT screen = {x, y};
  HWND wnd = m_pHelper->m_hWnd;
  ::ClientToScreen(wnd, &screen);
  MENU_WATCH watch;
  g_pMenuWatch = &watch;
  watch.previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuWatchProc)));
  {
    // Closes the menu when it is still open once its window shows.
    CModalDriver driver("#32768", [&](HWND) {
      ::EndMenu();
      return true;
    });
    ::SendMessageA(wnd, WM_CONTEXTMENU, (WPARAM)wnd, MAKELPARAM(screen.x, screen.y));
  }
  ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch.previous));
  g_pMenuWatch = nullptr;
  // Only a caller that asks for the offers insists that a menu started.
  if (offered) {
    EXPECT_EQ(1, watch.popups) << "the meld menu was not started";
    *offered = watch.offered;
  }
  // The menu's choice reaches the window as its command does.
  if (command) Command(command);
}

void FanHelperTest::Command(int id) {
  // A menu id without a control gives a null handle, and BN_CLICKED is 0, which together is how a
  // menu command arrives.
  HWND control = ::GetDlgItem(m_pHelper->m_hWnd, id);
  ::SendMessageA(m_pHelper->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
}

}  // namespace fhtest
