// The table window as VEKO.exe makes it, over the runnable tree of
// build/win32/dist (its resource module, theme, chat control and dialog
// skins): the children per mode, the shape and the caption, the close
// rules without a connection, the destroy path, and screenshots of the
// empty table in both sizes.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "framework/afxdisp.h"
#include "gamewnd/HelpWnd.h"
#include "gamewnd/ThemeSoundWnd.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "base/MsgBody.h"
#include "gamewnd/dialogs/DlgCallSetup.h"
#include "gamewnd/dialogs/ExchangeWnd.h"
#include "gamewnd/tests/TestFrame.h"
#include "platform/services/ThemePaths.h"
#include "platform/ui/QMMessageBox.h"
#include "res/resource.h"

#include "app/tests/FrameWineSupport.h"

using namespace frametest;

namespace {
// A chat control that never lets the window close.
class CHoldingFrame : public CMainFrame {
 public:
  bool ChatLetsGo() override {
    ++asked;
    return false;
  }
  int asked = 0;
};

}  // namespace

TEST(TableWindow, ChildrenPerMode) {
  struct Want {
    int index;
    bool visible, enabledPlay, enabledLookOn;
  } wants[] = {
      {BTN_READY, false, true, true},      {BTN_PASS, false, false, false},      {BTN_WIN, false, false, false},
      {BTN_SNAPSHOT, true, true, true},    {BTN_HELP, true, true, true},         {BTN_MINIMIZE, true, true, true},
      {BTN_CLOSE, true, true, true},       {BTN_ANIMATE, true, true, true},      {BTN_WATCHABLE, true, true, false},
      {BTN_SOUND, true, true, true},       {BTN_KONG, false, false, false},      {BTN_EXCHANGE, true, true, false},
      {BTN_EXTRA_TIME, true, false, false}, {BTN_VOICE, true, true, false},      {BTN_AUTOPLAY, true, false, false},
      {BTN_SCORE, true, true, true},       {BTN_CONFIG, true, true, true},       {BTN_FAN_HELPER, false, true, false},
      {BTN_WEB3, false, true, true},
  };
  for (int lookOn = 0; lookOn < 2; ++lookOn) {
    SCOPED_TRACE(lookOn ? "watching" : "playing");
    theApp.m_bLookOn = lookOn;
    CMainFrame* frame = OpenFrame(1024, 768);
    ASSERT_TRUE(frame);
    char title[64] = {0};
    ::GetWindowTextA(frame->m_hWnd, title, sizeof title);
    CString want;
    want.LoadString(IDS_MAIN_TITLE);
    EXPECT_STREQ(static_cast<const char*>(want), title);
    // borderless popup, shaped by the background
    EXPECT_EQ(DWORD(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX), frame->GetStyle() & 0xFFFF0000 & ~WS_VISIBLE & ~WS_CLIPSIBLINGS);
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(ERROR, ::GetWindowRgn(frame->m_hWnd, rgn));
    EXPECT_FALSE(::PtInRegion(rgn, 0, 0)) << "the corner is cut away";
    EXPECT_TRUE(::PtInRegion(rgn, 512, 384));
    ::DeleteObject(rgn);
    for (const Want& w : wants) {
      CSkinButton& b = frame->Button(w.index);
      ASSERT_TRUE(::IsWindow(b.m_hWnd)) << w.index;
      EXPECT_EQ(FRAME_BUTTON_FIRST_ID + w.index, ::GetDlgCtrlID(b.m_hWnd));
      EXPECT_EQ(w.visible, ::IsWindowVisible(b.m_hWnd) != 0) << "button " << w.index;
      EXPECT_EQ(lookOn ? w.enabledLookOn : w.enabledPlay, ::IsWindowEnabled(b.m_hWnd) != 0) << "button " << w.index;
    }
    // the chat control at its theme place
    HWND chat = ::GetDlgItem(frame->m_hWnd, FRAME_CHAT_ID);
    ASSERT_TRUE(chat);
    RECT r;
    ::GetWindowRect(chat, &r);
    ::MapWindowPoints(NULL, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    const RECT* want2 = AsRect(theApp.m_Theme.MainWnd.rcChatDlg);
    EXPECT_EQ(want2->left, r.left);
    EXPECT_EQ(want2->bottom, r.bottom);
    // the balloons and the table's pop-ups exist, hidden, owned by the frame
    for (CBalloonTip* tip : frame->m_apSeatTip) ASSERT_TRUE(tip && ::IsWindow(tip->m_hWnd));
    ASSERT_TRUE(frame->m_pGeneralTip && ::IsWindow(frame->m_pGeneralTip->m_hWnd));
    EXPECT_EQ(60, frame->m_apSeatTip[0]->GetOpacity());
    EXPECT_EQ(80, frame->m_pGeneralTip->GetOpacity());
    EXPECT_EQ(8000, frame->m_apSeatTip[3]->GetShowTime());
    for (CWnd* w : {static_cast<CWnd*>(frame->m_pThemeSoundWnd), static_cast<CWnd*>(frame->m_pHelpWnd),
                    static_cast<CWnd*>(frame->m_pCallSetup), static_cast<CWnd*>(frame->m_pExchangeWnd)}) {
      ASSERT_TRUE(w && ::IsWindow(w->m_hWnd));
      EXPECT_FALSE(::IsWindowVisible(w->m_hWnd));
    }
    // the about item at the end of the system menu
    HMENU menu = ::GetSystemMenu(frame->m_hWnd, FALSE);
    const int items = ::GetMenuItemCount(menu);
    ASSERT_GE(items, 2);
    EXPECT_EQ(16u, ::GetMenuItemID(menu, items - 1));
    EXPECT_EQ(UINT(MF_SEPARATOR), ::GetMenuState(menu, items - 2, MF_BYPOSITION) & MF_SEPARATOR);
    // the web addresses: the shop and its "getcf.html", the third empty
    EXPECT_NE(nullptr, std::strstr(frame->m_aszWebAddress[1], "getcf.html"));
    EXPECT_EQ(0, frame->m_aszWebAddress[2][0]);
    CloseFrame(frame);
  }
  theApp.m_bLookOn = 0;
}

TEST(TableWindow, CaptionDragsAndSystemMenuCorner) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  const ThemeRect& cap = theApp.m_Theme.MainWnd.rcCaption;
  auto hit = [&](int x, int y) {
    POINT p = {x, y};
    ::ClientToScreen(frame->m_hWnd, &p);
    return ::SendMessageA(frame->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  };
  EXPECT_EQ(HTSYSMENU, hit(5, cap.bottom - 1));
  EXPECT_EQ(HTCAPTION, hit(300, cap.bottom - 1));
  EXPECT_EQ(HTCLIENT, hit(300, cap.bottom + 40));
  CloseFrame(frame);
}

TEST(TableWindow, ClosesOnlyWhenTheServerAllowsIt) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  HWND wnd = frame->m_hWnd;
  theApp.m_GameSocket.m_bCloseAllowed = 0;
  ::SendMessageA(wnd, WM_CLOSE, 0, 0);
  gwtest::Pump();
  EXPECT_TRUE(::IsWindow(wnd)) << "closed while the server forbids it";
  // Allowed and without a connection: closed at once, without a question
  // or a log-off, through the deferred close.
  theApp.m_GameSocket.m_bCloseAllowed = 1;
  ::SendMessageA(wnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(wnd)) << "the close is deferred";
  PumpFor(300);
  EXPECT_FALSE(::IsWindow(wnd));
  theApp.m_pMainWnd = NULL;
  // the socket no longer reaches the frame
  EXPECT_EQ(nullptr, theApp.m_GameSocket.GetOwner());
}

