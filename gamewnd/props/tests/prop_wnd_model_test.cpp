// The prop windows' rules: the confirmation window's tiles and OK, the draw
// window's uses and finish, the information window's counts, and the
// count-down the three share.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/GameProtocol.h"
#include "gamewnd/props/PropWndModel.h"

namespace {

// ---- the count-down

TEST(PropCountdown, RunsOutOnTheTickThatLeavesLessThanOneAndThenStops) {
  // A start of 20 runs out on tick 20. Starts of 1 and 0 both run out on the first tick, as each
  // is then below one, while -1 never starts the count.
  struct Case {
    int start;
    int ticksUntilOut;  // -1: never
  } cases[] = {{20, 20}, {1, 1}, {0, 1}, {-1, -1}};
  for (const Case& c : cases) {
    CPropCountdown t;
    t.Start(c.start);
    int out = -1;
    // The limit of 30 lies above the longest start, so an answer of -1 means the count never ran
    // out, not that the loop gave up early.
    for (int i = 1; i <= 30 && out < 0; ++i)
      if (t.Tick()) out = i;
    EXPECT_EQ(c.ticksUntilOut, out) << c.start;
    EXPECT_FALSE(t.Running()) << c.start;
    EXPECT_FALSE(t.Tick()) << "a stopped count-down never runs out again";
  }
}

TEST(PropCountdown, TheCountShowsFromOneUp) {
  CPropCountdown t;
  t.Start(2);
  EXPECT_TRUE(t.Shows());
  t.Tick();
  EXPECT_TRUE(t.Shows());
  EXPECT_EQ(1, t.Seconds());
  t.Tick();
  EXPECT_FALSE(t.Shows());
}

// ---- the confirmation window

TEST(PropConfirm, TheTileCountIsCappedAtThree) {
  // Negative counts become 0 and anything above 3 becomes 3.
  const int given[] = {-2, 0, 1, 2, 3, 4, 7};
  const int kept[] = {0, 0, 1, 2, 3, 3, 3};
  for (size_t i = 0; i < sizeof given / sizeof *given; ++i) {
    CPropConfirmModel m;
    m.Show(10, given[i]);
    EXPECT_EQ(kept[i], m.TileCount()) << given[i];
    int added = 0;
    // Five different codes are offered, more than the cap, so every case also meets at least two
    // refusals, which Add answers with a negative index.
    for (uint32_t code = 0x111; code < 0x116; ++code)
      if (m.Add(code) >= 0) ++added;
    EXPECT_EQ(kept[i], added) << "no more tiles than the count are shown";
    EXPECT_EQ(0, m.Remaining());
  }
}

TEST(PropConfirm, SlotsHoldCodePlusOneAndOkIsEnabledExactlyWhileATileIsPicked) {
  // op: +code adds, -code removes; then the slots, the count still to pick
  // and OK.
  struct Step {
    char op;
    uint32_t code;
    // It is -1 when Add finds the count reached or Remove does not find the code.
    int slot;  // answered slot index
    // A slot stores the code plus one so that 0 can mean empty: 0x111 is held as 0x112, and code 0
    // as 1.
    uint32_t slots[3];
    int remaining;
    bool ok;
  } steps[] = {
      {'+', 0x111, 0, {0x112, 0, 0}, 1, true},
      {'+', 0x251, 1, {0x112, 0x252, 0}, 0, true},
      {'+', 0x321, -1, {0x112, 0x252, 0}, 0, true},  // the count is reached
      {'-', 0x111, 0, {0, 0x252, 0}, 1, true},
      {'-', 0x111, -1, {0, 0x252, 0}, 1, true},  // not held: nothing
      {'-', 0x112, -1, {0, 0x252, 0}, 1, true},  // the slot's own value is not a code
      {'+', 0x000, 0, {0x001, 0x252, 0}, 0, true},  // code 0 still fills a slot
      {'-', 0x000, 0, {0, 0x252, 0}, 1, true},
      {'-', 0x251, 1, {0, 0, 0}, 2, false},  // the last one gone: OK off
  };
  CPropConfirmModel m;
  m.Show(15, 2);
  EXPECT_FALSE(m.OkEnabled()) << "OK is off when shown";
  int i = 0;
  // The steps share one model, so each row builds on the one before and their order matters.
  // Removing a tile leaves a gap and does not shift the others: once 0x111 is gone, 0x251 stays in
  // slot 1 and the next tile goes into slot 0.
  for (const Step& s : steps) {
    const int slot = s.op == '+' ? m.Add(s.code) : m.Remove(s.code);
    EXPECT_EQ(s.slot, slot) << "step " << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.slots[k], m.Slot(k)) << "step " << i << " slot " << k;
    EXPECT_EQ(s.remaining, m.Remaining()) << "step " << i;
    EXPECT_EQ(s.ok, m.OkEnabled()) << "step " << i;
    ++i;
  }
}

