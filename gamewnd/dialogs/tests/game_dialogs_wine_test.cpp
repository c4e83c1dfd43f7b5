// The table's dialogs under Wine, over the test frame: each modal dialog
// driven from inside its loop (clicks, texts, its timer's ticks sent), its
// answer, the record it writes and the messages it sends; the call set-up
// panel's boxes; the exchange notice's buttons and right click. The
// messages sent are also written for the peer's parsers
// (tests/peer/tests/test_gamedlg_sent.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "base/ByteOrder.h"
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

using gdtest::Click;
using gdtest::Formatted;
using gdtest::ItemText;
using gdtest::RunSteps;
using gdtest::Step;

namespace {

// The frame whose exchange command runs a test's action (the real frame
// runs the exchange dialog there).
class CDialogFrame : public CTestFrame {
 public:
  // Left empty, the exchange command is only recorded by the base class. When set, it runs after
  // the base call, so the command is already in the call list while the action's dialog is open.
  std::function<void()> m_onExchange;
  void DoExchangeDialog() override {
    CTestFrame::DoExchangeDialog();
    if (m_onExchange) m_onExchange();
  }
};

class GameDialogs : public ::testing::Test {
 protected:
  // GoogleTest calls this for each suite, and ConfigDialog inherits it. Without the flag the later
  // suite's call would delete the messages that the earlier suite's tests had just written.
  static void SetUpTestSuite() {
    gdtest::UseShippedSkins();
    static bool cleared = false;  // once per run: the derived suites share this
    if (cleared) return;
    cleared = true;
    for (const char* name : {"charge", "exchange_rounded", "exchange_offer"})
      ::DeleteFileA((std::string(VEKO_SENT_DIR) + "\\" + name + ".bin").c_str());
  }
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the frame's
  // window without checking it again.
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }

  // Writes the last message sent for the peer's check.
  void KeepSent(const char* name) {
    // The check must come before back(), which is undefined on an empty vector. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_FALSE(m_frame.m_gameMsgs.empty());
    const std::vector<uint8_t>& msg = m_frame.m_gameMsgs.back();
    ::CreateDirectoryA(VEKO_SENT_DIR, NULL);
    // Binary mode keeps a 0x0A byte in the message from being written as 0x0D 0x0A, which would
    // shift everything after it.
    std::ofstream out(std::string(VEKO_SENT_DIR) + "\\" + name + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(msg.data()), (std::streamsize)msg.size());
  }

  // GoogleTest makes a new fixture object for each test, so the sent messages, calls and table
  // values start fresh. The frame also outlives the dialogs declared in a test body, which are
  // given its address.
  CDialogFrame m_frame;
};

// ---- exit

TEST_F(GameDialogs, ExitCountsDownFromTenAndCancelsOnTheEleventhTick) {
  // A start of 0 is replaced by the default of 10 seconds, which is why the first text read is
  // "10".
  CDlgExit dlg(0, &m_frame);
  std::vector<std::string> shown;
  int ticks = 0;
  const INT_PTR result = RunSteps([&] { return dlg.DoModal(); },
                                  {[&] {
                                     // The steps run from a timer inside DoModal, and the first
                                     // may come before the window is created or shown. Answering
                                     // false makes the driver try the same step again on a later
                                     // tick.
                                     if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                     ::KillTimer(dlg.m_hWnd, 1);  // ticks are sent by the test
                                     // This first reading comes before any sent tick. Together
                                     // with the ten readings in the next step it makes the 11
                                     // entries checked at the end.
                                     shown.push_back(ItemText(dlg.m_hWnd, IDC_EXIT_SECONDS));
                                     EXPECT_EQ(IDCANCEL, LOWORD(dlg.SendMessage(DM_GETDEFID)));
                                     EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDCANCEL), ::GetFocus());
                                     return true;
                                   },
                                   [&] {
                                     // ten ticks count 9 down to 0, the eleventh ends the dialog
                                     ++ticks;
                                     // SendMessage returns only after the dialog has handled the
                                     // tick, so the text read below already holds the new count.
                                     dlg.SendMessage(WM_TIMER, 1);
                                     // The eleventh tick has ended the dialog, so the seconds are
                                     // not read again. Earlier ticks answer false, which repeats
                                     // this same step until the count is reached.
                                     if (ticks == 11) return true;
                                     shown.push_back(ItemText(dlg.m_hWnd, IDC_EXIT_SECONDS));
                                     return false;
                                   }});
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ(11, ticks);
  ASSERT_EQ(11u, shown.size());
  EXPECT_EQ("10", shown.front());
  EXPECT_EQ("9", shown[1]);
  EXPECT_EQ("0", shown.back());
}

