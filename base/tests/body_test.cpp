/*
 * Pins down how CMsgReader and CMsgWriter behave at their limits: reads past the body, texts wider
 * than their destination, counts larger than the data, and writes beyond the capacity. Bodies are
 * built by hand or with the helpers of msg_test_util.h, then checked through return values,
 * outputs and positions.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/MsgBody.h"
#include "base/tests/msg_test_util.h"

namespace {

TEST(MsgReader, FieldsPastTheEndAreMissingAndNothingMoves) {
  const uint8_t body[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  CMsgReader r(body, sizeof body);
  uint32_t w;
  uint16_t h;
  uint8_t b;
  EXPECT_TRUE(r.U32(&w));
  EXPECT_EQ(w, 0x04030201u);
  EXPECT_FALSE(r.U32(&w));  // 2 bytes left
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(r.Pos(), 4u);
  EXPECT_FALSE(r.Ok());
  // The failed U32 left the position at 4, so the last two bytes can still be read.
  EXPECT_TRUE(r.U16(&h));
  EXPECT_EQ(h, 0x0605);
  EXPECT_FALSE(r.U8(&b));
  EXPECT_FALSE(r.Skip(1));
  // Word takes an offset from the start of the body, so it succeeds although the position is at
  // the end.
  EXPECT_TRUE(r.Word(0, &w));
  EXPECT_FALSE(r.Word(1, &w));                       // bytes 4..7, two missing
  EXPECT_FALSE(r.Word(SIZE_MAX / 2, &w));            // no overflow of 4 i
  // Adding 4 to this offset would wrap to 2, which a naive end check would accept.
  EXPECT_FALSE(r.U32At(SIZE_MAX - 1, &w));
  EXPECT_FALSE(r.View(1));
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(r.Bytes(out, 4));
  EXPECT_EQ(out[0], 0);
  // A null body counts as empty whatever size is given.
  CMsgReader empty(nullptr, 10);
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_FALSE(empty.U8(&b));
}

TEST(MsgReader, TextsStayInsideTheirFieldAndTheBody) {
  // "alice" in a 20-byte field, a 4-byte field without NUL, then a trailing
  // text with NUL, then one without.
  Bytes body = Text("alice");
  body.resize(20, 0);
  for (char c : std::string("abcd")) body.push_back(uint8_t(c));
  for (char c : std::string("notice")) body.push_back(uint8_t(c));
  body.push_back(0);
  for (char c : std::string("cut")) body.push_back(uint8_t(c));

  CMsgReader r(body.data(), body.size());
  char small[4];
  std::string s;
  // The position moves by the field's 20 bytes, not by the 3 copied, so the next field starts at
  // "abcd".
  EXPECT_TRUE(r.Text(20, small, sizeof small));
  EXPECT_STREQ(small, "ali");  // cut to the destination
  const uint8_t wide[] = {'a', 0xB1, 0xAB, 0xB1, 0xAB, 0};
  char three[3], four[4];
  CMsgReader w1(wide, sizeof wide), w2(wide, sizeof wide);
  // Two bytes are free before the NUL: 'a' takes one and the pair B1 AB needs two. With four[4]
  // below, 'a', the pair and the NUL fit exactly.
  EXPECT_TRUE(w1.Text(6, three, sizeof three));
  EXPECT_STREQ(three, "a");  // the double-byte character is left out, not split
  EXPECT_TRUE(w2.CStr(four, sizeof four));
  EXPECT_STREQ(four, "a\xB1\xAB");
  EXPECT_TRUE(r.Text(4, &s));
  EXPECT_EQ(s, "abcd");  // a field without NUL ends at its width
  EXPECT_TRUE(r.CStr(&s));
  EXPECT_EQ(s, "notice");
  char rest[16];
  EXPECT_FALSE(r.CStr(rest, sizeof rest));  // the body ends before the NUL
  EXPECT_STREQ(rest, "cut");
  EXPECT_EQ(r.Remaining(), 0u);

  CMsgReader shortField(body.data(), 10);
  EXPECT_FALSE(shortField.Text(20, &s));  // the field runs past the body
  EXPECT_EQ(s, "");
  EXPECT_EQ(shortField.Pos(), 0u);
}

TEST(MsgReader, CountsAreClampedToTheBodyAndTheCapacity) {
  Bytes body;
  Put32(body, 0xFFFFFFFFu);
  body.resize(4 + 3 * 48);  // room for three 48-byte entries
  // The rows cover a count below the room, one equal to it, one cut by the body, one cut by the
  // capacity, and a huge one that must not overflow when multiplied by 48.
  struct Case {
    uint64_t count;
    size_t capacity;
    size_t expect;
    bool clamped;
  } cases[] = {{2, 10, 2, false}, {3, 10, 3, false}, {4, 10, 3, true}, {3, 2, 2, true}, {0xFFFFFFFFu, 100, 3, true}};
  CMsgReader r(body.data(), body.size());
  // Past the count word, 144 bytes remain, room for 144 / 48 = 3 entries.
  r.Skip(4);
  for (const Case& c : cases) {
    bool clamped;
    EXPECT_EQ(r.Fit(c.count, 48, c.capacity, &clamped), c.expect) << c.count;
    EXPECT_EQ(clamped, c.clamped) << c.count;
  }
  CMsgReader head(body.data(), body.size());
  size_t n;
  // Succeeds although the count read is 0xFFFFFFFF: clamping is not a failure.
  EXPECT_TRUE(head.Count(&n, 48, 8));
  EXPECT_EQ(n, 3u);
}

TEST(MsgReader, AMessageIsBoundedByTheLengthWordAndTheBlock) {
  Bytes m = Msg(0x8000b003, Bytes(40, 1), 1);
  // Kept in a named variable because the reader points into the message and cannot be made from a
  // temporary.
  const CQMMessage whole = CQMMessage::Copy(m.data(), m.size());
  EXPECT_EQ(CMsgReader(whole).Size(), 40u);
  // Bit 31 of the id makes the header 12 bytes, so a 20-byte block holds 20 - 12 = 8 body bytes.
  const CQMMessage shortBlock = CQMMessage::Copy(m.data(), 20);  // length says 40
  EXPECT_EQ(CMsgReader(shortBlock).Size(), 8u);
  const CQMMessage noHeader = CQMMessage::Copy(m.data(), 10);  // not even the header
  EXPECT_EQ(CMsgReader(noHeader).Size(), 0u);
}

TEST(MsgWriter, WritesTheHeaderForItsIdAndKeepsTheLength) {
  CMsgWriter logon(0x200);
  logon.Text("alice", 20).U16(0x1234).U8(3).Zero(1).CStr("x");
  ASSERT_TRUE(logon.Ok());
  Bytes expect = Msg(0x200, [] {
    Bytes b = Text("alice");
    b.resize(20, 0);
    b.push_back(0x34);
    b.push_back(0x12);
    b.push_back(3);
    b.push_back(0);
    b.push_back('x');
    b.push_back(0);
    return b;
  }());
  EXPECT_EQ(Bytes(logon.Data(), logon.Data() + logon.Size()), expect);

  CMsgWriter reply(0x80000230, 0);
  reply.U32(7);
  // A reply header of 12 bytes plus 4 of body; the length word counts only the body.
  EXPECT_EQ(reply.Size(), 16u);
  EXPECT_EQ(MsgLength(reply.Data()), 4u);

  CMsgWriter cut(0x21A);
  cut.Text("a-name-longer-than-twenty", 20);
  // Byte 19 of the field, behind the 8-byte header, is its last: 19 characters and the NUL fill
  // the width.
  EXPECT_EQ(cut.Data()[8 + 19], 0);  // always ends within the field
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cut.Data() + 8)), "a-name-longer-than-");

  // Double-byte texts are cut between characters: 鲍 is B1 AB in code page 936.
  const struct {
    const char* text;
    size_t width;
    Bytes field;
  } cuts[] = {
      {"\xB1\xAB\xB1\xAB", 4, {0xB1, 0xAB, 0, 0}},
      {"a\xB1\xAB\xB1\xAB", 5, {'a', 0xB1, 0xAB, 0, 0}},
      {"a\xB1\xAB\xB1\xAB", 6, {'a', 0xB1, 0xAB, 0xB1, 0xAB, 0}},
      {"\xB1\xAB", 2, {0, 0}},
  };
  // In the second row, width 5 leaves 4 bytes for text: 'a' and one pair take 3, the next pair
  // would need 5, so zeros fill the rest.
  for (const auto& c : cuts) {
    CMsgWriter w(0x21A);
    w.Text(c.text, c.width);
    EXPECT_EQ(Bytes(w.Data() + 8, w.Data() + w.Size()), c.field) << c.text << " in " << c.width;
  }
}

TEST(MsgWriter, RefusesToGrowPastItsCapacity) {
  CMsgWriter w(0xb016);
  // This id has an 8-byte header, so header and body come to exactly MSG_MAX_SEND, which is still
  // allowed.
  w.Zero(MSG_MAX_SEND - 8);
  EXPECT_TRUE(w.Ok());
  EXPECT_TRUE(MsgSendSizeOk(w.Data()));
  w.U8(1);
  EXPECT_FALSE(w.Ok());
  // The refused byte changed nothing, so what was written before can still be detached.
  EXPECT_EQ(w.Size(), MSG_MAX_SEND);
  CQMMessage block = w.Detach();
  ASSERT_TRUE(block);
  EXPECT_EQ(block.BodySize(), MSG_MAX_SEND - 8);
}

}  // namespace
