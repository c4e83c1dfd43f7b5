// Every reference transform (each C one built at every optimisation level,
// and the hand-written ones) must rewrite random buffers cut into random
// slices exactly as its native twin does, each carrying its state word from
// slice to slice.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "corpus_blocks.h"
#include "platform/net/transform/TransformVM.h"

void PrintTo(const CorpusBlock& block, std::ostream* os) { *os << block.name << " -" << block.level; }

namespace {

class CorpusTest : public ::testing::TestWithParam<CorpusBlock> {};

TEST_P(CorpusTest, AgreesWithNativeOverRandomSlices) {
  const CorpusBlock& block = GetParam();
  transform::TransformCode code(block.code, block.size);
  std::mt19937 rng(0xC0FFEEu + static_cast<unsigned>(block.size));
  const size_t sizes[] = {0, 1, 2, 7, 8, 64, 255, 1000, 4096, 9001};
  for (size_t size : sizes) {
    for (int round = 0; round < 3; ++round) {
      std::vector<uint8_t> data(size);
      for (auto& b : data) b = static_cast<uint8_t>(rng());
      const uint32_t initial = rng();

      std::vector<uint8_t> expected = data, actual = data;
      uint32_t nativeState = initial, state = initial;
      size_t pos = 0;
      do {  // at least one call, also for an empty buffer
        size_t slice = std::min<size_t>(size - pos, rng() % 3 == 0 ? rng() % 9 : rng() % 700);
        block.native(expected.data() + pos, static_cast<unsigned>(slice), &nativeState);
        // The semantics, whatever the budget: the heaviest blocks take more
        // steps a byte than the default budget allows over long slices.
        transform::RunResult r = code.Run(actual.data() + pos, static_cast<uint32_t>(slice), &state,
                                          transform::kBudgetFixed + 1000u * slice);
        ASSERT_TRUE(r.ok()) << transform::FaultText(r.fault) << " at +" << r.offset << " opcode "
                            << int(r.opcode) << ", size " << size << " pos " << pos;
        pos += slice;
      } while (pos < size);
      ASSERT_EQ(expected, actual) << "size " << size << " round " << round;
      ASSERT_EQ(nativeState, state) << "size " << size << " round " << round;
    }
  }
}

// Every call pays the block's set-up, which for the table-building transforms
// is thousands of steps before the first byte: the budget of even an empty
// slice (the receive path hands over the 8-byte header on its own) must cover it.
TEST_P(CorpusTest, RunsOnEveryShortSliceWithTheDefaultBudget) {
  const CorpusBlock& block = GetParam();
  transform::TransformCode code(block.code, block.size);
  std::vector<uint8_t> expected(64), actual;
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<uint8_t>(i * 37 + 1);
  actual = expected;
  uint32_t nativeState = 0x2545F491u, state = nativeState;
  for (uint32_t len = 0; len <= 64; ++len) {
    block.native(expected.data(), len, &nativeState);
    transform::RunResult r = code.Run(actual.data(), len, &state);
    ASSERT_TRUE(r.ok()) << transform::FaultText(r.fault) << " over " << len << " bytes after " << r.steps
                        << " steps";
    ASSERT_EQ(nativeState, state) << len;
  }
  EXPECT_EQ(expected, actual);
}

std::string BlockName(const ::testing::TestParamInfo<CorpusBlock>& info) {
  return std::string(info.param.name) + "_" + info.param.level;
}

INSTANTIATE_TEST_SUITE_P(Blocks, CorpusTest, ::testing::ValuesIn(kCorpus), BlockName);

}  // namespace