TEST(TableWindow, KeepAliveTimerAndPauseTimer) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  // Timer 2 counts seconds while nothing arrives.
  for (int i = 0; i < 5; ++i) ::SendMessageA(frame->m_hWnd, WM_TIMER, FRAME_TIMER_SECOND, 0);
  EXPECT_EQ(5u, frame->m_keepAlive.m_nSilent);
  // A pause suspends reading; timer 1 resumes it.
  theApp.m_GameSocket.ResumeNotify();
  frame->PauseNetwork(5000);
  EXPECT_FALSE(theApp.m_GameSocket.IsNotifyOn());
  ::SendMessageA(frame->m_hWnd, WM_TIMER, FRAME_TIMER_RESUME, 0);
  EXPECT_TRUE(theApp.m_GameSocket.IsNotifyOn());
  frame->PauseNetwork(0);
  EXPECT_TRUE(theApp.m_GameSocket.IsNotifyOn());
  // Timer 3 redraws the table on its 1st, 3rd and 5th expiry, then stops.
  frame->m_snapshotRedraws.Start();
  for (int i = 0; i < 5; ++i) ::SendMessageA(frame->m_hWnd, WM_TIMER, FRAME_TIMER_SNAPSHOT, 0);
  EXPECT_EQ(5u, frame->m_snapshotRedraws.m_nCount);
  CloseFrame(frame);
}

