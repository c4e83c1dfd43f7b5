// The props object against the platform's prop-service stand-in, created
// through COM as the program creates it: a whole use from the service's
// action event to the use message (a seat clicked on the table, a tile kind
// picked in the picker), the service's other events through its connection
// point, a refusal, a failing method switching props off with the
// game going on, and a second start making a new service. The messages
// sent go to files the scripted peer's parsers read
// (tests/test_props_wine_golden.py).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/QMMessage.h"
#include "gamewnd/fanhelper/tests/ModalDriver.h"
#include "gamewnd/props/Item.h"
#include "gamewnd/tests/TestFrame.h"
#include "tests/support/golden_files.h"

namespace {

std::vector<uint8_t> Golden(const char* name) {
  std::vector<uint8_t> m = ReadFile(BinaryDir() + "/peer-golden-props/" + name + ".bin");
  EXPECT_FALSE(m.empty()) << "no golden file " << name;
  return m;
}

void WriteForPeer(const char* name, const std::vector<uint8_t>& msg) {
  const std::string dir = BinaryDir() + "/wine-golden-props";
  ::CreateDirectoryA(dir.c_str(), NULL);
  std::ofstream(dir + "/" + name + ".bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(msg.data()), static_cast<std::streamsize>(msg.size()));
}

std::vector<std::string> ServiceLog() { return ReadTextLines("PropService.log"); }

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.compare(0, prefix.size(), prefix) == 0;
  return n;
}

class PropsCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ::DeleteFileA("PropService.log");
    ASSERT_TRUE(m_frame.Open());
    m_frame.m_settings.ShowFlash = 1;
    m_item = new CItem(&m_frame);
  }
  void TearDown() override {
    delete m_item;
    m_frame.Close();
  }
  bool Hand(const char* name) { return m_item->HandMessage(CQMMessage::Copy(Golden(name).data(), Golden(name).size())); }
  // Starts the service and puts its bar up as the frame does.
  void Enable() {
    ASSERT_TRUE(m_item->InitService()) << "the prop-service stand-in is registered";
    m_item->ApplyLayout();
    const ThemeRect& bar = m_frame.m_theme.MainWnd.rcMagicBar;
    ASSERT_TRUE(m_item->CreateBar(bar.left, bar.top, bar.right, bar.bottom, false));
  }

  CTestFrame m_frame;
  CItem* m_item = nullptr;
};

TEST_F(PropsCycle, AWholeUseFromTheActionEventToTheUseMessage) {
  Enable();
  // The service's action event: the action message goes straight to the
  // socket, the prop cursor is taken.
  EXPECT_TRUE(Hand("fire_action"));
  ASSERT_EQ(1u, m_frame.m_socketMsgs.size());
  WriteForPeer("cycle_action", m_frame.m_socketMsgs[0]);
  EXPECT_EQ(11004u, m_item->GetCurrentProp());
  EXPECT_TRUE(m_item->ApplyCursor());

  // Two steps: a seat, then a tile kind from the picker.
  EXPECT_TRUE(Hand("use_two_steps"));
  EXPECT_FALSE(m_frame.Calls("ShowTip").empty());
  EXPECT_TRUE(m_item->IsSelectingTarget());
  const ThemeRect& seat2 = m_frame.m_theme.MainWnd.rcAvatar[m_frame.GetScreenSeat(2)];
  fhtest::CModalDriver picker("#32770", [](HWND wnd) {
    ::UpdateWindow(wnd);
    fhtest::ClickClient(wnd, 65, 80, false);  // the face of 0x330
    return true;
  });
  m_item->OnTableClick(0, (seat2.left + seat2.right) / 2, (seat2.top + seat2.bottom) / 2);
  EXPECT_TRUE(picker.Answered());
  EXPECT_FALSE(picker.TimedOut());
  ASSERT_EQ(2u, m_frame.m_socketMsgs.size());
  WriteForPeer("cycle_use", m_frame.m_socketMsgs[1]);
  EXPECT_FALSE(m_item->IsSelectingTarget());
  EXPECT_FALSE(m_item->ApplyCursor()) << "the cursor goes with the use";

  // The server's result: the use is told to the service, its effect played.
  EXPECT_TRUE(Hand("cycle_result_used"));
  const std::vector<std::string> log = ServiceLog();
  EXPECT_EQ(1, Count(log, "EndUse 11004 1")) << "log:\n" << ::testing::PrintToString(log);
  EXPECT_EQ(1, Count(log, "PlayEffect 11004"));
}

TEST_F(PropsCycle, TheServicesOtherEventsArriveThroughItsConnectionPoint) {
  Enable();
  EXPECT_TRUE(Hand("fire_send"));
  ASSERT_EQ(1u, m_frame.m_socketMsgs.size());
  EXPECT_EQ(0xB0EEu, MsgId(m_frame.m_socketMsgs[0].data()));
  EXPECT_TRUE(Hand("fire_send_null"));
  EXPECT_EQ(1u, m_frame.m_socketMsgs.size()) << "no message, nothing sent";
  int x = 0, y = 0;
  CItem::SetBarPosition(30, 10);
  EXPECT_TRUE(Hand("fire_move"));  // -50, 6
  CItem::GetBarPosition(&x, &y);
  EXPECT_EQ(30, x);
  EXPECT_EQ(16, y);
  EXPECT_TRUE(Hand("fire_flash"));
  EXPECT_EQ(9, Count(ServiceLog(), "SetPropState 110"));
}

TEST_F(PropsCycle, AFailingMethodSwitchesPropsOffAndTheGameGoesOn) {
  Enable();
  EXPECT_TRUE(Hand("fail_set_prop_state"));
  EXPECT_FALSE(Hand("prop_state")) << "the failure is reported once";
  EXPECT_FALSE(m_item->HasService());
  EXPECT_TRUE(Hand("prop_state"));
  m_item->ResetPropStates();
  EXPECT_TRUE(m_item->DrawBar(NULL));
  // A second enable makes a new service, which works (the stand-in's
  // chosen failures hold for every service it makes until cleared).
  Enable();
  EXPECT_TRUE(Hand("fail_none"));
  EXPECT_TRUE(m_item->HasService());
  EXPECT_TRUE(Hand("prop_state"));
  EXPECT_TRUE(m_item->HasService());
  EXPECT_EQ(2, Count(ServiceLog(), "Initialize 22032"));
}

TEST_F(PropsCycle, ARefusalEndsTheUseAtTheService) {
  Enable();
  // The refusal's box, when it shows, is answered at once.
  fhtest::CModalDriver box("#32770", [&](HWND wnd) {
    ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_TRUE(Hand("cycle_result_refused"));
  EXPECT_EQ(1, Count(ServiceLog(), "EndUse 11004 0"));
}

}  // namespace
