// The send limit, the error strings and the wait decisions.
#include <gtest/gtest.h>

#include <deque>

#include "base/MsgBody.h"
#include "platform/net/NetErrors.h"
#include "platform/net/WaitStep.h"
#include "wire_test_util.h"

namespace {

TEST(SendLimit, WholeMessageUpTo65536BytesIsSent) {
  struct Case {
    uint32_t id;
    uint32_t length;
    bool ok;
  } cases[] = {
      {0xb016, 65536 - 8, true},       {0xb016, 65536 - 7, false},
      {0x8000b014, 65536 - 12, true},  {0x8000b014, 65536 - 11, false},
      {0xb016, 0xFFFFFFFFu, false},    // no wrap of header + length
  };
  for (const Case& c : cases) {
    Bytes h;
    Put32(h, c.id);
    Put32(h, c.length);
    Put32(h, 0);
    uint64_t total = 0;
    EXPECT_EQ(MsgSendSizeOk(h.data(), &total), c.ok) << std::hex << c.id << " " << c.length;
    EXPECT_EQ(total, MsgHeaderSize(c.id) + uint64_t(c.length));
  }
}

TEST(HeaderSize, ReplyBitAddsTheStatusWord) {
  EXPECT_EQ(MsgHeaderSize(0x200), 8u);
  EXPECT_EQ(MsgHeaderSize(0x40000200), 8u);
  EXPECT_EQ(MsgHeaderSize(0x80000200), 12u);
  EXPECT_EQ(MsgHeaderSize(MSG_ERROR_ID), 12u);
  EXPECT_TRUE(MsgIsCompressed(0xC0000200));
  EXPECT_FALSE(MsgIsCompressed(MSG_ERROR_ID));
  EXPECT_FALSE(MsgIsCompressed(0x80000200));
}

TEST(ReportError, ErrorCodesPickTheirStrings) {
  const struct {
    int error;
    unsigned id;
  } table[] = {
      {-1, 0},         {0, 29900},      {10054, 29900}, {10052, 29902}, {10053, 29903},
      {10060, 29907},  {10061, 29901},  {10201, 29904}, {10202, 29905}, {11001, 29909},
      {10203, 29906},  {10300, 29906},  {NET_ERR_PROTOCOL, 29906},       {12345, 29906},
  };
  for (const auto& row : table) EXPECT_EQ(ErrorStringId(row.error), row.id) << row.error;
  EXPECT_EQ(ReportErrorStringId(10054, true, false), 29900u);
  EXPECT_EQ(ReportErrorStringId(10054, false, false), 0u);
  EXPECT_EQ(ReportErrorStringId(10060, true, true), 0u);
}

// A scripted clock and user.
struct FakeHooks : IWaitHooks {
  uint32_t now = 0;
  std::deque<int> answers;
  int asked = 0, pumped = 0, slept = 0;
  bool quit = false;
  uint32_t Now() override { return now; }
  int Ask(unsigned id, unsigned flags) override {
    EXPECT_EQ(id, IDS_NET_KEEP_WAITING);
    EXPECT_EQ(flags, 0x24u);
    ++asked;
    int a = answers.empty() ? 7 /* IDNO */ : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  bool Pump() override {
    ++pumped;
    return !quit;
  }
  void Sleep(unsigned ms) override {
    EXPECT_EQ(ms, 10u);
    ++slept;
  }
};

TEST(WaitStep, PumpsOrSleepsUntilTheTimeOut) {
  FakeHooks h;
  WAIT_STATE s;
  uint32_t start = 0;
  h.now = 29999;
  EXPECT_EQ(WaitStep(s, &start, true, h), 1);
  EXPECT_EQ(WaitStep(s, &start, false, h), 1);
  EXPECT_EQ(h.pumped, 1);
  EXPECT_EQ(h.slept, 1);
  EXPECT_EQ(h.asked, 0);
}

TEST(WaitStep, EveryThirtySecondsTheUserIsAsked) {
  FakeHooks h;
  h.answers = {WAIT_IDYES, 7};
  WAIT_STATE s;
  uint32_t start = 0xFFFFF000u;  // the tick counter wraps during the wait
  h.now = start + 30000;
  EXPECT_EQ(WaitStep(s, &start, true, h), 1);
  EXPECT_EQ(start, h.now);  // "yes" restarts the period
  h.now += 29000;
  EXPECT_EQ(WaitStep(s, &start, true, h), 1);
  EXPECT_EQ(h.asked, 1);
  h.now += 1000;
  EXPECT_EQ(WaitStep(s, &start, true, h), 0);
  EXPECT_EQ(h.asked, 2);
  EXPECT_TRUE(s.declined);
  EXPECT_EQ(s.lastError, 10060);
}

// Ways a wait ends without asking: time-out with messages off, and the
// quit message taken by the pump (it is posted again by the pump).
TEST(WaitStep, GivesUpSilently) {
  const struct {
    const char* what;
    bool messagesOn;
    bool quit;
    uint32_t now;
  } cases[] = {{"messages off, 30 s", false, false, 30000}, {"quit in the pump", true, true, 0}};
  for (const auto& c : cases) {
    FakeHooks h;
    h.quit = c.quit;
    h.now = c.now;
    WAIT_STATE s;
    s.messagesOn = c.messagesOn;
    uint32_t start = 0;
    EXPECT_EQ(WaitStep(s, &start, true, h), 0) << c.what;
    EXPECT_EQ(h.asked, 0) << c.what;
    EXPECT_FALSE(s.declined) << c.what;
    EXPECT_EQ(s.lastError, 10060) << c.what;
  }
}

}  // namespace