TEST(PropConfirm, ClearAnswersTheHeldCodesForUnmarking) {
  CPropConfirmModel m;
  m.Show(-1, 3);
  m.Add(0x111);
  m.Add(0x122);
  m.Add(0x133);
  // Empties the middle slot, so the check below shows that Clear packs the codes it answers
  // without gaps.
  m.Remove(0x122);
  uint32_t codes[3] = {0, 0, 0};
  // Clear writes the codes themselves, not the stored code plus one, and returns how many it
  // wrote. A second call finds nothing and returns 0.
  ASSERT_EQ(2, m.Clear(codes));
  EXPECT_EQ(0x111u, codes[0]);
  EXPECT_EQ(0x133u, codes[1]);
  EXPECT_EQ(0, m.Selected());
  EXPECT_FALSE(m.OkEnabled());
  EXPECT_EQ(-1, m.m_time.Seconds()) << "seconds -1: no count-down";
  EXPECT_EQ(0, m.Clear(codes));
}

// ---- the draw window

struct DrawPress {
  char press;  // 'a' again, 'd' done, 'f' a result sets the finish flag
  int flag;    // for 'f'
  // The parts of the action the press should answer: finish closes a use with at least one draw
  // made, end closes one with none.
  bool send, hide, finish, end;
  // Compared only when the press finishes; in other rows the number has no effect.
  int finishFlag;
  // Draws made as read after the press. A finish has already put it back to 0, so the last of two
  // uses shows 0, not 2.
  int made;
};

// A result for 11005 arriving between presses.
DrawPress Result(int kind) { return DrawPress{'f', kind, false, false, false, false, 0, 0}; }

TEST(PropDraw, FinishRules) {
  struct Case {
    const char* name;
    int allowed;
    std::vector<DrawPress> presses;
  } cases[] = {
      {"two uses, no result: finished with 1",
       2,
       {{'a', 0, true, false, false, false, 1, 1}, {'a', 0, true, true, true, false, 1, 0}}},
      {"the latest result's kind is passed on",
       2,
       {Result(0),
        {'a', 0, true, false, false, false, 1, 1},
        Result(2),
        {'a', 0, true, true, true, false, 2, 0}}},
      {"done before any draw ends the use unfinished",
       2,
       {{'d', 0, false, true, false, true, 1, 0}}},
      {"done after one draw finishes it",
       2,
       {{'a', 0, true, false, false, false, 1, 1}, Result(0), {'d', 0, false, true, true, false, 0, 0}}},
      {"after the last use a press does nothing",
       1,
       {{'a', 0, true, true, true, false, 1, 0}, {'a', 0, false, false, false, false, 1, 0}}},
  };
  for (const Case& c : cases) {
    CPropDrawModel m;
    // Each case gets a fresh model, whose finish flag is 1 until a result changes it.
    m.Show(20, 11005, 7, 9, c.allowed);
    int i = 0;
    for (const DrawPress& p : c.presses) {
      ++i;
      // A result gives no action to compare, so it only sets the flag for later presses. It still
      // counts in the press number shown on failure.
      if (p.press == 'f') {
        m.SetFinishFlag(p.flag);
        continue;
      }
      PROP_DRAW_ACTION a = p.press == 'a' ? m.Again() : m.Done();
      EXPECT_EQ(p.send, a.bSend) << c.name << " press " << i;
      EXPECT_EQ(p.hide, a.bHide) << c.name << " press " << i;
      EXPECT_EQ(p.finish, a.bFinish) << c.name << " press " << i;
      EXPECT_EQ(p.end, a.bEnd) << c.name << " press " << i;
      if (a.bFinish) {
        EXPECT_EQ(p.finishFlag, a.nFlag) << c.name << " press " << i;
      }
      EXPECT_EQ(p.made, m.Made()) << c.name << " press " << i;
    }
  }
}

