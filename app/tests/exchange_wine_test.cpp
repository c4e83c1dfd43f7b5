// The table window's exchange and charge dialogs, its keys and the chat
// control's player list, each reached the way VEKO.exe reaches them:
// the platform's offers and notice through the frame's game-message switch,
// the buttons through their commands; the dialogs are answered from inside
// their own loops and what they send is read from the frame's sender. The
// list is read back from the chat control (the registered stand-in) and its
// list view.
#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/tests/FrameWineSupport.h"
#include "app/tests/TableFixture.h"
#include "base/ByteOrder.h"
#include "client/GameProtocol.h"
#include "client/MahJongClient.h"
#include "gamewnd/HelpWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "gamewnd/dialogs/ExchangeWnd.h"
#include "gamewnd/dialogs/tests/DialogDriver.h"
#include "gamewnd/tests/ResultFixtures.h"
#include "platform/net/LaunchInfo.h"
#include "platform/net/PlatformMessages.h"
#include "res/resource.h"

using namespace frametest;
using namespace tabletest;
using gdtest::Formatted;
using gdtest::ItemText;
using gdtest::Step;

namespace {

// A step that answers the platform's box with its first button, checking
// its text.
Step AnswerBox(const std::string& text) {
  return [text] {
    HWND box = gdtest::FindMsgBox();
    if (!box) return false;
    EXPECT_EQ(text, ItemText(box, IDC_MSGBOX_TEXT));
    gdtest::Click(box, IDC_MSGBOX_BUTTON1);
    return true;
  };
}

CQMMessage ExchangeOffer(int32_t minimum, int32_t rate) {
  CMsgWriter w(PM_EXCHANGE_OFFER);
  w.I32(minimum).I32(rate);
  return w.Detach();
}

CQMMessage Notice(int32_t rate, const char* text) {
  CMsgWriter w(PM_NOTICE);
  w.I32(rate).CStr(text);
  return w.Detach();
}

class TableDialogs : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    table.SetUp({{TABLE_INFO_CHARGE_WORD, 800}});
    frame->ClearSent();
  }
};

TEST_F(TableDialogs, AnExchangeOfferRunsTheDialogWithTheNoticeAndSendsTheOfferedAmount) {
  // The platform's notice: the dialog's text (and a rate for the user's
  // own exchanges).
  table.Send(Notice(2000, "今日兑换八折"));
  // The own second balance is 50: an offer {30, 500} allows 5 x 50.
  const INT_PTR unused = gdtest::RunSteps(
      [&] {
        table.Send(ExchangeOffer(30, 500));
        return 0;
      },
      {[&] {
         HWND dlg = DialogWith(IDC_EXCHANGE_AMOUNT);
         if (!dlg) return false;
         EXPECT_FALSE(::IsWindowEnabled(frame->m_hWnd)) << "modal over the table";
         EXPECT_EQ("30", ItemText(dlg, IDC_EXCHANGE_AMOUNT));
         EXPECT_EQ(Formatted(IDS_EXCHANGE_BALANCE, 50), ItemText(dlg, IDC_GAMEDLG_TEXT2));
         EXPECT_EQ(Formatted(IDS_EXCHANGE_MINIMUM, 30), ItemText(dlg, IDC_GAMEDLG_TEXT3));
         EXPECT_EQ("今日兑换八折", ItemText(dlg, IDC_GAMEDLG_LINK));
         gdtest::SetItemText(dlg, IDC_EXCHANGE_AMOUNT, "123");
         Post(dlg, IDOK);
         return true;
       },
       AnswerBox(Formatted(IDS_EXCHANGE_ROUNDED, 120))});
  (void)unused;
  const std::vector<uint8_t> body = OnlySent(PM_EXCHANGE);
  ASSERT_EQ(4u, body.size());
  EXPECT_EQ(0x80000000u | 120u, LoadLE32(body.data()));
}

