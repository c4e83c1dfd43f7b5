// The fan table's values, its filled slots and the built-in fan texts.
#include <gtest/gtest.h>

#include <cstring>

#include "mahjong/MahJongJudge.h"

namespace {

// Checks the table that InitFanTable fills: values by slot, which slots are filled and with which
// hooks, and the name and value texts. The fixture builds a new judge for each test and stops it
// in SetUp if the table cannot be made, so the tests read slots without checking again.
class FanTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, judge.InitFanTable()); }
  CMahJongJudge judge;
};

TEST_F(FanTable, GroupValuesAndTheValuesSetOverThem) {
  // Slots are picked mostly at the edges of runs of equal value, such as 6 and 7 (88, then 64), so
  // a shifted range shows up. Slot 21 is filled yet worth 0, so a zero value does not mark an
  // unfilled slot.
  const struct { int slot, value; } cases[] = {
      {0, 88}, {6, 88}, {7, 64}, {12, 64}, {13, 48}, {15, 32}, {18, 24}, {20, 24}, {21, 0},
      {26, 24}, {27, 16}, {33, 12}, {38, 8}, {41, 8}, {42, 88}, {43, 8}, {44, 1}, {45, 1},
      {46, 1}, {47, 3}, {48, 6}, {50, 6}, {51, 4}, {53, 6}, {54, 4}, {57, 4}, {58, 2},
      {59, 2}, {60, 3}, {61, 1}, {62, 2}, {63, 1}, {66, 2}, {67, 2}, {68, 1}, {73, 1},
      {79, 1}, {80, 1}, {81, 168}, {83, 158}, {84, 108}, {85, 88}, {87, 32}, {89, 6}, {90, 4},
      {92, 2}, {95, 2}, {96, 1}, {100, 1}, {101, 0}, {110, 0}, {111, 2}, {112, 2}, {113, 1},
      {114, 0}, {127, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.value, judge.m_FanTable[c.slot].nValue) << c.slot;
}

TEST_F(FanTable, FilledSlotsAndTheirHooks) {
  int filled = 0;
  for (int s = 0; s < FAN_SLOT_COUNT; ++s) {
    const FAN_TABLE_ENTRY& e = judge.m_FanTable[s];
    // Slots 0 to 100 are 101 entries and 111 to 113 add three, giving the 104 counted below.
    const bool shouldFill = s <= 100 || (s >= 111 && s <= 113);
    EXPECT_EQ(shouldFill, e.bFilled != 0) << s;
    if (!e.bFilled) {
      EXPECT_FALSE(e.bHasCheck || e.bHasDetail || e.pfnCheck || e.pfnDetail) << s;
      continue;
    }
    ++filled;
    const bool noCheck = s == 80 || s == 82 || s == 83 || s == 84 || s == 88 || s == 112 || s == 113;
    EXPECT_EQ(!noCheck, e.bHasCheck != 0) << s;
    EXPECT_EQ(s != 80, e.bHasDetail != 0) << s;
    // Only one direction is tested here: a cleared flag requires a null pointer. A set flag with
    // no pointer passes, except for the slots listed after the loop.
    if (!e.bHasCheck) {
      EXPECT_FALSE(e.pfnCheck) << s;
    }
  }
  EXPECT_EQ(104, filled);
  for (int s : {42, 47, 51, 59, 60, 61, 63, 66, 68, 73, 76, 77, 78, 79, 100, 111})
    EXPECT_TRUE(judge.m_FanTable[s].pfnCheck) << s;
}

TEST_F(FanTable, FanText) {
  char name[32], value[16];
  EXPECT_EQ(1, judge.GetFanText(42, name, sizeof(name), value, sizeof(value)));
  EXPECT_STREQ("无番和", name);
  EXPECT_STREQ("88番", value);
  EXPECT_EQ(1, judge.GetFanText(47, name, sizeof(name), value, sizeof(value)));
  EXPECT_STREQ("碰碰和", name);
  EXPECT_STREQ("3番", value);
  EXPECT_EQ(1, judge.GetFanText(0, name, sizeof(name), value, sizeof(value)));
  EXPECT_STREQ("大四喜", name);
  EXPECT_EQ(1, judge.GetFanText(99, name, sizeof(name), value, sizeof(value)));
  EXPECT_STREQ("季花杠上炮", name);

  // The fill shows that a refused slot leaves the buffer alone. Slot 100 is filled in the table
  // but has no text; 99 is the last that does.
  std::memset(name, 'x', sizeof(name));
  EXPECT_EQ(0, judge.GetFanText(100, name, sizeof(name), value, sizeof(value)));
  EXPECT_EQ(0, judge.GetFanText(-1, name, sizeof(name), value, sizeof(value)));
  EXPECT_EQ('x', name[0]);

  // Short buffers are never overrun.
  char small[4];
  std::memset(small, 'x', sizeof(small));
  // The stated size is 3 of 4 bytes, so the terminator must fall within index 2 and the last byte
  // acts as a guard. A null value buffer of size 0 is accepted.
  EXPECT_EQ(1, judge.GetFanText(84, small, 3, nullptr, 0));
  EXPECT_EQ(0, small[2]);
  EXPECT_EQ('x', small[3]);
}

}  // namespace