TEST(PropDraw, AFinishPutsTheFlagBackToOneAndClearsTheValue) {
  CPropDrawModel m;
  m.Show(20, 11005, 1, 2, 2);
  m.SetFinishFlag(0);
  m.Again();
  EXPECT_EQ(1, m.Remaining());
  // The action carries the flag as it was before the reset: 0 here, although the model already
  // answers 1 afterwards.
  PROP_DRAW_ACTION a = m.Done();
  EXPECT_TRUE(a.bFinish);
  EXPECT_EQ(0, a.nFlag);
  EXPECT_EQ(1, m.FinishFlag());
  EXPECT_EQ(0u, m.Value());
  EXPECT_EQ(0, m.Allowed());
  EXPECT_FALSE(m.m_time.Running());
}

TEST(PropDraw, TheUseMessageIsTheHeadAloneWithTheParametersAsTheValue) {
  CPropDrawModel m;
  m.Show(20, 11005, 0x11223344u, 0x55667788u, 2);
  CMsgWriter w = m.UseMessage(6, "tester", "second-text-that-is-longer-than-twenty");
  ASSERT_TRUE(w.Ok());
  // Eight bytes of header, the id and then the length, come before the 64-byte body. The length
  // field counts the body alone.
  ASSERT_EQ(8u + 64u, w.Size());
  uint32_t id = 0, length = 0;
  std::memcpy(&id, w.Data(), 4);
  std::memcpy(&length, w.Data() + 4, 4);
  EXPECT_EQ(uint32_t(GM_PROP_USE), id);
  EXPECT_EQ(64u, length);
  PROP_MSG_BODY head;
  std::memcpy(&head, w.Data() + 8, sizeof head);
  EXPECT_EQ(11005u, head.nProp);
  EXPECT_EQ(0u, head.nZero);
  EXPECT_EQ(0x11223344u, head.nValueLow);
  EXPECT_EQ(0x55667788u, head.nValueHigh);
  EXPECT_EQ(2, head.nSeat) << "chair 6 modulo 4";
  EXPECT_EQ(2, head.nSeatOrFlag);
  EXPECT_STREQ("tester", head.szUserId);
  // The text is longer than the field, so 19 characters and the terminator remain.
  EXPECT_EQ(19u, std::strlen(head.szUserText2)) << "cut within its field";
  EXPECT_EQ(0u, head.nStep);
}

// ---- the information window

TEST(PropFind, EveryOtherSeatAtItsScreenPositionAndTheFifthAtTheOwn) {
  CPropFindModel m;
  const int32_t counts[4] = {10, 11, 12, 13};
  m.SetInfo(0x215, counts, 99);
  EXPECT_EQ(0x216u, m.TileSlot()) << "the sprite gets code + 1";
  struct Case {
    int own;
    // Indexed by seat, giving the screen position of each; the own seat's entry does not lead to a
    // label of its own.
    int screen[4];
    std::vector<PROP_FIND_LABEL> labels;
  } cases[] = {
      {3, {0, 1, 2, 3}, {{0, 10}, {1, 11}, {2, 12}, {3, 99}}},
      {1, {2, 3, 0, 1}, {{2, 10}, {0, 12}, {1, 13}, {3, 99}}},
      {0, {3, 0, 1, 2}, {{0, 11}, {1, 12}, {2, 13}, {3, 99}}},
      {0, {3, 0, -1, 7}, {{0, 11}, {3, 99}}},  // no screen position: not drawn
  };
  for (const Case& c : cases) {
    PROP_FIND_LABEL out[5];
    // Labels come in seat order with the fifth count last. For own seat 1, seat 0 gives point 2
    // with 10, seat 1 is passed over, seats 2 and 3 give points 0 and 1 with 12 and 13, and 99
    // goes to point 3.
    const int n = m.Labels(c.own, c.screen, out);
    // Must stop the test on a mismatch, because the loop below uses n to index the expected
    // labels.
    ASSERT_EQ(int(c.labels.size()), n) << "own " << c.own;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(c.labels[i].nPoint, out[i].nPoint) << "own " << c.own << " label " << i;
      EXPECT_EQ(c.labels[i].nValue, out[i].nValue) << "own " << c.own << " label " << i;
    }
  }
}

}  // namespace
