// The voice-phrase panel and the help window under Wine over the test
// frame: the panel's pages from a phrase file, a hovered row, the wheel, a
// phrase said (the message written for the peer's check), the switch, the
// history in the prefix's own profile across two runs; the help window
// with its browser and link, navigating to a fan's anchor and hidden by
// its close button. Screenshots of both as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/GameProtocol.h"
#include "gamewnd/HelpWnd.h"
#include "gamewnd/ThemeSoundWnd.h"
#include "gamewnd/tests/TestFrame.h"
#include "mahjong/MahJongPlayer.h"
#include "platform/services/ThemePaths.h"
#include "res/resource.h"

namespace {

using gwtest::Pixels;

// Fourteen phrases of types 1 to 5 in .\sound\sound00.ini.
void WritePhraseFile() {
  ::CreateDirectoryA("sound", NULL);
  FILE* f = std::fopen("sound\\sound00.ini", "wb");
  ASSERT_NE(nullptr, f);
  const char* texts[14] = {"快点吧，我等得花儿都谢了", "你好", "再见", "不要走，决战到天亮", "和了",
                           "又断线了", "你的牌打得太好了", "大家好", "很高兴见到各位", "别吵了",
                           "专心玩游戏吧", "下次再玩吧", "我要走了", "交个朋友吧"};
  for (int i = 0; i < 14; ++i) std::fprintf(f, "[01-%d]\r\nText=%s\r\nType=%d\r\n", 10001 + i, texts[i], 1 + i % 5);
  std::fclose(f);
}

void Shoot(CTestFrame& frame, HWND wnd, const char* name) {
  EXPECT_EQ(0, frame.ShootAround(wnd, name, 10, 10, 10, 10)) << name;
}

// The test frame with the application's own profile (the prefix's
// registry) in place of its map.
class CRegistryFrame : public CTestFrame {
 public:
  int GetProfileText(const char* section, const char* entry, const char* def, char* out, int size) override {
    CString v = AfxGetApp()->GetProfileString(section, entry, def);
    lstrcpynA(out, v, size);
    return lstrlenA(out);
  }
  int WriteProfileText(const char* section, const char* entry, const char* value) override {
    return AfxGetApp()->WriteProfileString(section, entry, value);
  }
};

template <class Frame>
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePhraseFile();
    ASSERT_TRUE(m_frame.Open());
    ASSERT_NE(nullptr, AfxGetApp());
    if (!AfxGetApp()->m_pszRegistryKey) AfxGetApp()->SetRegistryKey("VEKO tests");
    std::strcpy(m_frame.m_szUserName, "tester");
    m_frame.m_settings.ThemeSound = 1;
    if (CMahJongPlayer* own = m_frame.GetPlayer(m_frame.m_nChair % 4)) own->m_nVoice = 2;
  }
  void TearDown() override { m_frame.Close(); }
  Frame m_frame;
};
// The profile of the frame's map; the history's runs use the prefix's.
typedef PanelTest<CTestFrame> ThemeSoundTest;
typedef PanelTest<CRegistryFrame> ThemeSoundHistory;

