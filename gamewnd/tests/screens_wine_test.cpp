// Screenshots of the table's balloon tips, skin buttons and skin scroll
// bars as a player sees them over the generated default theme, at the depth
// of the screen the test runs on, into build/win32/screens/bpp<depth>/:
// the five tips as the frame sets them up (chat lines in the seat bubbles,
// one wrapped, one cut with " ..." at its overflow, and a hint in the
// general tip), buttons of the theme's strips in their four states, and
// bars at the top, in the middle and at the end of their lists with a
// hovered arrow and a pressed thumb. The checks are the exact ones: no
// magenta reaches the table, and each tip shows its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/SkinScrollBar.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Pixels;

using gwtest::Crop;
using gwtest::CountMagenta;

// The table as a player sees it round a panel, written as a screenshot;
// no magenta may reach it.
void Shoot(CTestFrame& frame, CWnd& panel, const char* name) {
  CRect r;
  panel.GetWindowRect(&r);
  const Pixels table = frame.Compose(false);
  EXPECT_EQ(0, CountMagenta(table));
  RECT area = {r.left - 10, r.top - 10, r.right + 10, r.bottom + 10};
  EXPECT_TRUE(gwtest::WriteScreen(name, Crop(table, area)));
}

// A pop-up showing a theme picture, laid over the table at (x, y).
class CPanel : public CGameWnd {
 public:
  CPanel(IClientFrame* f, HBITMAP picture) : CGameWnd(f), m_picture(picture) {}
  BOOL Open(int x, int y) {
    if (!CreatePopup("Panel") || !ShapeToBitmap(m_picture, 10)) return FALSE;
    SetWindowPos(NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Redraw();
    return TRUE;
  }
  void Draw() override {
    CSpriteLock lock(m_pFrame);
    m_pFrame->GetTheme()->BitBlt(m_back.m_hDC, 0, 0, m_back.m_nWidth, m_back.m_nHeight, m_picture, 0, 0, SRCCOPY);
  }
  HBITMAP m_picture;
};

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

TEST_F(ScreensTest, BalloonTipsOverTheTable) {
  m_frame.ShowSeatChat(0, "大家好，今天手气不错！");
  m_frame.ShowSeatChat(1, "这把牌真不错，我马上就要听牌了，大家小心一点哦。");
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "说来话长，";
  m_frame.ShowSeatChat(2, (longText + "就这样吧。").c_str());
  m_frame.ShowSeatChat(3, "快点出牌吧");
  m_frame.ShowTip("请选择要使用道具的玩家，再点击他的头像。", 0, 0, 1);
  const Pixels table = m_frame.Compose();
  EXPECT_EQ(0, CountMagenta(table));
  EXPECT_TRUE(gwtest::WriteScreen("gamewnd_tips", table));
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(m_frame.m_aSeatTip[s].IsWindowVisible()) << s;
  const std::vector<BALLOON_LINE>& cut = m_frame.m_aSeatTip[2].DrawnLines();
  ASSERT_FALSE(cut.empty());
  EXPECT_NE(std::string::npos, cut.back().text.find(" ..."));
  EXPECT_GT(m_frame.m_aSeatTip[1].DrawnLines().size(), 1u);
  // each bubble holds dark text pixels on its light body
  for (CBalloonTip* tip : {&m_frame.m_aSeatTip[0], &m_frame.m_aSeatTip[1], &m_frame.m_aSeatTip[2],
                           &m_frame.m_aSeatTip[3], &m_frame.m_generalTip}) {
    const Pixels p = gwtest::GrabClient(tip->m_hWnd);
    const BALLOON_RECT& t = tip->Layout().m_rcText;
    RECT r = {t.left, t.top, t.right, t.bottom};
    int dark = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) dark += GetGValue(p.At(x, y)) < 0x90;
    EXPECT_GT(dark, 40) << tip->GetText();
  }
}

TEST_F(ScreensTest, SkinButtonsInTheirFourStates) {
  CGameTheme& theme = m_frame.m_theme;
  CPanel panel(&m_frame, theme.Bitmap(TI_RESULTWND));
  ASSERT_TRUE(panel.Open(150, 100));
  struct Row {
    ThemeImageId strip;
    const char* caption;
  } rows[] = {{TI_OKBTN, NULL}, {TI_RESULTWNDBTNSTART, NULL}, {TI_RESULTWNDBTNEXIT, NULL}, {TI_MULTIPLESCOREBTN, "x4"}};
  std::vector<std::unique_ptr<CSkinButton>> buttons;
  int y = 40;
  for (const Row& row : rows) {
    int x = 40, h = 0;
    for (int state = 0; state < 4; ++state) {
      std::unique_ptr<CSkinButton> b(new CSkinButton);
      ASSERT_TRUE(b->Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(x, y, x + 10, y + 10), &panel, 140 + state));
      b->SetBitmap(theme.Bitmap(row.strip), 4, 0, 250, row.caption, theme.m_hBoldFont, RGB(0xE9, 0xCA, 0x80));
      CRect r;
      b->GetWindowRect(&r);
      x += r.Width() + 24;
      h = r.Height();
      buttons.push_back(std::move(b));
    }
    y += h + 20;
  }
  gwtest::Pump();
  // per row: normal, hot, pressed, disabled
  for (size_t i = 0; i < buttons.size(); ++i) {
    CSkinButton& b = *buttons[i];
    switch (i % 4) {
      case 1: b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); break;
      case 2: b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); break;
      case 3: b.EnableWindow(FALSE); break;
      default: break;
    }
    b.UpdateWindow();
  }
  Shoot(m_frame, panel, "gamewnd_buttons");
  for (auto& b : buttons) b->DestroyWindow();
  ::ReleaseCapture();
}

TEST_F(ScreensTest, ScrollBarsAtTheTopInTheMiddleAndAtTheEnd) {
  CGameTheme& theme = m_frame.m_theme;
  CPanel panel(&m_frame, theme.Bitmap(TI_WINFAIL));
  ASSERT_TRUE(panel.Open(300, 120));
  const int positions[5] = {0, 8, 17, 0, 9};
  std::vector<std::unique_ptr<CSkinScrollBar>> bars;
  for (int i = 0; i < 5; ++i) {
    std::unique_ptr<CSkinScrollBar> bar(new CSkinScrollBar);
    const int x = 40 + i * 40;
    ASSERT_EQ(1, bar->Create(&panel, CRect(x, 50, x + 16, 250), 10 + i, &theme));
    bar->SetRange(3, 20);
    bar->SetPos(positions[i], TRUE);
    bars.push_back(std::move(bar));
  }
  gwtest::Pump();
  bars[3]->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, 192));  // the down arrow hovered
  const int thumbY = 16 + bars[4]->Model().m_nThumbOffset + 4;
  bars[4]->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, thumbY));  // the thumb pressed
  for (auto& b : bars) b->UpdateWindow();
  Shoot(m_frame, panel, "gamewnd_scrollbars");
  bars[4]->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, thumbY));
}

}  // namespace
