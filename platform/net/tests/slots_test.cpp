#include <gtest/gtest.h>

#include "platform/net/WaitSlots.h"
#include "wire_test_util.h"

namespace {

QMMsgPtr Block(uint32_t id) {
  Bytes m = Msg(id, {1, 2, 3, 4});
  QMMsgPtr p(static_cast<uint8_t*>(std::malloc(m.size())));
  std::copy(m.begin(), m.end(), p.get());
  return p;
}

TEST(WaitSlots, ExpectedIdIsTheRequestWithTheReplyBitUnlessNamed) {
  EXPECT_EQ(QMExpectedReplyId(0x200, 0), 0x80000200u);
  EXPECT_EQ(QMExpectedReplyId(0x21A, 0x8000021A), 0x8000021Au);
  EXPECT_EQ(QMExpectedReplyId(0, 0xb001), 0xb001u);  // waiting for an unsolicited message
}

TEST(WaitSlots, KeepZeroBeforeKeepOneMarksBothAndTheLaterOneTakesIt) {
  CWaitSlots slots;
  int note = slots.Acquire(0x80000200, false);
  int other = slots.Acquire(0x8000021A, true);
  int take = slots.Acquire(0x80000200, true);
  QMMsgPtr m = Block(0x80000200);
  const uint8_t* raw = m.get();
  EXPECT_EQ(slots.Offer(m), CWaitSlots::kTaken);
  EXPECT_FALSE(m);
  EXPECT_TRUE(slots.Received(note));
  EXPECT_TRUE(slots.Received(take));
  EXPECT_FALSE(slots.Received(other));
  EXPECT_FALSE(slots.Release(note));  // keep 0 holds no packet
  QMMsgPtr reply = slots.Release(take);
  EXPECT_EQ(reply.get(), raw);
}

TEST(WaitSlots, FirstKeepOneSlotTakesTheReplyAndLaterSlotsAreNotMarked) {
  CWaitSlots slots;
  int first = slots.Acquire(0x80000200, true);
  int later = slots.Acquire(0x80000200, false);
  QMMsgPtr m = Block(0x80000200);
  EXPECT_EQ(slots.Offer(m), CWaitSlots::kTaken);
  EXPECT_TRUE(slots.Received(first));
  EXPECT_FALSE(slots.Received(later));
}

TEST(WaitSlots, OnlyKeepZeroOrNoMatchGoesOnToDispatch) {
  CWaitSlots slots;
  int note = slots.Acquire(0x80000200, false);
  QMMsgPtr unrelated = Block(0x80000201);
  EXPECT_EQ(slots.Offer(unrelated), CWaitSlots::kDispatch);
  EXPECT_TRUE(unrelated);
  EXPECT_FALSE(slots.Received(note));
  QMMsgPtr noted = Block(0x80000200);
  EXPECT_EQ(slots.Offer(noted), CWaitSlots::kDispatch);
  EXPECT_TRUE(noted);
  EXPECT_TRUE(slots.Received(note));
  // Matching is on the full id: the request id without bit 31 is no reply.
  slots.Release(note);
  int again = slots.Acquire(0x80000200, true);
  QMMsgPtr request = Block(0x200);
  EXPECT_EQ(slots.Offer(request), CWaitSlots::kDispatch);
  EXPECT_FALSE(slots.Received(again));
}

TEST(WaitSlots, TenWaitsAtOnceAndTheEleventhFindsNoSlot) {
  CWaitSlots slots;
  for (int i = 0; i < QM_WAIT_SLOT_COUNT; ++i) EXPECT_EQ(slots.Acquire(0x80000000u + i, true), i);
  EXPECT_EQ(slots.Acquire(0x80000100, true), -1);
  // A freed slot is reused first; the packet slot 3 took is freed by Clear
  // (ASan reports a leak otherwise).
  QMMsgPtr m = Block(0x80000003);
  slots.Offer(m);
  slots.Release(5);
  EXPECT_EQ(slots.Acquire(0x80000100, false), 5);
  EXPECT_EQ(slots.ActiveCount(), QM_WAIT_SLOT_COUNT);
  slots.Clear();
  EXPECT_EQ(slots.ActiveCount(), 0);
}

TEST(WaitSlots, LogonRequestsAreTheTwoLogonIds) {
  EXPECT_TRUE(QMIsLogonRequest(0x200));
  EXPECT_TRUE(QMIsLogonRequest(0x100));
  EXPECT_FALSE(QMIsLogonRequest(0x201));
}

}  // namespace
