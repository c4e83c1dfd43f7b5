// The use-step model: the server's use replies as the scripted peer writes
// them, replies cut short or lying about their counts, and the selection
// rules of a use in progress.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/QMMessage.h"
#include "gamewnd/props/ItemUseModel.h"
#include "tests/support/golden_files.h"

namespace {

std::vector<uint8_t> Golden(const char* name) {
  std::vector<uint8_t> m = ReadFile(BinaryDir() + "/peer-golden-props/" + name + ".bin");
  EXPECT_FALSE(m.empty()) << "no golden file " << name;
  return m;
}

CQMMessage Message(const std::vector<uint8_t>& bytes, size_t size) {
  return CQMMessage::Copy(bytes.data(), size < bytes.size() ? size : bytes.size());
}

CItemUseModel Parsed(const char* name) {
  CItemUseModel m;
  const std::vector<uint8_t> bytes = Golden(name);
  EXPECT_TRUE(m.Parse(Message(bytes, bytes.size()))) << name;
  return m;
}

uint32_t BodyWord(const CMsgWriter& w, size_t offset) {
  const uint8_t* p = w.Data() + MSG_SHORT_HEADER + offset;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(PropUseModel, ParsesThePeersReplies) {
  struct Case {
    const char* name;
    uint32_t value;
    uint64_t value64;
    uint32_t mode;
    int steps;
    int kind0, count0;
    std::vector<std::string> prompts;
  } cases[] = {
      {"use_two_steps", 11004, 0x0000000200000001ull, 0, 2, 1, 1, {"选一家", "选一种牌"}},
      // Three prompts of which the second is empty: the slots keep their order.
      {"use_three_prompts", 11002, 5, 0, 3, 1, 1, {"第一步", "", "第三步"}},
      // Mode 3: the step list is kept, no prompt is read.
      {"use_draws", 11005, 0x0000000400000003ull, 3, 1, 2, 0, {""}},
      {"use_confirm", 11003, 9, 1, 1, 3, 2, {""}},
      {"use_tile_kind", 11007, 6, 0, 1, 7, 1, {"选一种牌"}},
      // A count above the five selections a step holds is cut to five.
      {"use_seat_count_9", 11004, 1, 0, 1, 1, 5, {"选"}},
      // Step records that the body does not hold are not taken.
      {"use_steps_cut", 11004, 0x0000000200000001ull, 0, 1, 1, 1, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CItemUseModel m = Parsed(c.name);
    EXPECT_EQ(c.value, m.GetValue());
    EXPECT_EQ(c.value64, m.GetValue64());
    EXPECT_EQ(c.mode, m.GetMode());
    EXPECT_EQ(c.steps, m.GetStepTotal());
    m.Start();
    EXPECT_EQ(c.kind0, m.GetStepKind());
    EXPECT_EQ(c.count0, m.GetStepCount());
    for (size_t i = 0; i < c.prompts.size(); ++i) {
      EXPECT_EQ(c.prompts[i], m.GetPrompt()) << "step " << i;
      // Move on whatever the step asks: only the prompts are looked at.
      while (m.GetSelectionCount() < m.GetStepCount()) m.AddSelection(0);
      if (!m.NextStep()) break;
    }
  }
}

TEST(PropUseModel, CutsALongPromptAtACharacter) {
  CItemUseModel m = Parsed("use_long_prompt");
  m.Start();
  const std::string p = m.GetPrompt();
  EXPECT_EQ(258u, p.size());  // 129 double-byte characters fit the 259 bytes
  for (size_t i = 0; i < p.size(); i += 2) EXPECT_EQ(std::string("长"), p.substr(i, 2));
}

TEST(PropUseModel, RefusesStepCountsOutsideTheUse) {
  for (const char* name : {"use_five_steps", "use_negative_steps"}) {
    SCOPED_TRACE(name);
    CItemUseModel m = Parsed("use_two_steps");
    const std::vector<uint8_t> bytes = Golden(name);
    EXPECT_FALSE(m.Parse(Message(bytes, bytes.size())));
    EXPECT_EQ(2, m.GetStepTotal());  // nothing changed
    EXPECT_EQ(11004u, m.GetValue());
  }
}

TEST(PropUseModel, TruncatedRepliesReadNothingPastTheirEnd) {
  for (const char* name : {"use_two_steps", "use_three_prompts", "use_long_prompt", "use_draws"}) {
    const std::vector<uint8_t> bytes = Golden(name);
    for (size_t size = 0; size < bytes.size(); ++size) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(size));
      CItemUseModel m;
      const bool whole = m.Parse(Message(bytes, size));
      // Up to the step count the reply is not a reply; past it, steps and
      // prompts that are there are taken, the rest stays empty.
      const size_t header = 12;
      EXPECT_EQ(size >= header + 68, whole);
      if (!whole) {
        EXPECT_EQ(0, m.GetStepTotal());
        continue;
      }
      m.Start();
      for (int i = 0; i < m.GetStepTotal(); ++i) {
        EXPECT_LT(std::strlen(m.GetPrompt()), size_t(PROP_PROMPT_SIZE));
        while (m.GetSelectionCount() < m.GetStepCount()) m.AddSelection(0);
        if (!m.NextStep()) break;
      }
    }
  }
}

// A model with one step of count 5 (or steps of the given kinds), started.
CItemUseModel Started(const char* name = "use_seat_count_9") {
  CItemUseModel m = Parsed(name);
  m.Start();
  return m;
}

TEST(PropUseModel, AStepHoldsAtMostFiveSelections) {
  CItemUseModel m = Started();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(m.AddSelection(10 + i));
  EXPECT_FALSE(m.AddSelection(99));
  EXPECT_EQ(5, m.GetSelectionCount());
  EXPECT_FALSE(m.HasSelection(99));
}

TEST(PropUseModel, RemovingOneOfFiveRemovesExactlyThatValue) {
  for (int gone = 0; gone < 5; ++gone) {
    SCOPED_TRACE(gone);
    CItemUseModel m = Started();
    for (int i = 0; i < 5; ++i) m.AddSelection(10 + i);
    EXPECT_TRUE(m.RemoveSelection(10 + gone));
    EXPECT_EQ(4, m.GetSelectionCount());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i != gone, m.HasSelection(10 + i)) << i;
    EXPECT_FALSE(m.RemoveSelection(10 + gone));
    // The freed place takes a new value.
    EXPECT_TRUE(m.AddSelection(77));
    EXPECT_TRUE(m.HasSelection(77));
  }
}