// The leave button's answer is the plain value 1 and not its control id, while cancel answers
// IDCANCEL, which is 2. Callers must therefore compare with 1 to see a decision to leave.
TEST_F(GameDialogs, ExitAnswersOneForItsLeaveButtonAndTwoOtherwise) {
  const struct {
    int button;
    INT_PTR answer;
  } cases[] = {{IDC_EXIT_TRUST, 1}, {IDCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    CDlgExit dlg(5, &m_frame);
    const INT_PTR result = RunSteps([&] { return dlg.DoModal(); }, {[&] {
                                      if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                      // A positive start is taken as it is, unlike the 0 of the
                                      // test above.
                                      EXPECT_EQ("5", ItemText(dlg.m_hWnd, IDC_EXIT_SECONDS));
                                      Click(dlg.m_hWnd, c.button);
                                      return true;
                                    }});
    EXPECT_EQ(c.answer, result) << c.button;
  }
  // Enter presses the default button: cancel.
  CDlgExit dlg(5, &m_frame);
  const INT_PTR result = RunSteps([&] { return dlg.DoModal(); }, {[&] {
                                    if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                    // The command carries the cancel id with no control handle, so
                                    // the dialog has to go by the id alone.
                                    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                    return true;
                                  }});
  EXPECT_EQ(IDCANCEL, result);
}

// ---- config

void WriteScheme(int n, const char* name) {
  ::CreateDirectoryA(".\\Sound", NULL);
  char path[64];
  // The two-digit number must match the name the scheme list reads, for example Sound07.ini for
  // scheme 7. The closing call with all arguments NULL makes Windows flush its cached profile
  // data, so the dialog reads what was just written.
  std::snprintf(path, sizeof path, ".\\Sound\\Sound%02d.ini", n);
  ::WritePrivateProfileStringA("config", "name", name, path);
  ::WritePrivateProfileStringA(NULL, NULL, NULL, path);
}

class ConfigDialog : public GameDialogs {
 protected:
  // The base SetUp comes first, since it opens the frame. Then all the files the list can read, 0
  // to 31, are removed, because one left by an earlier run would add an entry and move the
  // positions the tests expect.
  void SetUp() override {
    GameDialogs::SetUp();
    for (int n = 0; n < 32; ++n) {
      char path[64];
      std::snprintf(path, sizeof path, ".\\Sound\\Sound%02d.ini", n);
      ::DeleteFileA(path);
    }
    WriteScheme(0, "普通话男声");
    WriteScheme(3, "普通话女声");
    WriteScheme(7, "四川话");
    // Clearing the whole record gives the fields not set below a known value before tests compare
    // it.
    std::memset(&m_record, 0, sizeof m_record);
    m_record.Language = 3;
    // Mode 2 has no radio button of its own, so it exercises the fallback to the first one.
    m_record.ListenMode = 2;
    m_record.ShowItemTip = 0;
    m_record.ShowFlash = 1;
    m_record.Watchable = 1;
  }
  SETTINGS_RECORD m_record;
};

// Schemes 0, 3 and 7 have files, so language 3 is at position 1. The step checks the controls
// filled from the record, changes each of them and presses OK; the record is then compared after
// the dialog has ended.
TEST_F(ConfigDialog, ListsTheNamedSchemesAndWritesTheRecordOnOk) {
  CDlgConfig dlg(&m_record, &m_frame);
  const INT_PTR result = RunSteps([&] { return dlg.DoModal(); },
                                  {[&] {
                                     if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                     CODComboBox& list = dlg.SchemeList();
                                     EXPECT_EQ(3, list.GetCount());
                                     EXPECT_EQ(1, list.GetCurSel());
                                     CString name;
                                     list.GetLBText(2, name);
                                     EXPECT_STREQ("四川话", (LPCSTR)name);
                                     // Each entry carries its scheme number as item data. Position
                                     // 2 stands for scheme 7, and it is the 7 that must reach the
                                     // record's language, not the position.
                                     EXPECT_EQ(7u, list.GetItemData(2));
                                     EXPECT_TRUE(list.IsWindowEnabled());
                                     // listen mode 2 shows the first radio button
                                     EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_CONFIG_LISTEN_OWN));
                                     EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(IDC_CONFIG_LISTEN_MINE));
                                     EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(IDC_CONFIG_ITEM_TIP));
                                     EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_CONFIG_FLASH));
                                     EXPECT_EQ(IDOK, LOWORD(dlg.SendMessage(DM_GETDEFID)));
                                     EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDOK), ::GetFocus());
                                     // the user's choices
                                     list.SetCurSel(2);
                                     Click(dlg.m_hWnd, IDC_CONFIG_LISTEN_MINE);
                                     // This sets the button states themselves, checking the second
                                     // button and clearing the first, so that OK finds listen mode
                                     // 1.
                                     dlg.CheckRadioButton(IDC_CONFIG_LISTEN_OWN, IDC_CONFIG_LISTEN_MINE,
                                                          IDC_CONFIG_LISTEN_MINE);
                                     dlg.CheckDlgButton(IDC_CONFIG_ITEM_TIP, BST_CHECKED);
                                     dlg.CheckDlgButton(IDC_CONFIG_FLASH, BST_UNCHECKED);
                                     Click(dlg.m_hWnd, IDOK);
                                     return true;
                                   }});
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(7u, m_record.Language);
  EXPECT_EQ(1u, m_record.ListenMode);
  EXPECT_EQ(1u, m_record.ShowItemTip);
  EXPECT_EQ(0u, m_record.ShowFlash);
  // The dialog has no choice for this field, so OK must leave the value from SetUp in place.
  EXPECT_EQ(1u, m_record.Watchable);
}

