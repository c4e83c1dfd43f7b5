#include <gtest/gtest.h>

#include "platform/net/WaitSlots.h"
#include "wire_test_util.h"

namespace {

CQMMessage Block(uint32_t id) {
  Bytes m = Msg(id, {1, 2, 3, 4});
  return CQMMessage::Copy(m.data(), m.size());
}

TEST(WaitSlots, ExpectedIdIsTheRequestWithTheReplyBitUnlessNamed) {
  EXPECT_EQ(ExpectedReplyId(0x200, 0), 0x80000200u);
  EXPECT_EQ(ExpectedReplyId(0x21A, 0x8000021A), 0x8000021Au);
  EXPECT_EQ(ExpectedReplyId(0, 0xb001), 0xb001u);  // waiting for an unsolicited message
}

TEST(WaitSlots, KeepZeroBeforeKeepOneMarksBothAndTheLaterOneTakesIt) {
  CWaitSlots slots;
  int note = slots.Acquire(0x80000200, false);
  int other = slots.Acquire(0x8000021A, true);
  int take = slots.Acquire(0x80000200, true);
  CQMMessage m = Block(0x80000200);
  const uint8_t* raw = m.Block();
  EXPECT_EQ(slots.Offer(m), CWaitSlots::OFFER_TAKEN);
  EXPECT_FALSE(m);
  EXPECT_TRUE(slots.Received(note));
  EXPECT_TRUE(slots.Received(take));
  EXPECT_FALSE(slots.Received(other));
  EXPECT_FALSE(slots.Release(note));  // keep 0 holds no packet
  CQMMessage reply = slots.Release(take);
  EXPECT_EQ(reply.Block(), raw);
}

TEST(WaitSlots, FirstKeepOneSlotTakesTheReplyAndLaterSlotsAreNotMarked) {
  CWaitSlots slots;
  int first = slots.Acquire(0x80000200, true);
  int later = slots.Acquire(0x80000200, false);
  CQMMessage m = Block(0x80000200);
  EXPECT_EQ(slots.Offer(m), CWaitSlots::OFFER_TAKEN);
  EXPECT_TRUE(slots.Received(first));
  EXPECT_FALSE(slots.Received(later));
}

// Two replies of one id while their waiters have not yet woken (nested
// waits): each waiter gets one, and a further one is dispatched; the first
// reply a slot took is never replaced.
TEST(WaitSlots, ASlotHoldingItsReplyPassesTheNextOneOn) {
  CWaitSlots slots;
  int outer = slots.Acquire(0x8000021A, true);
  int inner = slots.Acquire(0x8000021A, true);
  CQMMessage first = Block(0x8000021A), second = Block(0x8000021A), third = Block(0x8000021A);
  const uint8_t* rawFirst = first.Block();
  const uint8_t* rawSecond = second.Block();
  EXPECT_EQ(slots.Offer(first), CWaitSlots::OFFER_TAKEN);
  EXPECT_FALSE(slots.Received(inner));
  EXPECT_EQ(slots.Offer(second), CWaitSlots::OFFER_TAKEN);
  EXPECT_TRUE(slots.Received(inner));
  EXPECT_EQ(slots.Offer(third), CWaitSlots::OFFER_DISPATCH);
  EXPECT_TRUE(third);
  EXPECT_EQ(slots.Release(inner).Block(), rawSecond);
  EXPECT_EQ(slots.Release(outer).Block(), rawFirst);
}

TEST(WaitSlots, OnlyKeepZeroOrNoMatchGoesOnToDispatch) {
  CWaitSlots slots;
  int note = slots.Acquire(0x80000200, false);
  CQMMessage unrelated = Block(0x80000201);
  EXPECT_EQ(slots.Offer(unrelated), CWaitSlots::OFFER_DISPATCH);
  EXPECT_TRUE(unrelated);
  EXPECT_FALSE(slots.Received(note));
  CQMMessage noted = Block(0x80000200);
  EXPECT_EQ(slots.Offer(noted), CWaitSlots::OFFER_DISPATCH);
  EXPECT_TRUE(noted);
  EXPECT_TRUE(slots.Received(note));
  // Matching is on the full id: the request id without bit 31 is no reply.
  slots.Release(note);
  int again = slots.Acquire(0x80000200, true);
  CQMMessage request = Block(0x200);
  EXPECT_EQ(slots.Offer(request), CWaitSlots::OFFER_DISPATCH);
  EXPECT_FALSE(slots.Received(again));
}

TEST(WaitSlots, TenWaitsAtOnceAndTheEleventhFindsNoSlot) {
  CWaitSlots slots;
  for (int i = 0; i < WAIT_SLOT_COUNT; ++i) EXPECT_EQ(slots.Acquire(0x80000000u + i, true), i);
  EXPECT_EQ(slots.Acquire(0x80000100, true), -1);
  // A freed slot is reused first; the packet slot 3 took is freed by Clear
  // (ASan reports a leak otherwise).
  CQMMessage m = Block(0x80000003);
  slots.Offer(m);
  slots.Release(5);
  EXPECT_EQ(slots.Acquire(0x80000100, false), 5);
  EXPECT_EQ(slots.ActiveCount(), WAIT_SLOT_COUNT);
  slots.Clear();
  EXPECT_EQ(slots.ActiveCount(), 0);
}

TEST(WaitSlots, LogonRequestsAreTheTwoLogonIds) {
  EXPECT_TRUE(IsLogonRequest(0x200));
  EXPECT_TRUE(IsLogonRequest(0x100));
  EXPECT_FALSE(IsLogonRequest(0x201));
}

}  // namespace