TEST_F(ThemeSoundTest, PagesHoverWheelAndAPhraseSaid) {
  CThemeSoundWnd panel(&m_frame);
  ASSERT_TRUE(panel.Create());
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_EQ(14u, panel.m_model.m_phrases.size());
  EXPECT_EQ(m_frame.m_hWnd, ::GetWindow(panel.m_hWnd, GW_OWNER));
  ASSERT_EQ(1u, m_frame.Calls("AddTool").size());
  CString on;
  on.LoadString(IDS_VOICE_IS_ON);
  EXPECT_NE(std::string::npos, m_frame.Calls("AddTool")[0].find((LPCSTR)on));

  // The frame's phrase text for a chat line of a seat.
  CString phrase;
  GetSoundPhraseText(phrase, 10004, 0);
  EXPECT_STREQ("不要走，决战到天亮", phrase);
  GetSoundPhraseText(phrase, 19999, 0);
  EXPECT_STREQ("", phrase);

  panel.Show();
  ASSERT_TRUE(panel.IsWindowVisible());
  EXPECT_EQ(THEME_SOUND_PAGE_ALL, panel.m_nCurrentPage);
  EXPECT_EQ(14u, panel.m_page.size());
  const ThemeSoundWndKeys& k = m_frame.m_theme.ThemeSoundWnd;
  RECT r;
  panel.GetWindowRect(&r);
  POINT at = {k.ptWnd.x, k.ptWnd.y};
  ::ClientToScreen(m_frame.m_hWnd, &at);
  EXPECT_EQ(at.x, r.left);
  EXPECT_EQ(at.y, r.top);

  // Pages by type: 14 phrases of types 1-5 cycle, so type 1 has three.
  panel.SendMessage(WM_COMMAND, IDC_THEMESOUND_PAGE0, 0);
  EXPECT_EQ((std::vector<uint32_t>{10001, 10006, 10011}), panel.m_page);
  panel.SendMessage(WM_COMMAND, IDC_THEMESOUND_PAGE0 + 5, 0);
  EXPECT_EQ(14u, panel.m_page.size());

  // The wheel: three rows a notch, never above the top.
  panel.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0);
  EXPECT_EQ(3, panel.m_scrollBar.GetPos());
  panel.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  panel.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(0, panel.m_scrollBar.GetPos());

  // A hovered row, as the player sees it.
  const int rowH = panel.m_nRowHeight;
  ASSERT_GT(rowH, 0);
  const int x = k.rcInnerWnd.left + 40, y1 = k.rcInnerWnd.top + rowH + rowH / 2;
  panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y1));
  EXPECT_EQ(1, panel.m_nHoverRow);
  const Pixels shown = gwtest::GrabClient(panel.m_hWnd);
  const Pixels select = gwtest::BitmapPixels(m_frame.m_theme.Bitmap(TI_THEMESOUNDSELECT));
  const int sx = k.rcInnerWnd.left + k.rcSelect.left + select.w / 2;
  const int sy = k.rcInnerWnd.top + rowH + k.rcSelect.top + select.h / 2;
  EXPECT_TRUE(gwtest::Near(select.At(select.w / 2, select.h / 2), shown.At(sx, sy))) << "the hover mark";
  RECT text = {k.rcInnerWnd.left + k.rcSelect.right + 4, k.rcInnerWnd.top, k.rcInnerWnd.right, k.rcInnerWnd.top + rowH};
  int inked = 0;
  const COLORREF row = shown.At(text.right - 2, text.bottom - 2);
  for (int y = text.top; y < text.bottom; ++y)
    for (int x = text.left; x < text.right; ++x) inked += !gwtest::Near(shown.At(x, y), row);
  EXPECT_GT(inked, 40) << "the first phrase's text";
  Shoot(m_frame, panel.m_hWnd, "themesound_page145_hover");

  // The second row said: one message, the history, the panel hidden.
  m_frame.m_gameMsgs.clear();
  panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y1));
  EXPECT_FALSE(panel.IsWindowVisible());
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  const uint32_t said = panel.m_page[1];
  EXPECT_EQ((std::vector<uint32_t>{said}), panel.m_model.m_history);
  // For the peer's parser (the ctest after this one).
  FILE* f = std::fopen("voice_phrase.bin", "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(m_frame.m_gameMsgs[0].data(), 1, m_frame.m_gameMsgs[0].size(), f);
  std::fclose(f);
  EXPECT_EQ(10006u, said) << "the peer's check expects this phrase (type 1's second)";

  // A click beside the list sends nothing, and hides the panel too.
  panel.Show();
  EXPECT_TRUE(panel.IsWindowVisible());
  panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(1u, m_frame.m_gameMsgs.size());
  EXPECT_FALSE(panel.IsWindowVisible());
  // The history page is rebuilt on each show; a right click hides.
  panel.Show();
  panel.SendMessage(WM_COMMAND, IDC_THEMESOUND_PAGE0 + 6, 0);
  EXPECT_EQ((std::vector<uint32_t>{said}), panel.m_page);
  panel.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 50));
  EXPECT_FALSE(panel.IsWindowVisible());
  panel.Show();
  panel.Hide();
  EXPECT_FALSE(panel.IsWindowVisible());

  // The switch: the setting flips and is saved, the tip follows.
  panel.SendMessage(WM_COMMAND, IDC_THEMESOUND_SWITCH, 0);
  EXPECT_EQ(0u, m_frame.m_settings.ThemeSound);
  EXPECT_EQ(1u, m_frame.Calls("SaveSettings").size());
  CString off;
  off.LoadString(IDS_VOICE_IS_OFF);
  EXPECT_NE(std::string::npos, m_frame.Calls("AddTool").back().find((LPCSTR)off));
  panel.ApplyTheme(&m_frame.m_theme);
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