TEST_F(ConfigDialog, OkWithoutASelectionKeepsTheLanguageAndCancelWritesNothing) {
  {
    // A language without a scheme file: nothing is selected.
    m_record.Language = 5;
    // The inner block ends this dialog's life before the second one is made on the same record.
    CDlgConfig dlg(&m_record, &m_frame);
    const INT_PTR result = RunSteps([&] { return dlg.DoModal(); }, {[&] {
                                      if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                      // The list still holds its three schemes, but none of them
                                      // has number 5, so the selection is -1 and OK has no scheme
                                      // number to store.
                                      EXPECT_EQ(-1, dlg.SchemeList().GetCurSel());
                                      Click(dlg.m_hWnd, IDOK);
                                      return true;
                                    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(5u, m_record.Language);
    m_record.Language = 3;
    EXPECT_EQ(0u, m_record.ListenMode);  // the first radio button read back
  }
  // The copy is taken after the language has been put back to 3. It already holds listen mode 0
  // from the first dialog's OK, so it is the right state to compare the cancelled dialog with.
  const SETTINGS_RECORD before = m_record;
  CDlgConfig dlg(&m_record, &m_frame);
  const INT_PTR result = RunSteps([&] { return dlg.DoModal(); }, {[&] {
                                    if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                    // The controls are really changed before the cancel; otherwise
                                    // an unchanged record would prove nothing.
                                    dlg.SchemeList().SetCurSel(0);
                                    dlg.CheckDlgButton(IDC_CONFIG_ITEM_TIP, BST_CHECKED);
                                    Click(dlg.m_hWnd, IDCANCEL);
                                    return true;
                                  }});
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ(0, std::memcmp(&before, &m_record, sizeof before));
}

// The third constructor argument turns the list off but does not keep it from being filled:
// language 3 is still shown as selected at position 1.
TEST_F(ConfigDialog, LookOnDisablesTheSchemeList) {
  CDlgConfig dlg(&m_record, &m_frame, true);
  RunSteps([&] { return dlg.DoModal(); }, {[&] {
             if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
             EXPECT_FALSE(dlg.SchemeList().IsWindowEnabled());
             EXPECT_EQ(1, dlg.SchemeList().GetCurSel());
             Click(dlg.m_hWnd, IDCANCEL);
             return true;
           }});
}

// ---- call set-up

TEST_F(GameDialogs, CallSetupShowsAtTheThemePointWithTheTableOption) {
  CDlgCallSetup panel(&m_frame, &m_frame);
  ASSERT_TRUE(panel.Create());
  EXPECT_FALSE(panel.IsWindowVisible());
  // The frame is the panel's owner, not its parent, so Windows keeps the panel above the frame and
  // destroys it along with the frame.
  EXPECT_EQ(m_frame.m_hWnd, ::GetWindow(panel.m_hWnd, GW_OWNER));
  // The count is asserted first because the next line reads entry 0 of the caption bar.
  ASSERT_LT(0, panel.m_wndCaptionBar.GetCount());
  EXPECT_FALSE(panel.m_wndCaptionBar.State().At(0).visible);

  const struct {
    uint32_t option;
  } cases[] = {{0}, {1}};
  for (const auto& c : cases) {
    m_frame.m_table.nTableOption = c.option;
    // Both boxes are checked beforehand so that ShowAt has something to reset. An earlier call's
    // choices must not carry over into the next one.
    panel.CheckDlgButton(IDC_CALL_KONG, BST_CHECKED);
    panel.CheckDlgButton(IDC_CALL_WIN_RESTRICTION, BST_CHECKED);
    panel.ShowAt(1);
    EXPECT_TRUE(panel.IsWindowVisible());
    CRect r;
    panel.GetWindowRect(&r);
    // The theme gives the point in the frame's client coordinates, while GetWindowRect answers in
    // screen coordinates, so the point is converted before the two are compared.
    POINT at = {m_frame.m_theme.CallSetupWnd.ptWnd.x, m_frame.m_theme.CallSetupWnd.ptWnd.y};
    m_frame.ClientToScreen(&at);
    EXPECT_EQ(at.x, r.left);
    EXPECT_EQ(at.y, r.top);
    EXPECT_EQ(BST_UNCHECKED, panel.IsDlgButtonChecked(IDC_CALL_KONG));
    // With the table option set, the restriction box is checked and disabled, so the user can't
    // clear it. With option 0 it starts unchecked and can be changed.
    EXPECT_EQ(c.option ? BST_CHECKED : BST_UNCHECKED, panel.IsDlgButtonChecked(IDC_CALL_WIN_RESTRICTION));
    EXPECT_EQ(c.option == 0, ::IsWindowEnabled(::GetDlgItem(panel.m_hWnd, IDC_CALL_WIN_RESTRICTION)) != FALSE);

    uint8_t request[8 + 28];
    // The 0xEE fill shows that an unchecked box is written as 0 and not just skipped.
    std::memset(request, 0xEE, sizeof request);
    panel.GetChoices(request, sizeof request);
    EXPECT_EQ(c.option ? 1u : 0u, LoadLE32(request + 8 + 12));
    EXPECT_EQ(0u, LoadLE32(request + 8 + 16));
    // Checking the kong box must change the word at body offset 16, whereas the restriction box is
    // read from offset 12. Swapped offsets would fail in the pass with option 0.
    panel.CheckDlgButton(IDC_CALL_KONG, BST_CHECKED);
    panel.GetChoices(request, sizeof request);
    EXPECT_EQ(1u, LoadLE32(request + 8 + 16));
    // An argument of 0 hides the panel without destroying it, so the next pass shows the same
    // window again.
    panel.ShowAt(0);
    EXPECT_FALSE(panel.IsWindowVisible());
  }
  panel.DestroyWindow();
}

// ---- charge

CQMMessage ChargeOffer(uint32_t first, uint32_t second, uint16_t firstCount, uint16_t secondCount, uint16_t used,
                       uint16_t mode) {
  // The body is two 32-bit amounts and four 16-bit values, 16 bytes in all. The order of the
  // writes is the wire order and must stay as it is; the last two values are the times used and
  // the mode selector.
  CMsgWriter w(PM_CHARGE_OFFER);
  w.U32(first).U32(second).U16(firstCount).U16(secondCount).U16(used).U16(mode);
  return w.Detach();
}

// In mode 0 the second pair applies: 5 - 1 = 4 times left and an amount of 2000, while the rule
// text takes 3 and 5000 from the first pair. OK must send exactly one charge message, a head
// without a body.
TEST_F(GameDialogs, ChargeShowsTheOfferAndSendsTheChargeOnOk) {
  m_frame.m_table.nChargeNumber = 800;
  const CQMMessage offer = ChargeOffer(5000, 2000, 3, 5, 1, 0);
  CDlgCharge dlg(&m_frame);
  int height = 0;
  const INT_PTR result = RunSteps([&] { return dlg.DoModalWithOffer(&offer); },
                                  {[&] {
                                     if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                     HWND h = dlg.m_hWnd;
                                     CString f, t;
                                     EXPECT_EQ(Formatted(IDS_CHARGE_TABLE, 800), ItemText(h, IDC_GAMEDLG_TEXT1));
                                     EXPECT_EQ(Formatted(IDS_CHARGE_TIMES_LEFT, 4), ItemText(h, IDC_GAMEDLG_TEXT2));
                                     EXPECT_EQ(Formatted(IDS_CHARGE_AMOUNT, 2000), ItemText(h, IDC_GAMEDLG_TEXT3));
                                     f.LoadString(IDS_CHARGE_RULE);
                                     t.Format(f, 3, 5000);
                                     EXPECT_EQ(std::string((LPCSTR)t), ItemText(h, IDC_GAMEDLG_TEXT4));
                                     f.LoadString(IDS_CHARGE_LINK);
                                     EXPECT_EQ(std::string((LPCSTR)f), ItemText(h, IDC_GAMEDLG_LINK));
                                     EXPECT_FALSE(dlg.m_wndCaptionBar.State().At(0).visible);
                                     CRect r;
                                     dlg.GetWindowRect(&r);
                                     // The height is kept in a local because the window no longer
                                     // exists once DoModalWithOffer has returned.
                                     height = r.Height();
                                     Click(h, IDOK);
                                     return true;
                                   }});
  EXPECT_EQ(IDOK, result);
  EXPECT_GT(height, CDlgCharge::MODE_FLAG_HEIGHT);
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  const std::vector<uint8_t>& sent = m_frame.m_gameMsgs[0];
  ASSERT_EQ(8u, sent.size());
  EXPECT_EQ((uint32_t)PM_CHARGE, LoadLE32(sent.data()));
  EXPECT_EQ(0u, LoadLE32(sent.data() + 4));
  KeepSent("charge");
}

TEST_F(GameDialogs, ChargeWithTheModeFlagIs110PixelsHighAndItsCancelSendsNothing) {
  // The final 1 is the mode, so the first pair now applies: 3 - 1 = 2 times left and an amount of
  // 5000.
  const CQMMessage offer = ChargeOffer(5000, 2000, 3, 5, 1, 1);
  CDlgCharge dlg(&m_frame);
  CRect r, inner;
  const INT_PTR result = RunSteps([&] { return dlg.DoModalWithOffer(&offer); },
                                  {[&] {
                                     if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd)) return false;
                                     EXPECT_EQ(Formatted(IDS_CHARGE_TIMES_LEFT, 2),
                                               ItemText(dlg.m_hWnd, IDC_GAMEDLG_TEXT2));
                                     EXPECT_EQ(Formatted(IDS_CHARGE_AMOUNT, 5000),
                                               ItemText(dlg.m_hWnd, IDC_GAMEDLG_TEXT3));
                                     // The rectangle is read while the dialog is open and checked
                                     // after it has closed.
                                     dlg.GetWindowRect(&r);
                                     dlg.SendMessage(WM_COMMAND, IDCANCEL);  // Escape
                                     return true;
                                   }});
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ(CDlgCharge::MODE_FLAG_HEIGHT, r.Height());
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());
}