TEST(TableWindow, EmptyTableScreenshots) {
  struct Size {
    int w, h;
    const char* name;
  } sizes[] = {{1024, 768, "app_table_1024"}, {800, 600, "app_table_800"}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.name);
    CMainFrame* frame = OpenFrame(s.w, s.h);
    ASSERT_TRUE(frame);
    PumpFor(800);
    ::RedrawWindow(frame->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(200);
    const gwtest::Pixels shot = gwtest::GrabClient(frame->m_hWnd);
    ASSERT_EQ(s.w, shot.w);
    EXPECT_TRUE(gwtest::WriteScreen(s.name, shot));
    // The table left of the chat shows the theme's background picture.
    const gwtest::Pixels back = gwtest::BitmapPixels(theApp.m_Theme.Bitmap(TI_MAINBACK));
    const RECT* chat = AsRect(theApp.m_Theme.MainWnd.rcChatDlg);
    int same = 0, all = 0;
    for (int y = s.h / 4; y < s.h * 3 / 4; y += 7)
      for (int x = 40; x < chat->left - 40; x += 7) {
        ++all;
        same += gwtest::Near(shot.At(x, y), back.At(x, y));
      }
    EXPECT_GT(same * 10, all * 8) << same << " of " << all;
    // The chat control covers its place (not the background's pixels).
    int chatSame = 0, chatAll = 0;
    for (int y = chat->top + 20; y < chat->bottom - 20; y += 9)
      for (int x = chat->left + 10; x < chat->right - 10; x += 9) {
        ++chatAll;
        chatSame += gwtest::Near(shot.At(x, y), back.At(x, y));
      }
    EXPECT_LT(chatSame * 2, chatAll);
    CloseFrame(frame);
  }
}