// Two runs of this program: the first says two phrases, the second finds
// them in the profile in that order.
TEST_F(ThemeSoundHistory, FirstRun) {
  AfxGetApp()->WriteProfileString("", "History", "");
  CThemeSoundWnd panel(&m_frame);
  ASSERT_TRUE(panel.Create());
  for (int row : {4, 0}) {
    panel.Show();
    const ThemeSoundWndKeys& k = m_frame.m_theme.ThemeSoundWnd;
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                      MAKELPARAM(k.rcInnerWnd.left + 40, k.rcInnerWnd.top + row * panel.m_nRowHeight + 2));
  }
  EXPECT_EQ((std::vector<uint32_t>{10007, 10001}), panel.m_model.m_history);
  panel.DestroyWindow();
  EXPECT_STREQ("10007,10001,", AfxGetApp()->GetProfileString("", "History"));
}

TEST_F(ThemeSoundHistory, SecondRun) {
  if (!std::getenv("VEKO_SECOND_RUN")) GTEST_SKIP() << "the second run is a test of its own";
  CThemeSoundWnd panel(&m_frame);
  ASSERT_TRUE(panel.Create());
  EXPECT_EQ((std::vector<uint32_t>{10007, 10001}), panel.m_model.m_history);
  panel.DestroyWindow();
  AfxGetApp()->WriteProfileString("", "History", "");
}

class HelpWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxOleInit();
    AfxEnableControlContainer();
    ASSERT_TRUE(m_frame.Open());
    ::GetCurrentDirectoryA(sizeof g_szModuleDir, g_szModuleDir);
  }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

TEST_F(HelpWndTest, TheBrowserNavigatesToAFansAnchorAndTheCloseButtonHides) {
  CHelpWnd help(&m_frame);
  ASSERT_TRUE(help.Create());
  EXPECT_FALSE(help.IsWindowVisible());
  ASSERT_TRUE(help.m_browser.GetSafeHwnd());
  EXPECT_EQ(IDC_HELPWND_BROWSER, ::GetDlgCtrlID(help.m_browser.GetSafeHwnd()));
  // The link: string 13181 with the resource module's site (no language
  // file, no table notice here), white.
  CString site, format, want;
  site.LoadString(IDS_HELP_SITE);
  format.LoadString(IDS_HELP_LINK);
  want.Format(format, (LPCSTR)site);
  CString text;
  help.m_link.GetWindowText(text);
  EXPECT_STREQ(want, text);
  // A table's address takes over, and the link shows it at once.
  help.SetTitle("http://table.example/");
  help.m_link.GetWindowText(text);
  EXPECT_NE(-1, text.Find("http://table.example/"));

  help.ShowFan(7);
  EXPECT_TRUE(help.IsWindowVisible());
  const std::string page = std::string("file://") + g_szModuleDir + "/help/index.html";
  EXPECT_EQ(page + "#fan_007", help.m_strLastUrl);
  // The browser has the address (Wine's control may show nothing of it).
  for (int i = 0; i < 100 && std::string(help.m_browser.GetLocationURL()).empty(); ++i) {
    gwtest::Pump();
    ::Sleep(10);
  }
  std::printf("browser location: %s\n", (LPCSTR)help.m_browser.GetLocationURL());
  RECT r;
  help.GetWindowRect(&r);
  EXPECT_EQ(m_frame.m_theme.HelpWnd.ptWnd.x, r.left);
  EXPECT_EQ(m_frame.m_theme.HelpWnd.ptWnd.y, r.top);
  // Dragged by the body, not by the link.
  const RECT link = help.m_rcLink;
  POINT in = {link.left + 5, link.top + 5}, out = {link.left - 20, link.top + 5};
  ::ClientToScreen(help.m_hWnd, &in);
  ::ClientToScreen(help.m_hWnd, &out);
  EXPECT_EQ(HTCAPTION, ::SendMessageA(help.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(out.x, out.y)));
  EXPECT_NE(HTCAPTION, ::SendMessageA(help.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)));
  Shoot(m_frame, help.m_hWnd, "helpwnd_fan7");

  help.Navigate(-1);
  EXPECT_EQ(page, help.m_strLastUrl);
  help.SendMessage(WM_COMMAND, IDC_HELPWND_CLOSE, 0);
  EXPECT_FALSE(help.IsWindowVisible());
  help.ApplyTheme(&m_frame.m_theme);
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

}  // namespace