TEST_F(GameDialogs, AChargeOfferTooShortShowsNoDialog) {
  CMsgWriter w(PM_CHARGE_OFFER);
  // This body stops after 4 + 4 + 2 = 10 of the 16 bytes, inside the counts.
  w.U32(5000).U32(2000).U16(3);
  const CQMMessage offer = w.Detach();
  CDlgCharge dlg(&m_frame);
  // The call is made without RunSteps since it must return at once. If a dialog did open here,
  // nothing would close it and the test would hang.
  EXPECT_EQ(IDCANCEL, dlg.DoModalWithOffer(&offer));
  EXPECT_EQ(NULL, dlg.m_hWnd);
  EXPECT_EQ(IDCANCEL, dlg.DoModalWithOffer(NULL));
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());
}

// ---- exchange

CQMMessage ExchangeOffer(int32_t minimum, int32_t rate) {
  // The minimum comes before the rate, both as signed 32-bit values, giving an 8-byte body.
  // Swapping them would turn the offer {30, 500} into a rate of 30.
  CMsgWriter w(PM_EXCHANGE_OFFER);
  w.I32(minimum).I32(rate);
  return w.Detach();
}

// The handle is tested first because it is NULL until the modal loop has created the window, and
// the steps may start earlier.
bool Visible(CWnd& dlg) { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); }