TEST(TableWindow, FitsItselfToTheScreenOnActivation) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  auto buttonRect = [&](int i) {
    RECT r;
    ::GetWindowRect(frame->Button(i).m_hWnd, &r);
    ::MapWindowPoints(NULL, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  auto windowSize = [&] {
    RECT r;
    ::GetWindowRect(frame->m_hWnd, &r);
    return std::make_pair(int(r.right - r.left), int(r.bottom - r.top));
  };
  // The work area shrank: resized, same skin.
  g_screenH = 740;
  ::SendMessageA(frame->m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(std::make_pair(1024, 740), windowSize());
  EXPECT_EQ(740, frame->m_nHeight);
  // The screen became 800 wide: the medium theme, every button laid out anew.
  g_screenW = 800;
  g_screenH = 600;
  ::SendMessageA(frame->m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(std::make_pair(800, 600), windowSize());
  for (int i = 0; i < FRAME_BUTTONS; ++i) {
    const RECT want = *AsRect(theApp.m_Theme.MainWnd.rcMainButton[i]);
    const RECT got = buttonRect(i);
    EXPECT_EQ(want.left, got.left) << i;
    EXPECT_EQ(want.top, got.top) << i;
  }
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(frame->m_hWnd, rgn));
  RECT box;
  ::GetRgnBox(rgn, &box);
  EXPECT_LE(box.right, 800);
  EXPECT_LE(box.bottom, 600);
  ::DeleteObject(rgn);
  CloseFrame(frame);
  // back to the large theme for the other tests
  theApp.m_Theme.Resize(1024, 768);
}

TEST(TableWindow, SnapshotMakesItsFoldersAndNamesByTheMillisecond) {
  const std::string folder = g_start + "\\shots\\deep\\er";
  theApp.WriteProfileString("Settings", "SnapshotPath", folder.c_str());
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  PumpFor(300);
  char first[260], second[260];
  ASSERT_TRUE(theApp.SaveSnapshot(first, 80));
  ::Sleep(5);
  ASSERT_TRUE(theApp.SaveSnapshot(second, 80));
  EXPECT_STRNE(first, second);
  EXPECT_EQ(0, std::strncmp(first, folder.c_str(), folder.size())) << first;
  EXPECT_NE(nullptr, std::strstr(first, ".jpg"));
  for (const char* name : {first, second}) {
    FILE* f = std::fopen(name, "rb");
    ASSERT_TRUE(f) << name;
    unsigned char head[2] = {0, 0};
    EXPECT_EQ(2u, std::fread(head, 1, 2, f));
    std::fclose(f);
    EXPECT_EQ(0xFF, head[0]);
    EXPECT_EQ(0xD8, head[1]);
  }
  // the clipboard holds the window's picture
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
  CloseFrame(frame);
  // without a main window there is nothing to take
  char none[260] = "x";
  EXPECT_FALSE(theApp.SaveSnapshot(none, 80));
  theApp.WriteProfileString("Settings", "SnapshotPath", NULL);
}

TEST(TableWindow, DeferredCloseGivesUpOnAChatControlThatNeverLetsGo) {
  CHoldingFrame* frame = new CHoldingFrame;
  ASSERT_TRUE(OpenFrame(1024, 768, frame));
  HWND wnd = frame->m_hWnd;
  theApp.m_GameSocket.m_bCloseAllowed = 1;
  ::SendMessageA(wnd, WM_CLOSE, 0, 0);
  PumpFor(450);
  ASSERT_TRUE(::IsWindow(wnd)) << "closed while the chat control holds on";
  // asked again on its 100-ms timer, not on every pass of the loop
  EXPECT_GE(frame->asked, 2);
  EXPECT_LE(frame->asked, 8);
  // five seconds later (the clock moved back instead of waiting)
  frame->m_deferredClose.nStart -= DEFERRED_CLOSE::GIVE_UP_MS;
  PumpFor(300);
  EXPECT_FALSE(::IsWindow(wnd));
  theApp.m_pMainWnd = NULL;
}

// The session can end while a message handler's box is up: the close comes
// through the box's nested loop, and the handler goes on using the frame
// once the box returns. The close ends the box (its default answer) and the
// window goes only after the box's loop has returned.
TEST(TableWindow, CloseDuringABoxEndsTheBoxAndWaitsForIt) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  HWND wnd = frame->m_hWnd;
  theApp.m_GameSocket.m_bCloseAllowed = 1;
  ::PostMessageA(wnd, WM_CLOSE, 0, 0);
  // The count-down only ends the box if the close did not.
  const int answer = QMMessageBoxText("Resume?", MB_OKCANCEL | MB_DEFBUTTON2, 5);
  EXPECT_EQ(IDCANCEL, answer);
  EXPECT_TRUE(::IsWindow(wnd)) << "the frame went while the box was up";
  EXPECT_EQ(frame, theApp.m_pMainWnd);
  PumpFor(300);
  EXPECT_FALSE(::IsWindow(wnd)) << "the close did not come after the box";
  theApp.m_pMainWnd = NULL;
}

TEST(TableWindow, PropWindowsShowFromThePropMessagesAndCancel) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(nullptr, frame->GetPropConfirmWnd()) << "made for the table, not before";
  auto find = [&](const char* title) {
    HWND w = ::FindWindowExA(NULL, NULL, NULL, title);
    while (w && ::GetWindow(w, GW_OWNER) != frame->m_hWnd) w = ::FindWindowExA(NULL, w, NULL, title);
    return w;
  };
  ASSERT_TRUE(frame->CreatePropWindows());
  for (const char* title : {"ItemFindInfo", "ItemDlgYesno", "ItemDlgMopai"}) {
    HWND w = find(title);
    ASSERT_NE(HWND(NULL), w) << title;
    EXPECT_FALSE(::IsWindowVisible(w)) << title << " is made hidden";
  }
  frame->ShowPropConfirm(15, 2);
  CItemDlgYesno* yes = frame->GetPropConfirmWnd();
  ASSERT_NE(nullptr, yes);
  EXPECT_TRUE(yes->IsWindowVisible());
  EXPECT_EQ(2, yes->Model().TileCount());
  frame->ShowPropDrawChoice(20, 11005, 7, 9);
  EXPECT_TRUE(::IsWindowVisible(find("ItemDlgMopai")));
  CMsgWriter info(GM_PROP_FIND_INFO, 1);
  info.U32(0x231).U32(1).U32(2).U32(3).U32(4).U32(5);
  frame->ShowPropFindInfo(info.Detach());
  EXPECT_TRUE(::IsWindowVisible(find("ItemFindInfo")));
  // The win button, auto-play, the turn's end or a claim: both windows cancelled.
  frame->CancelPropWindows();
  EXPECT_FALSE(yes->IsWindowVisible());
  EXPECT_FALSE(::IsWindowVisible(find("ItemDlgMopai")));
  EXPECT_TRUE(::IsWindowVisible(find("ItemFindInfo"))) << "the information window is not a use";
  CloseFrame(frame);
  EXPECT_EQ(HWND(NULL), find("ItemDlgYesno"));
}

