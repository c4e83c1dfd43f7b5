// Screenshots of the table's dialogs as a player sees them over the
// generated default theme, at the depth of the screen the test runs on,
// into build/win32/screens/bpp<depth>/: the exit question counting down,
// the config dialog (also with its scheme list dropped open), the call
// set-up panel beside the table, the charge dialog in both forms, the
// exchange dialog (with the platform's notice and a link) and the exchange
// notice. The exact checks: no magenta reaches the table, and every text
// fits its control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/MsgBody.h"
#include "client/GameProtocol.h"
#include "gamewnd/dialogs/DlgCallSetup.h"
#include "gamewnd/dialogs/DlgCharge.h"
#include "gamewnd/dialogs/DlgConfig.h"
#include "gamewnd/dialogs/DlgExchange.h"
#include "gamewnd/dialogs/DlgExit.h"
#include "gamewnd/dialogs/ExchangeWnd.h"
#include "gamewnd/dialogs/tests/DialogDriver.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Pixels;

using gwtest::Crop;

// Every static, check box and radio button of the dialog shows its whole
// text inside its rectangle (wrapped as it draws it).
void ExpectTextsFit(HWND dlg) {
  for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = {0};
    ::GetClassNameA(c, cls, sizeof cls);
    const LONG style = ::GetWindowLongA(c, GWL_STYLE);
    const LONG kind = style & BS_TYPEMASK;
    const bool isStatic = lstrcmpiA(cls, "Static") == 0;
    const bool isBox = lstrcmpiA(cls, "Button") == 0 && (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON ||
                                                          kind == BS_CHECKBOX || kind == BS_RADIOBUTTON);
    if (!isStatic && !isBox) continue;
    const std::string text = gdtest::Text(c);
    if (text.empty()) continue;
    RECT client;
    ::GetClientRect(c, &client);
    const int box = isBox ? 18 : 0;  // the check mark and its gap
    HDC dc = ::GetDC(c);
    HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(c, WM_GETFONT, 0, 0));
    RECT need = {0, 0, client.right - box, 0};
    ::DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(c, dc);
    EXPECT_LE(need.right, client.right - box) << text;
    EXPECT_LE(need.bottom, client.bottom) << text;
  }
}

// Lays a window's own pixels over the table at its place, shaped by its
// region: the dialogs a modal run makes are owned by the frame's last
// active pop-up rather than by the frame, and the drop-down list by no one.
void Lay(Pixels* table, HWND wnd) {
  ::UpdateWindow(wnd);
  const Pixels p = gwtest::GrabClient(wnd);
  POINT at = {0, 0};
  ::ClientToScreen(wnd, &at);
  RECT w;
  ::GetWindowRect(wnd, &w);
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  const bool shaped = ::GetWindowRgn(wnd, rgn) != ERROR;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int tx = at.x + x, ty = at.y + y;
      if (tx < 0 || ty < 0 || tx >= table->w || ty >= table->h) continue;
      if (shaped && !::PtInRegion(rgn, tx - w.left, ty - w.top)) continue;
      table->At(tx, ty) = p.At(x, y);
    }
  ::DeleteObject(rgn);
}

// The table round a window, with it (and the extra window) laid on top,
// written as a screenshot; no magenta may reach it.
void ShootWindow(CTestFrame& frame, HWND wnd, const char* name, HWND extra = NULL) {
  RECT r;
  ::GetWindowRect(wnd, &r);
  Pixels table = frame.Compose(false);
  Lay(&table, wnd);
  if (extra) {
    RECT l;
    ::GetWindowRect(extra, &l);
    ::UnionRect(&r, &r, &l);
    Lay(&table, extra);
  }
  EXPECT_EQ(0, gwtest::CountMagenta(table)) << name;
  RECT area = {r.left - 12, r.top - 12, r.right + 12, r.bottom + 12};
  EXPECT_TRUE(gwtest::WriteScreen(name, Crop(table, area)));
}

class DialogScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gdtest::UseShippedSkins(); }
  void SetUp() override {
    ASSERT_TRUE(m_frame.Open());
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

bool Up(CWnd& dlg) { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); }