// A step that answers the alert box, checking its text.
Step AnswerBox(const std::string& text) {
  // The text is captured by value: the step runs long after AnswerBox has returned, when a
  // reference to the caller's temporary string would be dangling.
  return [text] {
    HWND box = gdtest::FindMsgBox();
    // The box appears only after the dialog has handled the posted OK, so the step waits by
    // answering false until then.
    if (!box) return false;
    EXPECT_EQ(text, ItemText(box, IDC_MSGBOX_TEXT));
    Click(box, IDC_MSGBOX_BUTTON1);
    return true;
  };
}

// With rate 1000 the unit is 10, so 123 is announced and sent as 120. The first step fills in the
// amount and presses OK, and the second answers the box that tells of the rounding.
TEST_F(GameDialogs, ExchangeRoundsTheAmountDownToTheUnit) {
  m_frame.m_aPlayerInfo[3].nBalance2 = 50;  // the own seat (the launch chair)
  CDlgExchange dlg(&m_frame);
  const INT_PTR result = RunSteps(
      [&] { return dlg.DoModalWithRate(1000); },
      {[&] {
         if (!Visible(dlg)) return false;
         HWND h = dlg.m_hWnd;
         EXPECT_EQ("10", ItemText(h, IDC_EXCHANGE_AMOUNT));  // the minimum, rate / 100
         EXPECT_EQ(Formatted(IDS_EXCHANGE_BALANCE, 50), ItemText(h, IDC_GAMEDLG_TEXT2));
         // The minimum text shows 0 because a rate alone sets no explicit minimum, although the
         // amount starts at rate / 100 = 10.
         EXPECT_EQ(Formatted(IDS_EXCHANGE_MINIMUM, 0), ItemText(h, IDC_GAMEDLG_TEXT3));
         // The starting amount of 10 costs 10 * 100 / 1000 = 1; the 123 typed below costs 12.
         EXPECT_EQ(Formatted(IDS_EXCHANGE_COST, 1), ItemText(h, IDC_GAMEDLG_TEXT1));
         CString notice;
         notice.LoadString(IDS_EXCHANGE_NOTICE);
         EXPECT_EQ(std::string((LPCSTR)notice), ItemText(h, IDC_GAMEDLG_LINK));
         // Seven digits allow at most 9,999,999, so the typed number always fits in a 32-bit int.
         EXPECT_EQ(7, (int)::SendDlgItemMessageA(h, IDC_EXCHANGE_AMOUNT, EM_GETLIMITTEXT, 0, 0));
         EXPECT_EQ(::GetDlgItem(h, IDOK), ::GetFocus());
         // an empty edit disables OK
         gdtest::SetItemText(h, IDC_EXCHANGE_AMOUNT, "");
         EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDOK)));
         gdtest::SetItemText(h, IDC_EXCHANGE_AMOUNT, "123");
         EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDOK)));
         EXPECT_EQ(Formatted(IDS_EXCHANGE_COST, 12), ItemText(h, IDC_GAMEDLG_TEXT1));
         // the edit's text in the layout file's "ctrlcolor"
         HDC dc = ::GetDC(h);
         ::SendMessageA(h, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)::GetDlgItem(h, IDC_EXCHANGE_AMOUNT));
         // The dialog sets the colour on the device context passed with the message, so it can be
         // read back from there without any painting.
         EXPECT_EQ(RGB(31, 74, 51), ::GetTextColor(dc));
         ::ReleaseDC(h, dc);
         ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDOK));
         // The OK above is posted, not sent. Its handler opens a modal box, and a sent message
         // would not return until that box was closed, so this step could not finish and let the
         // next one answer it.
         return true;
       },
       AnswerBox(Formatted(IDS_EXCHANGE_ROUNDED, 120))});
  // Rounding is only announced: once the box is answered the dialog closes with IDOK, without a
  // second press.
  EXPECT_EQ(IDOK, result);
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  const std::vector<uint8_t>& sent = m_frame.m_gameMsgs[0];
  ASSERT_EQ(12u, sent.size());
  EXPECT_EQ((uint32_t)PM_EXCHANGE, LoadLE32(sent.data()));
  EXPECT_EQ(120u, LoadLE32(sent.data() + 8));
  // The frame must stay open after a completed exchange.
  EXPECT_TRUE(m_frame.Calls("Close").empty());
  KeepSent("exchange_rounded");
}

