// The skin button's decisions: cells and runs of 4- and 5-cell strips,
// the state precedence, animated runs, the region index, the state-run
// check, the caption's cut and the hot state machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamewnd/SkinButtonModel.h"

namespace {

// Picks the state from the three flags and looks up its cell in one call. The model is passed by
// reference because drawing also settles the frame counter, so a call here can affect which cell a
// later one returns.
int Cell(CSkinButtonModel& m, bool disabled, bool selected, bool hot) {
  return m.CellToDraw(CSkinButtonModel::ChooseState(disabled, selected, hot));
}

TEST(SkinButtonModel, FourCellsGiveOneCellPerState) {
  CSkinButtonModel m;
  // The cell width is the strip width over the count, 200 / 4 = 50, so cell 3 starts at x = 3 x 50
  // = 150.
  ASSERT_TRUE(m.SetStrip(200, 30, 4));
  EXPECT_EQ(50, m.m_nCellWidth);
  EXPECT_EQ(30, m.m_nCellHeight);
  // precedence: disabled, pressed, hot, normal
  const struct {
    bool disabled, selected, hot;
    int cell;
  } cases[] = {{false, false, false, 0}, {false, false, true, 1}, {false, true, true, 2},
               {false, true, false, 2},  {true, true, true, 3},   {true, false, false, 3}};
  for (const auto& c : cases) EXPECT_EQ(c.cell, Cell(m, c.disabled, c.selected, c.hot));
  EXPECT_EQ(150, m.SourceX(3));
}

TEST(SkinButtonModel, OtherCountsShowCellZeroUntilTheyGetRuns) {
  CSkinButtonModel m;
  // Only a 4-cell strip gets a run per state from SetStrip itself; with 5 cells the states checked
  // here fall back to cell 0 until SetStateOffsets succeeds.
  ASSERT_TRUE(m.SetStrip(250, 30, 5));
  for (bool hot : {false, true}) EXPECT_EQ(0, Cell(m, false, false, hot));
  EXPECT_EQ(0, Cell(m, true, false, false));
  // runs first {0, 2, 3, 4}: normal shows 0, and cell 1 is never shown
  const int first[4] = {0, 2, 3, 4}, count[4] = {1, 1, 1, 1};
  ASSERT_TRUE(m.SetStateOffsets(first, count));
  EXPECT_EQ(0, Cell(m, false, false, false));
  EXPECT_EQ(2, Cell(m, false, false, true));
  EXPECT_EQ(3, Cell(m, false, true, false));
  EXPECT_EQ(4, Cell(m, true, false, false));
}

TEST(SkinButtonModel, RunsOutsideTheStripAreRefusedWhole) {
  CSkinButtonModel noStrip;
  // These runs would fit a 4-cell strip, so the refusal comes from having no strip to check them
  // against.
  const int ok0[4] = {0, 1, 2, 3}, ones[4] = {1, 1, 1, 1};
  EXPECT_FALSE(noStrip.SetStateOffsets(ok0, ones));
  // A run must start at 0 or later, hold at least one cell and end inside the strip. With 4 cells,
  // first 3 and count 2 would need cell 4, one past the last.
  struct Case {
    const char* name;
    int first[4], count[4];
  } bad[] = {
      {"past the end", {0, 1, 2, 4}, {1, 1, 1, 1}},
      {"run too long", {0, 1, 2, 3}, {1, 1, 1, 2}},
      {"empty run", {0, 1, 2, 3}, {1, 0, 1, 1}},
      {"negative first", {-1, 1, 2, 3}, {1, 1, 1, 1}},
  };
  for (const Case& c : bad) {
    CSkinButtonModel m;
    ASSERT_TRUE(m.SetStrip(200, 30, 4));
    EXPECT_FALSE(m.SetStateOffsets(c.first, c.count)) << c.name;
    // The bad entry is sometimes the last of the four, so a copy made while checking would leave
    // earlier entries changed. All four must still be the defaults from SetStrip, first s and
    // count 1.
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(s, m.m_anFirst[s]) << c.name;
      EXPECT_EQ(1, m.m_anCount[s]) << c.name;
    }
  }
}

TEST(SkinButtonModel, AnimatedRunsStepAndWrapAtDrawingTime) {
  // 8 cells at 250 ms: two cells per state
  CSkinButtonModel m;
  ASSERT_TRUE(m.SetStrip(320, 20, 8));
  const int first[4] = {0, 2, 4, 6}, count[4] = {2, 2, 2, 2};
  ASSERT_TRUE(m.SetStateOffsets(first, count));
  std::string seen;
  // The cell is read before each tick, so frames 0 to 4 of the two-cell run {0, 1} give 0, 1, 0,
  // 1, 0.
  for (int t = 0; t < 5; ++t) {
    seen += char('0' + Cell(m, false, false, false));
    m.Tick();
  }
  EXPECT_EQ("01010", seen);
  // a 5-cell strip whose normal run is 1 long only repaints
  CSkinButtonModel five;
  ASSERT_TRUE(five.SetStrip(250, 30, 5));
  const int f5[4] = {0, 1, 2, 4}, c5[4] = {1, 1, 2, 1};
  ASSERT_TRUE(five.SetStateOffsets(f5, c5));
  five.Tick();
  // This draw matters to the next check: it wraps the counter to 0 for the one-cell run, so the
  // following tick makes it 1 and the pressed run shows 2 + 1 = 3. Two ticks with no draw between
  // them would wrap back to cell 2.
  EXPECT_EQ(0, Cell(five, false, false, false));
  five.Tick();
  EXPECT_EQ(3, Cell(five, false, true, false));  // pressed run {2, 3}, frame 1
}

