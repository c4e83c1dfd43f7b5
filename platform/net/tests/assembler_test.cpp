/*
 * Runs byte streams built in memory through CMsgAssembler and checks the messages, states and
 * wanted sizes that come out. Drive plays the connection: it copies bytes into Space, reports them
 * with Commit and calls Take as soon as a message is complete, while a Slicer limits each read.
 * Tests that look at the states between reads work an assembler of their own. The log test reads
 * Mahjong.log back from the working directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "platform/net/MsgAssembler.h"
#include "base/MsgBody.h"
#include "wire_test_util.h"

namespace {

// Feeds a stream the way the connection does: each read takes at most what
// the slicer offers and never more than Wanted(). Collects every message.
struct Outcome {
  std::vector<Bytes> messages;
  CMsgAssembler::Status last = CMsgAssembler::ASSEMBLY_NEED_MORE;
  std::vector<size_t> reads;  // sizes of the reads made
};

using Slicer = std::function<size_t(size_t readIndex)>;

// Each run gets a fresh assembler. An error state ends it, so bytes after the failing read are not
// offered, and the messages completed before it are kept.
Outcome Drive(const Bytes& stream, const Slicer& slice, UncompressFn fn = Zlib()) {
  CMsgAssembler a(fn);
  Outcome run;
  size_t pos = 0;
  for (size_t i = 0; pos < stream.size(); ++i) {
    size_t n = std::min({slice(i), a.Wanted(), stream.size() - pos});
    // A read of 0 would never move pos, so a slicer or assembler that offers nothing ends the run
    // and the caller's checks fail instead of the test hanging.
    if (n == 0) break;
    std::copy(stream.begin() + pos, stream.begin() + pos + n, a.Space());
    pos += n;
    run.reads.push_back(n);
    run.last = a.Commit(n);
    // The message has to be taken before the next turn, because Wanted stays 0 while a finished
    // one is held.
    if (run.last == CMsgAssembler::ASSEMBLY_COMPLETE) run.messages.push_back(Block(a.Take()));
    else if (run.last != CMsgAssembler::ASSEMBLY_NEED_MORE) break;
  }
  return run;
}

// The first 8 bytes of a message that claims length bytes of body.
Bytes HeaderOnly(uint32_t id, uint32_t length) {
  Bytes h;
  Put32(h, id);
  Put32(h, length);
  return h;
}

size_t Whole(size_t) { return SIZE_MAX; }
size_t ByteByByte(size_t) { return 1; }
// The index runs on over the whole stream, so a later header may come as 5 + 3: in the stream
// below, the 49-byte reply takes 13 reads and shifts the message after it.
size_t ThreeThenFive(size_t i) { return i % 2 == 0 ? 3 : 5; }

struct Slicing {
  const char* name;
  Slicer slice;
};

const Slicing SLICINGS[] = {{"whole", Whole}, {"byte by byte", ByteByByte}, {"3+5", ThreeThenFive}};

TEST(MsgAssembler, EverySlicingYieldsTheSameMessagesOneAtATime) {
  const Bytes messages[] = {
      Msg(0x201, {}),                                    // length 0, 8-byte header
      Msg(0x80000200, {}, 7),                            // length 0, 12-byte header
      Msg(0xb016, {1, 0, 0, 0, 9, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 0}),
      Msg(0x8000b014, Bytes(37, 0xAB), 0x01020304),      // reply with status and an odd body
      Msg(0x234, Bytes(1000, 'x')),
  };
  Bytes stream;
  for (const Bytes& m : messages) stream.insert(stream.end(), m.begin(), m.end());

  for (const Slicing& s : SLICINGS) {
    SCOPED_TRACE(s.name);
    Outcome run = Drive(stream, s.slice);
    ASSERT_EQ(run.messages.size(), std::size(messages));
    for (size_t i = 0; i < run.messages.size(); ++i) EXPECT_EQ(run.messages[i], messages[i]) << "message " << i;
    EXPECT_EQ(run.last, CMsgAssembler::ASSEMBLY_COMPLETE);
  }
}

TEST(MsgAssembler, ReadsStopAtTheEighthByteThenAtTheEndOfTheMessage) {
  CMsgAssembler a;
  EXPECT_EQ(a.Wanted(), 8u);
  Bytes reply = Msg(0x80000200, Bytes(20, 1), 1);
  CMsgAssembler::Status st;
  EXPECT_EQ(a.Feed(reply.data(), 3, &st), 3u);
  EXPECT_EQ(st, CMsgAssembler::ASSEMBLY_NEED_MORE);
  EXPECT_EQ(a.Wanted(), 5u);  // still only up to the 8th byte
  // Offering more than 5 bytes changes nothing: the read ends with the 8th byte, because the
  // length must be known before the body is asked for.
  EXPECT_EQ(a.Feed(reply.data() + 3, reply.size(), &st), 5u);
  EXPECT_EQ(a.Wanted(), 4u + 20u);  // the status word and the body
  EXPECT_EQ(a.Feed(reply.data() + 8, 100, &st), 24u);
  EXPECT_EQ(st, CMsgAssembler::ASSEMBLY_COMPLETE);
  EXPECT_EQ(a.Wanted(), 0u);  // nothing more until the message is taken
  CQMMessage m = a.Take();
  ASSERT_TRUE(m);
  EXPECT_EQ(m.Status(), 1u);
  EXPECT_EQ(a.Wanted(), 8u);
}

TEST(MsgAssembler, CompressedBodyIsExpandedWithStatusKeptAndBit30Cleared) {
  const Bytes plain = Text("the logon reply, expanded; the logon reply, expanded");
  struct Case {
    uint32_t id;
    uint32_t status;
  } cases[] = {{0x40000200, 0}, {0xC0000200, 0x11223344}};
  for (const Case& c : cases) {
    for (const Slicing& s : SLICINGS) {
      SCOPED_TRACE(s.name);
      Outcome run = Drive(Msg(c.id, Compressed(plain), c.status), s.slice);
      ASSERT_EQ(run.messages.size(), 1u);
      // Only bit 30 goes: 0xC0000200 comes out as 0x80000200 and keeps its status word, while the
      // length is now that of the expanded body.
      EXPECT_EQ(run.messages[0], Msg(c.id & ~MSG_COMPRESSED_BIT, plain, c.status));
    }
  }
}

TEST(MsgAssembler, StreamEndingExactlyAtTheStatedSizeIsTaken) {
  // Empty, and the largest expansion a body may state (as compressible as
  // it gets, near the most a stream can expand to).
  for (const Bytes& plain : {Bytes(), Bytes(MSG_MAX_EXPANDED_BODY, 0)}) {
    SCOPED_TRACE(plain.size());
    // The 16 MiB of zeros deflate by about 1000 to 1, so the body on the wire stays far below the
    // 1 MiB limit for received bodies.
    Outcome run = Drive(Msg(0x40000207, Compressed(plain)), Whole);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].size(), MSG_SHORT_HEADER + plain.size());
  }
}

TEST(MsgAssembler, ErrorNoticeIsNeverExpanded) {
  const Bytes notice = Msg(MSG_ERROR_ID, Text("kicked"), 4);
  // The spy also fails, so an attempt to expand the notice would show twice: in this flag and as a
  // dropped stream.
  bool called = false;
  UncompressFn spy = [&](uint8_t*, unsigned long*, const uint8_t*, unsigned long) {
    called = true;
    return -1;
  };
  Outcome run = Drive(notice, Whole, spy);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0], notice);
  EXPECT_FALSE(called);
}

TEST(MsgAssembler, BadLengthsAndBadCompressedBodiesAreErrors) {
  const Bytes plain(100, 'p');
  Bytes badStream = Compressed(plain);
  // The 4-byte stated size comes first, so index 6 is the third byte of the zlib stream, just past
  // its 2-byte header.
  badStream[6] ^= 0xFF;  // inside the zlib stream
  Bytes cut = Compressed(plain);
  // A zlib stream ends in a 4-byte checksum; losing 3 of them leaves the data complete but the
  // stream unfinished.
  cut.resize(cut.size() - 3);
  // The two bad lengths come as bare 8-byte headers, so they must be refused before any body is
  // read. In the second, 12 + 0xFFFFFFF8 would wrap to 4 in 32 bits and look small. The 1 MiB
  // stated for 'A' is within the limit, but deflate expands by at most about 1032 to 1, so these
  // few bytes can't reach it.
  struct Case {
    const char* name;
    Bytes stream;
    CMsgAssembler::Status status;
    bool withZlib;
  } cases[] = {
      {"body above 1 MiB", HeaderOnly(0xb004, uint32_t(MSG_MAX_RECEIVED_BODY + 1)), CMsgAssembler::ASSEMBLY_BAD_LENGTH, true},
      {"length that would wrap", HeaderOnly(0x80000001, 0xFFFFFFF8u), CMsgAssembler::ASSEMBLY_BAD_LENGTH, true},
      {"compressed body of 3 bytes", Msg(0x40000205, {1, 2, 3}), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"compressed, empty", Msg(0x40000205, {}), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"expands to less than stated", Msg(0x40000205, Compressed(plain, 101)), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"expands to more than stated", Msg(0x40000205, Compressed(plain, 99)), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"states 0, expands to 1 byte", Msg(0x40000205, Compressed({'A'}, 0)), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"states 0, expands to 2 bytes", Msg(0x40000205, Compressed({'A', 'B'}, 0)), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"states 1, expands to 2 bytes", Msg(0x40000205, Compressed({'A', 'B'}, 1)), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"states more than the stream can reach", Msg(0x40000205, Compressed({'A'}, 1u << 20)),
       CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"stated size above 16 MiB", Msg(0x40000205, Compressed(plain, uint32_t(MSG_MAX_EXPANDED_BODY + 1))),
       CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"corrupt stream", Msg(0x40000205, badStream), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"truncated stream", Msg(0x40000205, cut), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, true},
      {"no uncompress bound", Msg(0x40000205, Compressed(plain)), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome run = Drive(c.stream, ByteByByte, c.withZlib ? Zlib() : UncompressFn());
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.last, c.status);
  }
}

TEST(MsgAssembler, BodyOfExactlyTheCapIsAccepted) {
  Bytes big = Msg(0xb004, Bytes(MSG_MAX_RECEIVED_BODY, 7));
  Outcome run = Drive(big, [](size_t) { return size_t(65536); });
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0].size(), MSG_SHORT_HEADER + MSG_MAX_RECEIVED_BODY);
}

TEST(MsgAssembler, ErrorStaysUntilResetAndNothingMoreIsRead) {
  CMsgAssembler a(Zlib());
  Bytes bad = Msg(0x40000205, {1, 2});
  CMsgAssembler::Status st;
  // Feed takes no more than Wanted per call, so it returns 8 here and the two body bytes need a
  // second call.
  size_t used = a.Feed(bad.data(), bad.size(), &st);  // the header
  a.Feed(bad.data() + used, bad.size() - used, &st);  // the body
  EXPECT_EQ(st, CMsgAssembler::ASSEMBLY_BAD_COMPRESSED);
  EXPECT_EQ(a.Wanted(), 0u);
  EXPECT_FALSE(a.Take());
  EXPECT_EQ(a.Commit(1), CMsgAssembler::ASSEMBLY_BAD_COMPRESSED);
  a.Reset();
  Bytes good = Msg(0x201, {});
  a.Feed(good.data(), good.size(), &st);
  EXPECT_EQ(st, CMsgAssembler::ASSEMBLY_COMPLETE);
}

TEST(MsgAssembler, CommitBeyondWhatWasAskedIsRefused) {
  CMsgAssembler a;
  // A new assembler asks for 8 bytes, so 9 is one more than it offered room for.
  EXPECT_EQ(a.Commit(9), CMsgAssembler::ASSEMBLY_BAD_LENGTH);
}

// Gives 0 when the log doesn't exist yet, because getline fails at once on a stream that didn't
// open.
size_t LogLines() {
  std::ifstream in("Mahjong.log");
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

TEST(MsgAssembler, EachDroppedStreamWritesOneLogLine) {
  const struct {
    const char* what;
    Bytes stream;
    size_t lines;
  } cases[] = {
      {"good", Msg(0x201, {}), 0},
      {"too long", HeaderOnly(0xb004, 0x7FFFFFFF), 1},
      {"bad compressed", Msg(0x40000205, {1, 2, 3}), 1},
  };
  for (const auto& c : cases) {
    // The log may hold lines of earlier tests, so only the difference counts; nothing else may
    // write to it meanwhile.
    const size_t before = LogLines();
    Drive(c.stream, Whole);
    EXPECT_EQ(LogLines() - before, c.lines) << c.what;
  }
  // The assembler accepts a body of 2 bytes; QMLogBadBody logs it for the handler, with a reason
  // that reads "shorter than 16 bytes".
  const size_t before = LogLines();
  Bytes m = Msg(0xb016, {1, 2});
  QMLogBadBody("CMainFrame::OnDiscard", CQMMessage::Copy(m.data(), m.size()), "短于16字节");
  EXPECT_EQ(LogLines() - before, 1u);
}

TEST(MsgExpand, PlainMessageIsLeftAlone) {
  Bytes m = Msg(0x201, {});
  CQMMessage out;
  EXPECT_EQ(ExpandMessage(CQMMessage::Copy(m.data(), m.size()), Zlib(), &out), ExpandResult::EXPAND_NOT_COMPRESSED);
  // out stays empty, so a caller has to go on with the message it passed in. An empty message gets
  // the same answer.
  EXPECT_FALSE(out);
  EXPECT_EQ(ExpandMessage(CQMMessage(), Zlib(), &out), ExpandResult::EXPAND_NOT_COMPRESSED);
}

}  // namespace
