#include "platform/net/transform/TrafficTransforms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/LogFile.h"

using Bytes = std::vector<uint8_t>;

namespace {

// cdecl: add 1 to every byte and count the bytes seen in the state word.
// mov eax,[esp+4]; mov ecx,[esp+8]; mov edx,[esp+12]; jecxz done;
// L: inc byte [eax]; inc eax; inc dword [edx]; loop L; done: ret
const Bytes kAddOne = {0x8B, 0x44, 0x24, 0x04, 0x8B, 0x4C, 0x24, 0x08, 0x8B, 0x54, 0x24, 0x0C,
                       0xE3, 0x07, 0xFE, 0x00, 0x40, 0xFF, 0x02, 0xE2, 0xF9, 0xC3};
// cdecl: XOR every byte with 0x5A, the state untouched.
// mov eax,[esp+4]; mov ecx,[esp+8]; jecxz done; L: xor byte [eax],0x5A; inc eax; loop L; done: ret
const Bytes kXor = {0x8B, 0x44, 0x24, 0x04, 0x8B, 0x4C, 0x24, 0x08, 0xE3, 0x06,
                    0x80, 0x30, 0x5A, 0x40, 0xE2, 0xFA, 0xC3};

std::string LogText() {
  std::ifstream in(g_LogFile.GetFileName(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void PutWord(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Body(uint32_t sendState, uint32_t receiveState, const Bytes& send, const Bytes& receive) {
  Bytes b;
  PutWord(b, sendState);
  PutWord(b, receiveState);
  PutWord(b, static_cast<uint32_t>(send.size()));
  PutWord(b, static_cast<uint32_t>(receive.size()));
  b.insert(b.end(), send.begin(), send.end());
  b.insert(b.end(), receive.begin(), receive.end());
  return b;
}

TEST(TrafficTransforms, OffUntilInstalledThenRunsEachDirectionWithItsOwnState) {
  CTrafficTransforms t;
  Bytes data = {1, 2, 3};
  EXPECT_FALSE(t.IsOn(CTrafficTransforms::kSend));
  EXPECT_TRUE(t.RunSend(data.data(), 3));
  EXPECT_EQ((Bytes{1, 2, 3}), data);

  Bytes body = Body(100, 7, kAddOne, kXor);
  ASSERT_TRUE(t.Install(body.data(), body.size()));
  EXPECT_TRUE(t.IsOn(CTrafficTransforms::kSend));
  EXPECT_TRUE(t.IsOn(CTrafficTransforms::kReceive));

  // Slices of one stream: the send state counts across them.
  EXPECT_TRUE(t.RunSend(data.data(), 2));
  EXPECT_TRUE(t.RunSend(data.data() + 2, 1));
  EXPECT_EQ((Bytes{2, 3, 4}), data);
  EXPECT_EQ(103u, t.State(CTrafficTransforms::kSend));

  EXPECT_TRUE(t.RunReceive(data.data(), 3));
  EXPECT_EQ((Bytes{2 ^ 0x5A, 3 ^ 0x5A, 4 ^ 0x5A}), data);
  EXPECT_EQ(7u, t.State(CTrafficTransforms::kReceive));

  t.Reset();
  EXPECT_FALSE(t.IsOn(CTrafficTransforms::kSend));
  EXPECT_FALSE(t.IsOn(CTrafficTransforms::kReceive));
  EXPECT_TRUE(t.RunReceive(data.data(), 3));
  EXPECT_EQ((Bytes{2 ^ 0x5A, 3 ^ 0x5A, 4 ^ 0x5A}), data);
}

TEST(TrafficTransforms, ANewInstallReplacesBlocksAndStates) {
  CTrafficTransforms t;
  Bytes first = Body(0, 0, kAddOne, kAddOne);
  ASSERT_TRUE(t.Install(first.data(), first.size()));
  Bytes data = {10};
  ASSERT_TRUE(t.RunSend(data.data(), 1));
  Bytes second = Body(50, 60, kXor, {});
  ASSERT_TRUE(t.Install(second.data(), second.size()));
  EXPECT_EQ(50u, t.State(CTrafficTransforms::kSend));
  ASSERT_TRUE(t.RunSend(data.data(), 1));
  EXPECT_EQ(11 ^ 0x5A, data[0]);
  // An empty block is on and leaves the bytes as they are.
  EXPECT_TRUE(t.IsOn(CTrafficTransforms::kReceive));
  ASSERT_TRUE(t.RunReceive(data.data(), 1));
  EXPECT_EQ(11 ^ 0x5A, data[0]);
  EXPECT_EQ(60u, t.State(CTrafficTransforms::kReceive));
}

TEST(TrafficTransforms, RefusesBodiesWhoseBlocksDoNotFit) {
  Bytes good = Body(1, 2, kAddOne, kXor);
  struct Case {
    const char* name;
    Bytes body;
  };
  Bytes lenOverflow = good;
  // L1 = 0xFFFFFFF0 and L2 = 0x20 wrap around to a small sum in 32 bits.
  lenOverflow[8] = 0xF0, lenOverflow[9] = lenOverflow[10] = lenOverflow[11] = 0xFF;
  lenOverflow[12] = 0x20, lenOverflow[13] = lenOverflow[14] = lenOverflow[15] = 0;
  Bytes bigSend = Body(1, 2, Bytes(transform::kMaxCode + 1, 0x90), kXor);
  Bytes bigReceive = Body(1, 2, kXor, Bytes(transform::kMaxCode + 1, 0x90));
  const Case cases[] = {
      {"empty", {}},
      {"send block longer than a block may be", bigSend},
      {"receive block longer than a block may be", bigReceive},
      {"header cut short", Bytes(good.begin(), good.begin() + 15)},
      {"second block cut by one byte", Bytes(good.begin(), good.end() - 1)},
      {"lengths that wrap around", lenOverflow},
  };
  for (const Case& c : cases) {
    CTrafficTransforms t;
    Bytes ok = Body(0, 0, kXor, kXor);
    ASSERT_TRUE(t.Install(ok.data(), ok.size()));
    EXPECT_FALSE(t.Install(c.body.data(), c.body.size())) << c.name;
    EXPECT_FALSE(t.IsOn(CTrafficTransforms::kSend)) << c.name;
    EXPECT_FALSE(t.IsOn(CTrafficTransforms::kReceive)) << c.name;
  }
  // A block of the largest size is accepted.
  {
    CTrafficTransforms t;
    Bytes body = Body(1, 2, kXor, Bytes(transform::kMaxCode, 0x90));
    EXPECT_TRUE(t.Install(body.data(), body.size()));
  }
  // Extra bytes behind the blocks are not part of them.
  Bytes longer = good;
  longer.push_back(0xCC);
  CTrafficTransforms t;
  EXPECT_TRUE(t.Install(longer.data(), longer.size()));
  Bytes data = {5};
  EXPECT_TRUE(t.RunReceive(data.data(), 1));
  EXPECT_EQ(5 ^ 0x5A, data[0]);
}

TEST(TrafficTransforms, AFailedRunReportsFailureAndKeepsTheState) {
  CTrafficTransforms t;
  const Bytes intr = {0xCD, 0x80};
  Bytes body = Body(42, 43, kAddOne, intr);
  ASSERT_TRUE(t.Install(body.data(), body.size()));
  Bytes data = {1, 2};
  const std::string line = "receive transform aborted at +0x0 (opcode CD) over 2 bytes";
  const size_t before = Count(LogText(), line);
  EXPECT_FALSE(t.RunReceive(data.data(), 2));
  EXPECT_EQ(before + 1, Count(LogText(), line));
  EXPECT_EQ(transform::Fault::kInstruction, t.LastFailure().fault);
  EXPECT_EQ(0xCD, t.LastFailure().opcode);
  EXPECT_EQ(43u, t.State(CTrafficTransforms::kReceive));
  // The other direction is unaffected.
  EXPECT_TRUE(t.RunSend(data.data(), 2));
  EXPECT_EQ((Bytes{2, 3}), data);
}

}  // namespace