TEST(SkinButtonModel, ATickDrawsOnlyWhenTheStatesCellChanges) {
  // one cell per state: every tick leaves the button as it is
  CSkinButtonModel still;
  ASSERT_TRUE(still.SetStrip(200, 30, 4));
  for (int t = 0; t < 6; ++t)
    for (SkinButtonState s : {SKIN_BUTTON_NORMAL, SKIN_BUTTON_HOT, SKIN_BUTTON_PRESSED, SKIN_BUTTON_DISABLED})
      EXPECT_FALSE(still.Step(s)) << "tick " << t << ", state " << s;
  // a two-cell hot run moves on every tick, a one-cell normal run never
  CSkinButtonModel m;
  ASSERT_TRUE(m.SetStrip(250, 30, 5));
  const int first[4] = {0, 1, 3, 4}, count[4] = {1, 2, 1, 1};
  ASSERT_TRUE(m.SetStateOffsets(first, count));
  std::string seen;
  for (int t = 0; t < 4; ++t) {
    // Step advances before the cell is read, so the hot run {1, 2} is first seen at 2, not at 1.
    EXPECT_TRUE(m.Step(SKIN_BUTTON_HOT));
    seen += char('0' + m.CellToDraw(SKIN_BUTTON_HOT));
  }
  EXPECT_EQ("2121", seen);
  EXPECT_FALSE(m.Step(SKIN_BUTTON_NORMAL));
  EXPECT_EQ(0, m.CellToDraw(SKIN_BUTTON_NORMAL));
}

TEST(SkinButtonModel, RegionIndexAndCellCount) {
  CSkinButtonModel m;
  ASSERT_TRUE(m.SetStrip(250, 30, 5));
  EXPECT_FALSE(m.UsesRegion(-1));
  EXPECT_TRUE(m.UsesRegion(0));
  EXPECT_TRUE(m.UsesRegion(4));
  EXPECT_FALSE(m.UsesRegion(5));
  // A refused strip also drops the one set before, unlike refused state runs, which leave the old
  // runs in place.
  EXPECT_FALSE(m.SetStrip(250, 30, 0));
  EXPECT_FALSE(m.HasStrip());
}

TEST(SkinButtonModel, CaptionIsCutTo31BytesOnACharacterBoundary) {
  // The limit counts bytes and the expected cuts need a two-byte character: 29 + 2 = 31 just fits,
  // while 30 + 2 = 32 drops the whole character and leaves 30 bytes.
  const struct {
    std::string in, out;
  } cases[] = {
      {"开始", "开始"},
      {std::string(40, 'x'), std::string(31, 'x')},
      {std::string(30, 'x') + "你", std::string(30, 'x')},
      {std::string(29, 'x') + "你", std::string(29, 'x') + "你"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char out[SKIN_BUTTON_CAPTION_MAX + 1];
    // Filling the buffer first makes a missing terminator show up, above all for the empty
    // caption, where a zeroed buffer would pass even if nothing were written.
    std::memset(out, 'z', sizeof out);
    CSkinButtonModel::CopyCaption(out, c.in.c_str());
    EXPECT_EQ(c.out, std::string(out)) << c.in;
  }
}

TEST(SkinButtonModel, HotStateMachine) {
  // Each step: event, inside, holds the capture, left button down; the
  // change asked and hot afterwards.
  enum Ev { MOVE, DOWN, UP };
  // Only MOVE passes inside, holds and left to the model; in DOWN and UP rows they just describe
  // the situation.
  struct Step {
    Ev ev;
    bool inside, holds, left;
    SkinButtonHotChange change;
    bool hot;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"hover and leave",
       {{MOVE, true, false, false, SKIN_HOT_ENTER, true},
        {MOVE, true, true, false, SKIN_HOT_NONE, true},
        {MOVE, false, true, false, SKIN_HOT_LEAVE, false}}},
      {"a click: one press, leaves hot until the pointer moves again",
       {{MOVE, true, false, false, SKIN_HOT_ENTER, true},
        {DOWN, true, true, true, SKIN_HOT_NONE, true},
        {MOVE, true, true, true, SKIN_HOT_NONE, true},
        {UP, true, false, false, SKIN_HOT_LEAVE, false},
        {MOVE, true, false, false, SKIN_HOT_ENTER, true}}},
      {"a press without a hover first makes it hot",
       {{DOWN, true, false, true, SKIN_HOT_ENTER, true}, {UP, true, false, false, SKIN_HOT_LEAVE, false}}},
      {"entering with the left button down changes nothing",
       {{MOVE, true, false, true, SKIN_HOT_NONE, false}}},
  };
  for (const auto& c : cases) {
    // One model lives through all steps of a case, so each row starts from the hot state the row
    // before left.
    CSkinButtonModel m;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SkinButtonHotChange got = s.ev == MOVE   ? m.MouseMove(s.inside, s.holds, s.left)
                                : s.ev == DOWN ? m.LButtonDown()
                                               : m.LButtonUpOrKillFocus();
      EXPECT_EQ(s.change, got) << c.name << " step " << i;
      EXPECT_EQ(s.hot, m.IsHot()) << c.name << " step " << i;
    }
  }
}

}  // namespace