TEST_F(GameDialogs, AnOfferedExchangeRefusesBelowItsMinimumAndSendsTheOfferBit) {
  // The offer's rate of 500 gives a unit of 5, so this balance of 10 allows at most 10 * 5 = 50.
  m_frame.m_aPlayerInfo[3].nBalance2 = 10;
  const CQMMessage offer = ExchangeOffer(30, 500);
  CDlgExchange dlg(&m_frame);
  // The lambda reads the handle when a step calls it, since the window does not exist yet at this
  // point.
  auto ok = [&] {
    ::PostMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(dlg.m_hWnd, IDOK));
  };
  const INT_PTR result = RunSteps([&] { return dlg.DoModalForOffer(&offer); },
                                  {[&] {
                                     if (!Visible(dlg)) return false;
                                     // The offer's own minimum of 30 takes the place of 500 / 100
                                     // = 5, both in the edit and in the minimum text.
                                     EXPECT_EQ("30", ItemText(dlg.m_hWnd, IDC_EXCHANGE_AMOUNT));
                                     EXPECT_EQ(Formatted(IDS_EXCHANGE_MINIMUM, 30),
                                               ItemText(dlg.m_hWnd, IDC_GAMEDLG_TEXT3));
                                     gdtest::SetItemText(dlg.m_hWnd, IDC_EXCHANGE_AMOUNT, "29");
                                     ok();
                                     return true;
                                   },
                                   AnswerBox(Formatted(IDS_EXCHANGE_MIN, 30)),
                                   [&] {
                                     EXPECT_TRUE(Visible(dlg));  // the dialog stays
                                     // 51 is one above the maximum of 50. A refusal leaves the
                                     // dialog open, so the same window takes the next amount.
                                     gdtest::SetItemText(dlg.m_hWnd, IDC_EXCHANGE_AMOUNT, "51");
                                     ok();
                                     return true;
                                   },
                                   AnswerBox(Formatted(IDS_EXCHANGE_MAX, 50)),
                                   [&] {
                                     // Neither refused amount may have sent anything. This is
                                     // checked before the valid 30, after which exactly one
                                     // message is expected.
                                     EXPECT_TRUE(m_frame.m_gameMsgs.empty());
                                     gdtest::SetItemText(dlg.m_hWnd, IDC_EXCHANGE_AMOUNT, "30");
                                     ok();
                                     return true;
                                   }});
  EXPECT_EQ(IDOK, result);
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  // The word is 30, or 0x1E, with the top bit added because the dialog was opened from an offer.
  EXPECT_EQ(0x8000001Eu, LoadLE32(m_frame.m_gameMsgs[0].data() + 8));
  KeepSent("exchange_offer");
}