TEST_F(DialogScreens, ExitAndConfig) {
  CDlgExit exit(10, &m_frame);
  gdtest::RunSteps([&] { return exit.DoModal(); }, {[&] {
                     if (!Up(exit)) return false;
                     ::KillTimer(exit.m_hWnd, 1);
                     for (int i = 0; i < 3; ++i) exit.SendMessage(WM_TIMER, 1);
                     ExpectTextsFit(exit.m_hWnd);
                     ShootWindow(m_frame, exit.m_hWnd, "gamedlg-exit");
                     gdtest::Click(exit.m_hWnd, IDCANCEL);
                     return true;
                   }});

  ::CreateDirectoryA(".\\Sound", NULL);
  const char* const names[] = {"普通话男声", "普通话女声", "粤语", "四川话", "东北话"};
  const int numbers[] = {0, 1, 3, 7, 12};
  for (int i = 0; i < 5; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, ".\\Sound\\Sound%02d.ini", numbers[i]);
    ::WritePrivateProfileStringA("config", "name", names[i], path);
    ::WritePrivateProfileStringA(NULL, NULL, NULL, path);
  }
  SETTINGS_RECORD record = {};
  record.Language = 3;
  record.ListenMode = 1;
  record.ShowItemTip = 1;
  record.ShowFlash = 1;
  CDlgConfig config(&record, &m_frame);
  gdtest::RunSteps([&] { return config.DoModal(); },
                   {[&] {
                      if (!Up(config)) return false;
                      ExpectTextsFit(config.m_hWnd);
                      ShootWindow(m_frame, config.m_hWnd, "gamedlg-config");
                      config.SchemeList().ToggleDropDown(FALSE);
                      return true;
                    },
                    [&] {
                      HWND list = config.SchemeList().GetComboLB()->m_hWnd;
                      if (!config.SchemeList().IsDropped() || !::IsWindowVisible(list)) return false;
                      ::UpdateWindow(list);
                      ShootWindow(m_frame, config.m_hWnd, "gamedlg-config-list", list);
                      config.SchemeList().ToggleDropDown(TRUE);
                      gdtest::Click(config.m_hWnd, IDCANCEL);
                      return true;
                    }});
}

TEST_F(DialogScreens, CallSetupBesideTheTable) {
  CDlgCallSetup panel(&m_frame, &m_frame);
  ASSERT_TRUE(panel.Create());
  m_frame.m_table.nTableOption = 1;
  panel.ShowAt(1);
  panel.CheckDlgButton(IDC_CALL_KONG, BST_CHECKED);
  gwtest::Pump();
  ExpectTextsFit(panel.m_hWnd);
  ShootWindow(m_frame, panel.m_hWnd, "gamedlg-callsetup");
  panel.DestroyWindow();
}

CQMMessage ChargeOffer(uint16_t mode) {
  CMsgWriter w(PM_CHARGE_OFFER);
  w.U32(5000).U32(2000).U16(3).U16(5).U16(1).U16(mode);
  return w.Detach();
}

TEST_F(DialogScreens, ChargeInBothForms) {
  m_frame.m_table.nChargeNumber = 800;
  for (uint16_t mode : {0, 1}) {
    const CQMMessage offer = ChargeOffer(mode);
    CDlgCharge dlg(&m_frame);
    gdtest::RunSteps([&] { return dlg.DoModalWithOffer(&offer); }, {[&] {
                       if (!Up(dlg)) return false;
                       if (!mode) ExpectTextsFit(dlg.m_hWnd);
                       ShootWindow(m_frame, dlg.m_hWnd, mode ? "gamedlg-charge-mode" : "gamedlg-charge");
                       gdtest::Click(dlg.m_hWnd, IDCANCEL);
                       return true;
                     }});
  }
}

TEST_F(DialogScreens, ExchangeAndItsNotice) {
  m_frame.m_aPlayerInfo[3].nBalance2 = 5000;
  CExchangeWnd notice(&m_frame);
  ASSERT_TRUE(notice.Create());
  notice.Show();
  gwtest::Pump();
  ShootWindow(m_frame, notice.m_hWnd, "gamedlg-exchangewnd");

  const char* const notices[] = {"", "金币兑换游戏币，详情请看 www.example.com 的说明。"};
  const char* const shots[] = {"gamedlg-exchange", "gamedlg-exchange-notice"};
  for (int i = 0; i < 2; ++i) {
    m_frame.m_strNotice = notices[i];
    CMsgWriter w(PM_EXCHANGE_OFFER);
    w.I32(100).I32(1000);
    const CQMMessage offer = w.Detach();
    CDlgExchange dlg(&m_frame);
    gdtest::RunSteps([&] { return i ? dlg.DoModalForOffer(&offer) : dlg.DoModalWithRate(1000); },
                     {[&] {
                        if (!Up(dlg)) return false;
                        gdtest::SetItemText(dlg.m_hWnd, IDC_EXCHANGE_AMOUNT, "1230");
                        dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                        ExpectTextsFit(dlg.m_hWnd);
                        ShootWindow(m_frame, dlg.m_hWnd, shots[i]);
                        ::SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                        return true;
                      }});
  }
  notice.DestroyWindow();
}

}  // namespace
