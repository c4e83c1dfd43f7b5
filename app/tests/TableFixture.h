// A table of four set up through the frame's game-message switch, and a
// frame that keeps what it would send: the fixtures of the Wine tests of
// the table's windows and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/tests/FrameWineSupport.h"
#include "base/MsgBody.h"
#include "base/MsgHeader.h"
#include "client/GameProtocol.h"
#include "odctrls/ODCtrl.h"

namespace tabletest {

inline CQMMessage Words(uint32_t id, std::initializer_list<int32_t> words, uint32_t status = 0) {
  CMsgWriter w(id, status);
  for (int32_t v : words) w.I32(v);
  return w.Detach();
}

// Four players "p0" to "p3" with their names "座位0" to "座位3", money
// 1000 + seat and a second balance of 50.
inline CQMMessage BaseInfo() {
  CMsgWriter w(GM_BASE_INFO);
  for (int32_t v : {1, 0, 4, 0x7F, 0, 2, 3, 3}) w.I32(v);
  w.U32(56);
  for (int i = 0; i < 4; ++i) {
    char id[20] = {}, name[20] = {};
    std::snprintf(id, sizeof id, "p%d", i);
    std::snprintf(name, sizeof name, "座位%d", i);
    w.Text(id, 20).Text(name, 20).I32(0).I32(1000 + i).I32(50).I32(10);
  }
  return w.Detach();
}

// GM_TABLE_INFO with the given body words set (the table flags are word 32,
// the charge number word 40).
inline CQMMessage TableInfo(const std::map<int, uint32_t>& words = {}) {
  CMsgWriter w(GM_TABLE_INFO);
  for (int i = 0; i < GAME_TABLE_INFO_BODY / 4; ++i) {
    const auto at = words.find(i);
    w.U32(at == words.end() ? 0 : at->second);
  }
  return w.Detach();
}
enum { TABLE_INFO_FLAGS_WORD = 32, TABLE_INFO_CHARGE_WORD = 40 };

// The own chair is 0 (the launch block's default in the tests).
struct Table {
  CMainFrame* frame;
  void Send(const CQMMessage& msg) { frame->OnGameMessage(msg); }
  // The set-up, the table's record, without the ready replies.
  void Open(const std::map<int, uint32_t>& tableWords = {}) {
    theApp.m_nLogonPlayers = 4;  // as the logon reply gave them
    Send(BaseInfo());
    Send(TableInfo(tableWords));
  }
  void SetUp(const std::map<int, uint32_t>& tableWords = {}) {
    Open(tableWords);
    for (int s = 0; s < 4; ++s) Send(Words(GM_READY_REPLY, {s, 0, 1, 0, 0, 1, 0, 0, 0, 0}, 1));
    Send(Words(GM_SEATING, {0, 1, 2, 3, 0, -1}));
  }
};

// A frame that keeps what it would send (it has no connection).
class CSendingFrame : public CMainFrame {
 public:
  int SendMsg(const void* msg, int) override {
    const uint8_t* m = static_cast<const uint8_t*>(msg);
    sent.push_back(MsgId(m));
    const uint8_t* body = m + MsgHeaderSize(MsgId(m));
    bodies.emplace_back(body, body + MsgLength(m));
    return 1;
  }
  void ClearSent() {
    sent.clear();
    bodies.clear();
  }
  std::vector<uint32_t> sent;
  std::vector<std::vector<uint8_t>> bodies;
};

// The skinned control library, started once as start-up starts it, with
// the platform's skin of the runnable tree: the dialogs' templates use its
// controls.
inline void StartSkinnedControls(const std::string& dist) {
  static bool started = false;
  if (started) return;
  started = true;
  EXPECT_EQ(1, ODCtrlInit((dist + "\\platform\\odctrls\\VEKO_skn.ini").c_str(), 1));
}

// The visible dialog of this thread that holds control `id`.
struct FindArgs {
  int id;
  HWND found;
};
inline BOOL CALLBACK FindDialogWith(HWND wnd, LPARAM p) {
  FindArgs* a = reinterpret_cast<FindArgs*>(p);
  char cls[16] = {};
  ::GetClassNameA(wnd, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(wnd) && ::GetDlgItem(wnd, a->id)) {
    a->found = wnd;
    return FALSE;
  }
  return TRUE;
}
inline HWND DialogWith(int id) {
  FindArgs a = {id, NULL};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialogWith, reinterpret_cast<LPARAM>(&a));
  return a.found;
}

// A button's click, posted: the dialog takes it in its own loop.
inline void Post(HWND dlg, int id) {
  ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

// A table window of 1024 x 768 that keeps what it sends, with its table
// (set up by each test), closed after the test.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSkinnedControls(frametest::DIST);
    frame = new CSendingFrame;
    ASSERT_TRUE(frametest::OpenFrame(1024, 768, frame));
    table.frame = frame;
  }
  void TearDown() override {
    if (frame && frame->m_hWnd) frametest::CloseFrame(frame);
  }
  // The one message the frame sent since the last clear, its body.
  std::vector<uint8_t> OnlySent(uint32_t id) {
    EXPECT_EQ(std::vector<uint32_t>{id}, frame->sent);
    return frame->bodies.empty() ? std::vector<uint8_t>() : frame->bodies.back();
  }
  CSendingFrame* frame = nullptr;
  Table table{nullptr};
};

}  // namespace tabletest