namespace {
// How much of a button's own painting shows one cell of its strip: the
// best cell's share of the strip's pixels that are not the key colour.
int ShowsStripPercent(HWND button, HBITMAP strip, int cells) {
  ::RedrawWindow(button, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  const gwtest::Pixels shot = gwtest::GrabClient(button);
  const gwtest::Pixels sheet = gwtest::BitmapPixels(strip);
  if (!shot.w || !sheet.w) return 0;
  const int cw = sheet.w / cells;
  int best = 0;
  for (int c = 0; c < cells; ++c) {
    int same = 0, all = 0;
    for (int y = 0; y < sheet.h && y < shot.h; ++y)
      for (int x = 0; x < cw && x < shot.w; ++x) {
        const COLORREF s = sheet.At(c * cw + x, y);
        if (s == RGB(255, 0, 255)) continue;
        ++all;
        same += gwtest::Near(shot.At(x, y), s);
      }
    if (all && same * 100 / all > best) best = same * 100 / all;
  }
  return best;
}
}  // namespace

// A size-class change reloads every theme picture: the prop windows must
// paint their buttons from the new strips (the old ones are gone), and the
// two that take a choice move with the table.
TEST(TableWindow, PropWindowsTakeTheNewThemeAtASizeClassChange) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_NE(nullptr, frame);
  ASSERT_TRUE(frame->CreatePropWindows());
  frame->ShowPropConfirm(15, 2);
  frame->ShowPropDrawChoice(20, 11005, 7, 9);
  CMsgWriter info(GM_PROP_FIND_INFO, 1);
  info.U32(0x231).U32(1).U32(2).U32(3).U32(4).U32(5);
  frame->ShowPropFindInfo(info.Detach());
  struct Button {
    const char* window;
    int id;
    ThemeImageId strip;
  } buttons[] = {{"ItemDlgYesno", IDC_ITEMYESNO_OK, TI_ITEMDLGYESNOOKBTN},
                 {"ItemDlgYesno", IDC_ITEMYESNO_CANCEL, TI_ITEMDLGYESNOCANCELBTN},
                 {"ItemDlgMopai", IDC_ITEMMOPAI_AGAIN, TI_ITEMDLGMOPAIAGAINBTN},
                 {"ItemDlgMopai", IDC_ITEMMOPAI_DONE, TI_ITEMDLGMOPAIOKBTN},
                 {"ItemFindInfo", IDC_ITEMFIND_OK, TI_ITEMFINDBTN}};
  auto popup = [&](const char* title) {
    HWND w = ::FindWindowExA(NULL, NULL, NULL, title);
    while (w && ::GetWindow(w, GW_OWNER) != frame->m_hWnd) w = ::FindWindowExA(NULL, w, NULL, title);
    return w;
  };
  auto button = [&](const Button& b) {
    HWND w = popup(b.window);
    return w ? ::GetDlgItem(w, b.id) : HWND(NULL);
  };
  HBITMAP before[5];
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(buttons[i].window + std::string(" ") + std::to_string(buttons[i].id));
    ASSERT_NE(HWND(NULL), button(buttons[i]));
    before[i] = theApp.m_Theme.Bitmap(buttons[i].strip);
    EXPECT_GE(ShowsStripPercent(button(buttons[i]), before[i], 4), 95);
  }
  // The screen became 800 wide: the medium theme.
  g_screenW = 800;
  g_screenH = 600;
  ::SendMessageA(frame->m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
  PumpFor(300);
  BITMAP bm;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(buttons[i].window + std::string(" ") + std::to_string(buttons[i].id));
    EXPECT_EQ(0, ::GetObjectA(before[i], sizeof bm, &bm)) << "the old strip is still there";
    EXPECT_GE(ShowsStripPercent(button(buttons[i]), theApp.m_Theme.Bitmap(buttons[i].strip), 4), 95);
  }
  // The two that take a choice follow the table to their new places.
  struct Place {
    const char* window;
    ThemeRect rect;
  } places[] = {{"ItemDlgYesno", theApp.m_Theme.ItemDlgYesNo.rcWnd}, {"ItemDlgMopai", theApp.m_Theme.ItemDlgMoPai.rcWnd}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.window);
    HWND w = popup(p.window);
    ASSERT_NE(HWND(NULL), w);
    RECT want = *AsRect(p.rect), got;
    ::MapWindowPoints(frame->m_hWnd, NULL, reinterpret_cast<POINT*>(&want), 2);
    ::GetWindowRect(w, &got);
    EXPECT_EQ(want.left, got.left);
    EXPECT_EQ(want.top, got.top);
    EXPECT_EQ(want.right, got.right);
    EXPECT_EQ(want.bottom, got.bottom);
  }
  EXPECT_TRUE(gwtest::WriteScreen("app_props_reskinned_800", gwtest::ComposeTable(frame->m_hWnd)));
  CloseFrame(frame);
  theApp.m_Theme.Resize(1024, 768);
}