// The same cancel has two effects, depending on how the dialog was opened: an offer turned down
// closes the frame, while a dialog opened with just a rate leaves it alone.
TEST_F(GameDialogs, CancellingAnOfferedExchangeClosesTheGameButNotOneFromTheCommand) {
  const CQMMessage offer = ExchangeOffer(0, 1000);
  const struct {
    bool offered;
    size_t closes;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    // The frame is shared by both cases, so the first one's Close must be cleared or the second
    // would count it too.
    m_frame.ClearCalls();
    CDlgExchange dlg(&m_frame);
    const INT_PTR result =
        RunSteps([&] { return c.offered ? dlg.DoModalForOffer(&offer) : dlg.DoModalWithRate(1000); },
                 {[&] {
                    if (!Visible(dlg)) return false;
                    Click(dlg.m_hWnd, IDCANCEL);
                    return true;
                  }});
    EXPECT_EQ(IDCANCEL, result);
    // Waiting messages are handled before the calls are counted, so a close that arrives through
    // the queue is not missed.
    gwtest::Pump();
    EXPECT_EQ(c.closes, m_frame.Calls("Close").size()) << c.offered;
  }
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());
}

// An exchange needs a rate above 0. The first offer has a valid minimum but a rate of 0, and the
// second ends after 4 of its 8 bytes, before the rate.
TEST_F(GameDialogs, NoRateShowsNoExchangeDialog) {
  const CQMMessage zero = ExchangeOffer(30, 0);
  CMsgWriter shortOffer(PM_EXCHANGE_OFFER);
  shortOffer.I32(30);
  const CQMMessage cut = shortOffer.Detach();
  {
    // Each call must return at once, as no steps are there to close a dialog. The handle staying
    // NULL shows that no window was made by any of them.
    CDlgExchange dlg(&m_frame);
    EXPECT_EQ(IDCANCEL, dlg.DoModalForOffer(&zero));
    EXPECT_EQ(IDCANCEL, dlg.DoModalForOffer(&cut));
    EXPECT_EQ(IDCANCEL, dlg.DoModalWithRate(0));
    EXPECT_EQ(IDCANCEL, dlg.DoModalWithRate(-5));
    EXPECT_EQ(NULL, dlg.m_hWnd);
  }
  gwtest::Pump();
  // These offers also answer IDCANCEL, but no user turned them down, so the frame must not be
  // closed as it is for a cancelled offer.
  EXPECT_TRUE(m_frame.Calls("Close").empty());
}

