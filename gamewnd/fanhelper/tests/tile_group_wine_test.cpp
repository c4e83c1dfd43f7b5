// The tile-group editor and its non-modal picker, which the table does not
// use, driven once: a tile of a group clicked, a face picked in the popup,
// the group sorted, the modes switched.
#include <gtest/gtest.h>

#include "gamewnd/fanhelper/TileGroupDlg.h"
#include "gamewnd/fanhelper/tests/ModalDriver.h"
#include "gamewnd/tests/TestFrame.h"
#include "res/resource.h"

namespace {

class TileGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

// A listener that keeps what it is told.
class CKeepPick : public CTilePickListener {
 public:
  void OnPick(int code) override { m_codes.push_back(code); }
  std::vector<int> m_codes;
};

TEST_F(TileGroupTest, ThePopupPickerTellsItsListener) {
  CKeepPick keep;
  keep.m_pWnd = &m_frame;
  CTilePickWnd popup(&m_frame, &keep);
  ASSERT_TRUE(popup.CreatePicker(&m_frame));
  popup.ShowAt(SW_SHOW, 400, 300);
  ASSERT_TRUE(popup.IsWindowVisible());
  const TILE_PICK_POPUP& l = popup.m_layout;
  ASSERT_GT(l.cellW, 0);
  RECT r;
  popup.GetWindowRect(&r);
  EXPECT_EQ(l.windowW, r.right - r.left);
  EXPECT_EQ(l.windowH, r.bottom - r.top);
  // The third rank of the second suit, then a right click.
  fhtest::ClickClient(popup.m_hWnd, 2 * (l.cellW + 1) + 2, (l.cellH + 1) + 2);
  EXPECT_FALSE(popup.IsWindowVisible());
  popup.ShowAt(SW_SHOW, 400, 300);
  fhtest::ClickClient(popup.m_hWnd, 5, 5, true);
  EXPECT_EQ((std::vector<int>{0x120, TILE_PICK_CANCELLED}), keep.m_codes);
  MSG msg;
  EXPECT_TRUE(::PeekMessageA(&msg, m_frame.m_hWnd, WM_USER + 101, WM_USER + 101, PM_REMOVE));
  EXPECT_EQ(2u, msg.wParam);
  popup.DestroyWindow();
}

TEST_F(TileGroupTest, TheEditorPicksSortsAndSwitchesModes) {
  CTileGroupDlg dlg(&m_frame);
  const TILE_INFO tiles[3] = {{0x281, 2, 8}, {0x011, 0, 1}, {0x301, 3, 0}};
  dlg.SetGroup(0, tiles, 3);
  bool done = false;
  fhtest::CModalDriver driver("#32770", [&](HWND wnd) {
    if (wnd != dlg.m_hWnd) return false;
    // The first tile clicked: the popup opens under the point.
    const CRect first = dlg.m_aGroup0[0].rect;
    fhtest::ClickClient(wnd, first.left + 5, first.top + 5);
    EXPECT_EQ(&dlg.m_aGroup0[0], dlg.m_pClicked);
    EXPECT_TRUE(dlg.m_pPickWnd->IsWindowVisible());
    // A wind picked in the popup replaces it.
    const TILE_PICK_POPUP& l = dlg.m_pPickWnd->m_layout;
    fhtest::ClickClient(dlg.m_pPickWnd->m_hWnd, 1 * (l.cellW + 1) + 2, l.honours.top + 2);
    EXPECT_EQ(0x310, dlg.m_aGroup0[0].tile.nCode);
    // Sorted by code.
    ::SendMessageA(wnd, WM_COMMAND, IDC_TILE_GROUP_SORT, 0);
    EXPECT_EQ(0x011, dlg.m_aGroup0[0].tile.nCode);
    EXPECT_EQ(0x310, dlg.m_aGroup0[2].tile.nCode);
    EXPECT_LT(dlg.m_aGroup0[0].rect.left, dlg.m_aGroup0[1].rect.left);
    // The single-tile mode shows its items and disables the sort.
    ::SendDlgItemMessageA(wnd, IDC_TILE_GROUP_MODE0, BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendDlgItemMessageA(wnd, IDC_TILE_GROUP_MODE1, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDC_TILE_GROUP_MODE1, BN_CLICKED), 0);
    EXPECT_EQ(1, dlg.m_nMode);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wnd, IDC_TILE_GROUP_SINGLE_FIRST)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, IDC_TILE_GROUP_SORT)));
    EXPECT_EQ(nullptr, dlg.m_pClicked);
    ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    done = true;
    return true;
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_TRUE(done);
  EXPECT_FALSE(driver.TimedOut());
}

}  // namespace
