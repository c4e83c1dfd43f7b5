// The modal tile picker under Wine: placed on its rectangle, showing the
// fan helper's face sheet, ended by a click on a face, a click beside the
// faces or a right click.
#include <gtest/gtest.h>

#include "gamewnd/fanhelper/TilePickDlg.h"
#include "gamewnd/fanhelper/tests/ModalDriver.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Pixels;

class TilePickTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

TEST_F(TilePickTest, AClickOnAFacePicksItsKind) {
  const Pixels sheet = gwtest::BitmapPixels(m_frame.m_theme.Bitmap(TI_FANHELPERTILE));
  struct {
    int x, y;
    bool right;
    INT_PTR result;
    int code;
  } cases[] = {
      {2, 2, false, IDOK, 0x001},   {65, 80, false, IDOK, 0x330}, {85, 80, false, IDOK, 0x400},
      {170, 60, false, IDOK, 0x281}, {150, 85, false, IDCANCEL, 0}, {30, 30, true, IDCANCEL, 0},
  };
  for (auto& c : cases) {
    const RECT place = {300, 200, 300 + 179, 200 + 95};
    CTilePickDlg dlg(&m_frame, place);
    RECT shown = {0, 0, 0, 0};
    Pixels face;
    fhtest::CModalDriver driver("#32770", [&](HWND wnd) {
      ::GetWindowRect(wnd, &shown);
      ::UpdateWindow(wnd);
      face = gwtest::GrabClient(wnd);
      fhtest::ClickClient(wnd, c.x, c.y, c.right);
      return true;
    });
    EXPECT_EQ(c.result, dlg.DoModal()) << c.x << "," << c.y;
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(place.left, shown.left);
    EXPECT_EQ(place.top, shown.top);
    EXPECT_EQ(179, shown.right - shown.left);
    EXPECT_EQ(95, shown.bottom - shown.top);
    if (c.result == IDOK) {
      EXPECT_EQ(c.code, dlg.m_picked.nCode) << c.x << "," << c.y;
    }
    // The faces as the sheet holds them.
    ASSERT_EQ(179, face.w);
    int same = 0;
    for (int y = 0; y < 95; y += 3)
      for (int x = 0; x < 179; x += 3) same += gwtest::Near(face.At(x, y), sheet.At(x, y));
    EXPECT_GT(same, 60 * 32 * 9 / 10);
    EXPECT_EQ(0, m_frame.m_nLockDepth);
  }
}

}  // namespace