TEST(PropUseModel, OneStepWithAutoSendOffDoesNotAdvance) {
  for (int autoSend : {0, 1}) {
    CItemUseModel m = Parsed("use_confirm");  // one step, count 2
    m.SetAutoSend(autoSend);
    m.Start();
    m.AddSelection(0x153);
    EXPECT_FALSE(m.NextStep()) << "short of the count";
    m.AddSelection(0x211);
    EXPECT_EQ(autoSend == 1, m.NextStep()) << autoSend;
    EXPECT_EQ(autoSend == 1, m.IsLastStepDone());
  }
}

TEST(PropUseModel, TheUseMessageAfterTwoStepsCarriesBoth) {
  CItemUseModel m = Parsed("use_two_steps");
  m.Start();
  m.AddSelection(3);
  EXPECT_TRUE(m.NextStep());
  EXPECT_FALSE(m.IsLastStepDone());
  m.AddSelection(0x153);
  EXPECT_TRUE(m.NextStep());
  EXPECT_TRUE(m.IsLastStepDone());
  EXPECT_FALSE(m.NextStep());
  PROP_MSG_BODY head = {};
  head.nSeat = head.nSeatOrFlag = 5;
  const CMsgWriter w = m.BuildMessage(head);
  ASSERT_TRUE(w.Ok());
  ASSERT_EQ(size_t(64 + 2 * 28), w.BodySize());
  EXPECT_EQ(11004u, BodyWord(w, 0));
  EXPECT_EQ(1u, BodyWord(w, 8));
  EXPECT_EQ(2u, BodyWord(w, 12));
  EXPECT_EQ(5, w.Data()[MSG_SHORT_HEADER + 16]);
  EXPECT_EQ(2u, BodyWord(w, 60));  // the current step: past both
  EXPECT_EQ(1u, BodyWord(w, 64));  // kind, count, first selection of each
  EXPECT_EQ(1u, BodyWord(w, 68));
  EXPECT_EQ(3u, BodyWord(w, 72));
  EXPECT_EQ(7u, BodyWord(w, 92));
  EXPECT_EQ(1u, BodyWord(w, 96));
  EXPECT_EQ(0x153u, BodyWord(w, 100));
}

TEST(PropUseModel, TheCurrentStepCountsTheSelectionsMade) {
  CItemUseModel m = Parsed("use_confirm");  // count 2
  m.SetAutoSend(0);
  m.Start();
  m.AddSelection(0x153);
  const CMsgWriter w = m.BuildMessage(PROP_MSG_BODY());
  EXPECT_EQ(0u, BodyWord(w, 60));
  EXPECT_EQ(1u, BodyWord(w, 68));
}

TEST(PropUseModel, IdleAndStoppedModelsSelectNothing) {
  CItemUseModel m = Parsed("use_two_steps");
  EXPECT_FALSE(m.IsActive());
  EXPECT_EQ(0, m.GetStepKind());
  EXPECT_FALSE(m.AddSelection(1));
  m.Start();
  EXPECT_TRUE(m.IsActive());
  m.Stop();
  EXPECT_FALSE(m.IsActive());
  EXPECT_EQ(-1, m.GetCurrentStep());
  m.Reset();
  EXPECT_EQ(0, m.GetStepTotal());
  EXPECT_EQ(1, m.GetAutoSend());
  EXPECT_STREQ("", m.GetPrompt());
}

}  // namespace