TEST_F(TableDialogs, DecliningAnOfferedExchangeClosesTheTable) {
  gdtest::RunSteps(
      [&] {
        table.Send(ExchangeOffer(0, 1000));
        return 0;
      },
      {[&] {
        HWND dlg = DialogWith(IDC_EXCHANGE_AMOUNT);
        if (!dlg) return false;
        Post(dlg, IDCANCEL);
        return true;
      }});
  EXPECT_TRUE(frame->sent.empty());
  MSG m;
  EXPECT_TRUE(::PeekMessageA(&m, frame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "no close posted to the table";
  // An offer without a rate shows nothing.
  table.Send(ExchangeOffer(30, 0));
  EXPECT_EQ(NULL, DialogWith(IDC_EXCHANGE_AMOUNT));
}

TEST_F(TableDialogs, TheExchangeButtonsOpenTheDialogAtTheNoticesRate) {
  // Before any notice: the rate 1000 (a unit of 10), the built-in text.
  struct Case {
    const char* name;
    const char* notice;  // null: none sent
    int rate;
  } cases[] = {{"before a notice", nullptr, 1000}, {"after a notice of 400", "", 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.notice) table.Send(Notice(c.rate, c.notice));
    frame->ClearSent();
    // The table's exchange button shows the notice window; its middle
    // button opens the dialog.
    ::SendMessageA(frame->m_hWnd, WM_COMMAND, FRAME_BUTTON_FIRST_ID + BTN_EXCHANGE, 0);
    ASSERT_TRUE(frame->m_pExchangeWnd->IsWindowVisible());
    gdtest::RunSteps(
        [&] {
          frame->m_pExchangeWnd->SendMessage(WM_COMMAND, ID_EXCHANGE_DIALOG);
          return 0;
        },
        {[&] {
          HWND dlg = DialogWith(IDC_EXCHANGE_AMOUNT);
          if (!dlg) return false;
          EXPECT_EQ(std::to_string(c.rate / 100), ItemText(dlg, IDC_EXCHANGE_AMOUNT));
          CString builtIn;
          builtIn.LoadString(IDS_EXCHANGE_NOTICE);
          EXPECT_EQ(std::string((LPCSTR)builtIn), ItemText(dlg, IDC_GAMEDLG_LINK));
          gdtest::SetItemText(dlg, IDC_EXCHANGE_AMOUNT, "40");
          EXPECT_EQ(Formatted(IDS_EXCHANGE_COST, 40 * 100 / c.rate), ItemText(dlg, IDC_GAMEDLG_TEXT1));
          Post(dlg, IDOK);
          return true;
        }});
    // Opened by the user: no offer bit.
    const std::vector<uint8_t> body = OnlySent(PM_EXCHANGE);
    ASSERT_EQ(4u, body.size());
    EXPECT_EQ(40u, LoadLE32(body.data()));
    MSG m;
    EXPECT_FALSE(::PeekMessageA(&m, frame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    frame->m_pExchangeWnd->ShowWindow(SW_HIDE);
  }
}

TEST_F(TableDialogs, AChargeOfferShowsTheTablesChargeNumberAndOkSendsTheCharge) {
  CMsgWriter offer(PM_CHARGE_OFFER);
  offer.U32(5000).U32(2000).U16(3).U16(5).U16(1).U16(0);
  gdtest::RunSteps(
      [&] {
        table.Send(offer.Detach());
        return 0;
      },
      {[&] {
        HWND dlg = DialogWith(IDC_GAMEDLG_TEXT4);
        if (!dlg) return false;
        EXPECT_FALSE(::IsWindowEnabled(frame->m_hWnd)) << "modal over the table";
        EXPECT_EQ(Formatted(IDS_CHARGE_TABLE, 800), ItemText(dlg, IDC_GAMEDLG_TEXT1));
        // second count less the used one, and the second amount
        EXPECT_EQ(Formatted(IDS_CHARGE_TIMES_LEFT, 4), ItemText(dlg, IDC_GAMEDLG_TEXT2));
        EXPECT_EQ(Formatted(IDS_CHARGE_AMOUNT, 2000), ItemText(dlg, IDC_GAMEDLG_TEXT3));
        Post(dlg, IDOK);
        return true;
      }});
  EXPECT_TRUE(OnlySent(PM_CHARGE).empty());
}

// ---- the message loop's chain: the table's keys

TEST_F(TableTest, TheMessageLoopTakesTheTablesKeysOnceTheTableExists) {
  MSG f2 = {frame->m_hWnd, WM_KEYDOWN, VK_F2, 0x003C0001, 0, {0, 0}};
  MSG f1 = {frame->m_hWnd, WM_KEYDOWN, VK_F1, 0x003B0001, 0, {0, 0}};
  MSG a = {frame->m_hWnd, WM_KEYDOWN, 'A', 0x001E0001, 0, {0, 0}};
  // Before the table's set-up the keys go on to the window.
  EXPECT_FALSE(theApp.PreTranslateMessage(&f2));
  table.SetUp();
  ASSERT_TRUE(frame->m_pScoreWnd && frame->m_pHelpWnd);
  EXPECT_FALSE(frame->m_pScoreWnd->IsWindowVisible());
  // F2 is the score board's button, F1 the help's: taken, and done.
  EXPECT_TRUE(theApp.PreTranslateMessage(&f2));
  EXPECT_TRUE(frame->m_pScoreWnd->IsWindowVisible());
  EXPECT_TRUE(theApp.PreTranslateMessage(&f2));
  EXPECT_FALSE(frame->m_pScoreWnd->IsWindowVisible());
  EXPECT_TRUE(theApp.PreTranslateMessage(&f1));
  EXPECT_TRUE(frame->m_pHelpWnd->IsWindowVisible());
  // Any other key passes the sound object and the tips on to the window.
  EXPECT_FALSE(theApp.PreTranslateMessage(&a));
}

// ---- the chat control's player list

struct ListRow {
  std::string cells[4];
  LPARAM value;
};

// The chat control's list as its list view shows it.
std::vector<ListRow> ReadList(CMainFrame* frame, int* columns) {
  std::vector<ListRow> rows;
  HWND list = HWND(LONG_PTR(frame->Chat().GetListWindow()));
  if (!list) return rows;
  HWND header = HWND(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  *columns = header ? int(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  const int n = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    ListRow r;
    for (int c = 0; c < 4; ++c) {
      char text[64] = {};
      LVITEMA item = {};
      item.iSubItem = c;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      ::SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), LPARAM(&item));
      r.cells[c] = text;
    }
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    ::SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&item));
    r.value = item.lParam;
    rows.push_back(r);
  }
  return rows;
}

std::string ColumnTitle(CMainFrame* frame, int column) {
  HWND list = HWND(LONG_PTR(frame->Chat().GetListWindow()));
  char text[64] = {};
  LVCOLUMNA col = {};
  col.mask = LVCF_TEXT;
  col.pszText = text;
  col.cchTextMax = sizeof text;
  ::SendMessageA(list, LVM_GETCOLUMNA, WPARAM(column), LPARAM(&col));
  return text;
}

const ListRow* RowOf(const std::vector<ListRow>& rows, const char* user) {
  for (const ListRow& r : rows)
    if (r.cells[0] == user) return &r;
  return nullptr;
}

std::string LoadedText(UINT id) {
  CString s;
  s.LoadString(id);
  return (LPCSTR)s;
}

// The own row's texts from the launch block.
class ChatPlayerList : public TableTest {
 protected:
  void SetUp() override {
    std::memset(&g_LaunchInfo, 0, sizeof g_LaunchInfo);
    std::strcpy(g_LaunchInfo.szUserId, "p0");
    std::strcpy(g_LaunchInfo.szUserText, "自己");
    std::strcpy(g_LaunchInfo.szColumn3, "九段");
    TableTest::SetUp();
  }
};

TEST_F(ChatPlayerList, TheTablesPlayersFillTheListAndFollowTheirMoney) {
  table.SetUp();
  // The control asks for the players once it has its own row.
  PumpFor(300);
  int columns = 0;
  std::vector<ListRow> rows = ReadList(frame, &columns);
  EXPECT_EQ(4, columns) << "user, name, level and money: no watched player";
  EXPECT_EQ(LoadedText(IDS_CHAT_COL_LEVEL), ColumnTitle(frame, 2));
  EXPECT_EQ(LoadedText(IDS_CHAT_COL_MONEY), ColumnTitle(frame, 3));
  const ListRow* own = RowOf(rows, "p0");
  ASSERT_TRUE(own);
  EXPECT_EQ("自己", own->cells[1]);
  EXPECT_EQ("九段", own->cells[2]);
  for (int s = 0; s < 4; ++s) {
    char user[8];
    std::snprintf(user, sizeof user, "p%d", s);
    const ListRow* r = RowOf(rows, user);
    ASSERT_TRUE(r) << user;
    EXPECT_EQ(std::to_string(1000 + s), r->cells[3]) << user << ": the money beside the user";
    EXPECT_EQ(50, r->value) << user << ": the second balance";
  }
  // The connection's score lists reach this control.
  EXPECT_EQ(&frame->Chat(), theApp.m_GameSocket.m_pChatEx);
  // The money and exchange messages move the rows.
  CMsgWriter money(PM_PLAYER_MONEY);
  money.Text("p2", 20).I32(4321);
  table.Send(money.Detach());
  CMsgWriter exchanged(PM_EXCHANGE_REPLY, 1);
  exchanged.Text("p1", 20).I32(1500).I32(35);
  table.Send(exchanged.Detach());
  rows = ReadList(frame, &columns);
  ASSERT_TRUE(RowOf(rows, "p2") && RowOf(rows, "p1"));
  EXPECT_EQ("4321", RowOf(rows, "p2")->cells[3]);
  EXPECT_EQ("1500", RowOf(rows, "p1")->cells[3]);
  EXPECT_EQ(35, RowOf(rows, "p1")->value);
  CloseFrame(frame);
  frame = nullptr;
  EXPECT_EQ(nullptr, theApp.m_GameSocket.m_pChatEx);
}

TEST_F(ChatPlayerList, AScoreColumnTableWritesTheMoneyIntoTheRowsScoreCells) {
  table.SetUp({{TABLE_INFO_FLAGS_WORD, TABLE_FLAG_SCORE_COLUMN}});
  PumpFor(300);
  int columns = 0;
  std::vector<ListRow> rows = ReadList(frame, &columns);
  EXPECT_EQ(LoadedText(IDS_CHAT_COL_SCORE), ColumnTitle(frame, 3));
  // The money goes into the cells of the rows the list has (the own one
  // when it asked); the second balances bring the others' rows.
  ASSERT_TRUE(RowOf(rows, "p0"));
  EXPECT_EQ("1000", RowOf(rows, "p0")->cells[3]);
  ASSERT_TRUE(RowOf(rows, "p3"));
  EXPECT_EQ(50, RowOf(rows, "p3")->value);
  CMsgWriter money(PM_PLAYER_MONEY);
  money.Text("p3", 20).I32(4321);
  table.Send(money.Detach());
  rows = ReadList(frame, &columns);
  ASSERT_TRUE(RowOf(rows, "p3"));
  EXPECT_EQ("4321", RowOf(rows, "p3")->cells[3]);
}

// ---- joining a hand under way, and the score board's rows

CQMMessage PlayingSnapshot(int handsBefore) {
  CMsgWriter w(GM_TABLE_SNAPSHOT);
  std::vector<uint8_t> b(GAME_SNAPSHOT_BODY, 0);
  auto put = [&](size_t off, uint32_t v) { std::memcpy(&b[off], &v, 4); };
  put(0, TABLE_PHASE_PLAYING);
  put(4, uint32_t(handsBefore));
  put(20, 136);
  put(56, 7);
  put(84, PLAYER_FLAG_AUTOPLAY);  // the table plays the own seat meanwhile
  for (size_t s = 0; s < 4; ++s) {
    put(60 + 4 * s, 17);
    put(2024 + 4 * s, uint32_t(10 * int(s) - 15));
  }
  w.Bytes(b.data(), b.size());
  return w.Detach();
}

// Answers the take-back question of a joined hand with its second button.
Step DeclineTheQuestion() {
  return [] {
    HWND box = gdtest::FindMsgBox();
    if (!box) return false;
    gdtest::Click(box, IDC_MSGBOX_BUTTON2);
    return true;
  };
}

// A table joined in its hand after handsBefore hands; the take-back
// question is declined.
class JoinedTable : public TableTest {
 protected:
  void Join(int handsBefore) {
    gdtest::RunSteps(
        [&] {
          table.Send(PlayingSnapshot(handsBefore));
          return 0;
        },
        {DeclineTheQuestion()});
  }
};

TEST_F(JoinedTable, ASnapshotOfAHandUnderWayTakesTheReadyButtonAndTheWaitingPanelAway) {
  table.Open();  // the table's record shows the ready button
  EXPECT_TRUE(frame->Button(BTN_READY).IsWindowVisible());
  EXPECT_FALSE(frame->IsTableStarted());
  Join(3);
  EXPECT_FALSE(frame->Button(BTN_READY).IsWindowVisible());
  EXPECT_TRUE(frame->IsTableStarted());
}

TEST_F(JoinedTable, TheScoreBoardTitlesEachHandByItsNumberCountedFromOne) {
  table.Open();
  // Joined after three hands: one row for the hands before.
  Join(3);
  ASSERT_TRUE(frame->m_pScoreWnd);
  const CScoreBoardModel& board = frame->m_pScoreWnd->Model();
  ASSERT_EQ(2, board.Count());
  EXPECT_STREQ(Formatted(IDS_SCORE_HANDS_BEFORE, 3).c_str(), board.Row(0).szTitle);
  EXPECT_EQ(-15, board.Row(0).anScore[0]);
  // Then hands number 3 (won) and 4 (a drawn wall): the fourth and fifth.
  struct Hand {
    int number;
    bool won;
    int title;
  } hands[] = {{3, true, 4}, {4, false, 5}};
  for (const Hand& h : hands) {
    table.Send(Words(GM_READY_REPLY, {0, 0, 1, 0, 0, h.number, 0, 0, 0, 0}, 1));
    table.Send(resulttest::Message(h.won ? resulttest::WinRecord(2, 1) : resulttest::DrawnRecord(15)));
  }
  ASSERT_EQ(4, board.Count());
  EXPECT_STREQ(Formatted(IDS_SCORE_HAND, 4).c_str(), board.Row(1).szTitle);
  EXPECT_STREQ(Formatted(IDS_SCORE_HAND, 5).c_str(), board.Row(2).szTitle);
}

TEST_F(JoinedTable, TheFirstHandOfATableIsItsFirstRow) {
  table.Open();
  for (int s = 0; s < 4; ++s) table.Send(Words(GM_READY_REPLY, {s, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1));
  table.Send(resulttest::Message(resulttest::WinRecord(2, 1)));
  ASSERT_TRUE(frame->m_pScoreWnd);
  const CScoreBoardModel& board = frame->m_pScoreWnd->Model();
  ASSERT_EQ(2, board.Count());
  EXPECT_STREQ(Formatted(IDS_SCORE_HAND, 1).c_str(), board.Row(0).szTitle);
}

}  // namespace