TEST_F(GameDialogs, ExchangeShowsTheNoticeTextAndRefusesEverythingBelowRate100) {
  // A notice text set in the frame takes the place of the resource string that the link shows
  // otherwise.
  m_frame.m_strNotice = "兑换请看 www.example.com";
  m_frame.m_aPlayerInfo[3].nBalance2 = 1000000;
  CDlgExchange dlg(&m_frame);
  RunSteps([&] { return dlg.DoModalWithRate(99); },
           {[&] {
              if (!Visible(dlg)) return false;
              EXPECT_EQ(m_frame.m_strNotice, ItemText(dlg.m_hWnd, IDC_GAMEDLG_LINK));
              // 99 / 100 is 0, so the minimum is 0 and the edit starts with 1. The unit is 0 as
              // well, which makes the maximum 0 even with a balance of 1,000,000, and the 1 is
              // refused as too high.
              EXPECT_EQ("1", ItemText(dlg.m_hWnd, IDC_EXCHANGE_AMOUNT));
              ::PostMessageA(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
              return true;
            },
            AnswerBox(Formatted(IDS_EXCHANGE_MAX, 0)), [&] {
              // The refusal leaves the dialog open, so it has to be cancelled here for
              // DoModalWithRate to return.
              Click(dlg.m_hWnd, IDCANCEL);
              return true;
            }});
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());
}

// ---- the exchange notice

TEST_F(GameDialogs, ExchangeNoticeHidesOnARightClickAndItsButtonsReachTheFrame) {
  CExchangeWnd wnd(&m_frame);
  ASSERT_TRUE(wnd.Create());
  EXPECT_FALSE(wnd.IsWindowVisible());
  wnd.Show();
  ASSERT_TRUE(wnd.IsWindowVisible());
  CRect shown;
  wnd.GetWindowRect(&shown);
  // The theme's rectangle is in the frame's client coordinates and is moved to the screen before
  // it is compared.
  CRect expected(*AsRect(m_frame.m_theme.Exchange.rcWnd));
  m_frame.ClientToScreen(&expected);
  EXPECT_EQ(expected, shown);
  for (int i = 0; i < 3; ++i) {
    CRect b;
    wnd.m_aButton[i].GetWindowRect(&b);
    // The button positions in the theme are relative to the notice window, so each button's screen
    // rectangle is converted back to that window first.
    wnd.ScreenToClient(&b);
    EXPECT_EQ(m_frame.m_theme.Exchange.ptBtn[i].x, b.left) << i;
    EXPECT_EQ(m_frame.m_theme.Exchange.ptBtn[i].y, b.top) << i;
    // The three command ids must be consecutive, as the clicks below also reach the buttons by
    // adding an index to the first id.
    EXPECT_EQ(ID_EXCHANGE_PAGE1 + i, wnd.m_aButton[i].GetDlgCtrlID());
  }

  // One point lies near the left edge at half height, the other near the top right, so the right
  // click is tried well away from the middle of the window.
  const POINT corners[] = {{5, shown.Height() / 2}, {shown.Width() - 8, 6}};
  for (const POINT& p : corners) {
    wnd.Show();
    wnd.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(wnd.IsWindowVisible());
    // Showing the notice again after the click must bring it back at the same place and size;
    // hiding it may not move it.
    wnd.Show();
    CRect again;
    wnd.GetWindowRect(&again);
    EXPECT_EQ(shown, again);
  }

  // The middle button's exchange dialog runs modally with the notice behind it.
  bool noticeVisible = false;
  // This runs inside the middle button's click, so that click returns only after the nested dialog
  // is cancelled. The action holds references to locals of this test and must not be called after
  // the test ends.
  m_frame.m_onExchange = [&] {
    CDlgExchange dlg(&m_frame);
    RunSteps([&] { return dlg.DoModalWithRate(1000); }, {[&] {
               if (!Visible(dlg)) return false;
               // The visibility has to be recorded while the dialog is open; a look afterwards
               // would not tell whether the notice had been hidden in between.
               noticeVisible = wnd.IsWindowVisible() != FALSE;
               Click(dlg.m_hWnd, IDCANCEL);
               return true;
             }});
  };
  m_frame.ClearCalls();
  // The clicks go out in id order, and the second one runs the whole exchange dialog before the
  // third is sent. The call list must therefore show the dialog between the two pages.
  for (int i = 0; i < 3; ++i) Click(wnd.m_hWnd, ID_EXCHANGE_PAGE1 + i);
  EXPECT_EQ((std::vector<std::string>{"OpenWebPage1()", "DoExchangeDialog()", "OpenWebPage2()"}), m_frame.m_calls);
  EXPECT_TRUE(noticeVisible);
  EXPECT_TRUE(wnd.IsWindowVisible());
  wnd.DestroyWindow();
}

}  // namespace
