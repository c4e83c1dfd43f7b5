// A message's body is read only inside its own block, whatever the length
// word of its header claims. Each block is allocated at exactly its size,
// so the sanitizers see any read past it.
#include <gtest/gtest.h>

#include <string>

#include "base/MsgBody.h"
#include "base/QMMessage.h"
#include "base/tests/msg_test_util.h"

namespace {

// A block of the header words given and `bodyBytes` body bytes (0x41 ...).
Bytes Block(uint32_t id, uint32_t lengthWord, size_t bodyBytes) {
  Bytes b;
  Put32(b, id);
  Put32(b, lengthWord);
  if (id & MSG_REPLY_BIT) Put32(b, 7);
  for (size_t i = 0; i < bodyBytes; ++i) b.push_back(uint8_t(0x41 + i % 26));
  return b;
}

TEST(QMMessage, TheBodyEndsAtTheBlockWhateverTheHeaderSays) {
  const struct {
    const char* what;
    Bytes block;
    size_t body;  // what the message may read
  } cases[] = {
      {"length word says what the block holds", Block(0xb016, 16, 16), 16},
      {"length word says more", Block(0xb016, 1000, 16), 16},
      {"length word at its maximum", Block(0xb016, 0xFFFFFFFFu, 5), 5},
      {"reply, length word says more", Block(0x8000b003, 64, 3), 3},
      {"length word says less: the rest is not body", Block(0xb016, 4, 16), 4},
      {"header only, length word says more", Block(0xb016, 8, 0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CQMMessage msg = CQMMessage::Copy(c.block.data(), c.block.size());
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg.BlockSize(), c.block.size());
    EXPECT_EQ(msg.BodySize(), c.body);
    EXPECT_LE(msg.HeaderSize() + msg.BodySize(), msg.BlockSize());

    // Word by word: exactly the whole words of the span.
    CMsgReader words(msg);
    EXPECT_EQ(words.Size(), c.body);
    uint32_t w;
    size_t n = 0;
    while (words.U32(&w)) ++n;
    EXPECT_EQ(n, c.body / 4);
    EXPECT_FALSE(words.Word(c.body / 4, &w));
    // Every other way of reading stops at the span too.
    CMsgReader r(msg);
    EXPECT_FALSE(r.View(c.body + 1));
    std::string s;
    EXPECT_FALSE(r.Text(c.body + 1, &s));
    EXPECT_FALSE(r.CStr(&s));  // no NUL in the span
    EXPECT_EQ(s.size(), c.body);
    CMsgReader skip(msg);
    EXPECT_TRUE(skip.Skip(c.body));
    uint8_t b;
    EXPECT_FALSE(skip.U8(&b));
  }
}

TEST(QMMessage, ABlockShorterThanItsHeaderIsNoMessage) {
  for (const Bytes& block : {Bytes(), Bytes(7, 0), Block(0x80000200, 0, 0)}) {
    const Bytes cut(block.begin(), block.begin() + (block.size() > 10 ? 10 : block.size()));
    const CQMMessage msg = CQMMessage::Copy(cut.data(), cut.size());
    EXPECT_FALSE(msg);
    EXPECT_EQ(CMsgReader(msg).Size(), 0u);
    EXPECT_EQ(msg.Id(), 0u);
  }
}

}  // namespace
