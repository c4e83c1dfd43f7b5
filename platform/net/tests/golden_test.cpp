// Cross-check with the scripted peer, an independent implementation of the
// protocol: the messages it writes (golden files generated in the build)
// assemble and read here, and the messages written here go to files that
// the peer's own test parses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "base/MsgBody.h"
#include "platform/net/MsgAssembler.h"
#include "tests/support/golden_files.h"
#include "wire_test_util.h"

namespace {

std::string PeerFile(const std::string& name) { return BinaryDir() + "/peer-golden/" + name; }

// Every message of a stream, read the way the connection reads.
std::vector<Bytes> Assemble(const Bytes& stream, size_t slice, CMsgAssembler::Status* last) {
  CMsgAssembler a(Zlib());
  std::vector<Bytes> out;
  *last = CMsgAssembler::ASSEMBLY_NEED_MORE;
  for (size_t pos = 0; pos < stream.size();) {
    // n must not be 0, or the loop would never end. Callers pass a slice of at least 1 for a
    // stream with bytes in it, and each finished message is taken at once, which brings Wanted
    // back above 0.
    size_t n = std::min({slice, a.Wanted(), stream.size() - pos});
    std::copy(stream.begin() + pos, stream.begin() + pos + n, a.Space());
    pos += n;
    *last = a.Commit(n);
    if (*last == CMsgAssembler::ASSEMBLY_COMPLETE) out.push_back(Block(a.Take()));
    else if (*last != CMsgAssembler::ASSEMBLY_NEED_MORE) break;
  }
  return out;
}

TEST(PeerGolden, EveryPeerStreamAssemblesToItsPlainMessages) {
  std::ifstream manifest(PeerFile("manifest.txt"));
  ASSERT_TRUE(manifest) << "no golden files in " << PeerFile("");
  std::string name;
  size_t count, cases = 0;
  // Each manifest entry names a case and the number of messages in its .bin file.
  while (manifest >> name >> count) {
    ++cases;
    const Bytes wire = ReadFile(PeerFile(name + ".bin"));
    const Bytes plain = ReadFile(PeerFile(name + ".plain"));
    for (size_t slice : {size_t(1), size_t(3), size_t(5), wire.size()}) {
      SCOPED_TRACE(name + " in reads of " + std::to_string(slice));
      CMsgAssembler::Status last;
      std::vector<Bytes> got = Assemble(wire, slice, &last);
      EXPECT_EQ(last, CMsgAssembler::ASSEMBLY_COMPLETE);
      EXPECT_EQ(got.size(), count);
      // The .plain file holds the expanded messages back to back, so joining them compares every
      // byte, while the count above catches wrong boundaries.
      Bytes joined;
      for (const Bytes& m : got) joined.insert(joined.end(), m.begin(), m.end());
      EXPECT_EQ(joined, plain);
    }
  }
  // An empty manifest would otherwise pass without checking anything.
  EXPECT_GT(cases, 0u);
}

CQMMessage PeerMessage(const std::string& name) {
  CMsgAssembler::Status last;
  std::vector<Bytes> got = Assemble(ReadFile(PeerFile(name + ".bin")), SIZE_MAX, &last);
  // Any other number of messages gives an empty message, which the callers' ASSERT_TRUE turns into
  // a failure.
  if (got.size() != 1) return CQMMessage();
  return CQMMessage::Copy(got[0].data(), got[0].size());
}

TEST(PeerGolden, LogonReplyReadsWithItsEntriesAndBlock) {
  // Both files have to read the same: after assembly nothing shows that the second was compressed,
  // and its id has lost bit 30.
  for (const char* name : {"logon_reply", "logon_reply_compressed"}) {
    SCOPED_TRACE(name);
    CQMMessage m = PeerMessage(name);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.Id(), 0x80000200u);
    EXPECT_EQ(m.Status(), 1u);
    CMsgReader r(m);
    uint16_t n, value;
    ASSERT_TRUE(r.U16(&n) && r.U16(&value));
    EXPECT_EQ(value, 5);
    // An entry takes 4 + 20 + 24 = 48 bytes, as read below.
    ASSERT_EQ(r.Fit(n, 48, 4), 2u);
    const struct {
      uint32_t first;
      const char* user;
      const char* name;
    } expect[] = {{1, "alice", "Alice"}, {2 | 936u << 16, "bob", "鲍勃"}};
    for (const auto& e : expect) {
      uint32_t first;
      std::string user, display;
      ASSERT_TRUE(r.U32(&first) && r.Text(20, &user) && r.Text(24, &display));
      // The value for bob packs 2 into the low 16 bits and 936 into the high ones, 0x03A80002.
      EXPECT_EQ(first, e.first);
      EXPECT_EQ(user, e.user);
      EXPECT_EQ(display, e.name);
    }
    size_t l1;
    ASSERT_TRUE(r.Count(&l1, 1, 256));
    const uint8_t* block = r.View(l1);
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), l1), "extra");
    EXPECT_EQ(r.Remaining(), 0u);  // no second block
  }
}

TEST(PeerGolden, LogonTableAndBaseInfoRead) {
  CQMMessage logon = PeerMessage("logon");
  ASSERT_TRUE(logon);
  CMsgReader r(logon);
  std::string user, t86, t44;
  uint16_t v84, chair;
  uint8_t three;
  ASSERT_TRUE(r.Text(20, &user) && r.Text(40, &t86) && r.Text(40, &t44) && r.U16(&v84) && r.U16(&chair) &&
              r.U8(&three));
  EXPECT_EQ(user + "|" + t86 + "|" + t44, "alice|AliceRow|x");
  EXPECT_EQ(v84, 7);
  EXPECT_EQ(chair, 2);
  EXPECT_EQ(three, 3);
  // The fields read add up to 105 bytes; the other 3 match the Zero(3) at the end of the native
  // logon below.
  EXPECT_EQ(r.Size(), 108u);

  CQMMessage table = PeerMessage("table_info");
  ASSERT_TRUE(table);
  EXPECT_EQ(table.BlockSize(), 172u);  // kept whole as the table record
  CMsgReader t(table);
  uint32_t flags, minFan;
  ASSERT_TRUE(t.Word(32, &flags) && t.Word(37, &minFan));
  EXPECT_EQ(flags, 0x40u);
  EXPECT_EQ(minFan, 8u);
  std::string title;
  ASSERT_TRUE(t.Seek(64) && t.Text(64, &title));
  EXPECT_EQ(title, "table one");

  CQMMessage base = PeerMessage("base_info");
  ASSERT_TRUE(base);
  CMsgReader b(base);
  uint32_t players, recordSize, money;
  ASSERT_TRUE(b.Word(2, &players) && b.Word(8, &recordSize));
  EXPECT_EQ(players, 2u);
  EXPECT_EQ(recordSize, 56u);
  // 36 bytes come before the records and the first record takes 56, so this lands on the second at
  // 92. Its money lies 44 bytes in, after the 20-byte name and the 24 bytes skipped.
  ASSERT_TRUE(b.Seek(36 + 56) && b.Text(20, &user) && b.Skip(20 + 4) && b.U32(&money));
  EXPECT_EQ(user, "bob");
  EXPECT_EQ(money, 2000u);
}

// The messages go out back to back, with only their own lengths to part them. A failed ASSERT
// leaves just this function: the test is marked failed but goes on to its next file.
void Write(const std::string& name, const std::vector<const CMsgWriter*>& msgs) {
  const std::string dir = BinaryDir() + "/native-golden";
  // The result is ignored because the directory may exist from an earlier run; if it can't be
  // made, the file doesn't open and the check of out fails.
  mkdir(dir.c_str(), 0755);
  std::ofstream out(dir + "/" + name + ".bin", std::ios::binary | std::ios::trunc);
  for (const CMsgWriter* w : msgs) {
    ASSERT_TRUE(w->Ok());
    out.write(reinterpret_cast<const char*>(w->Data()), std::streamsize(w->Size()));
  }
  ASSERT_TRUE(out.good());
}

// The peer's test (peer_reads_native) parses these and knows their fields.
TEST(NativeGolden, WritesMessagesForThePeer) {
  // Same fields and values as the peer's logon read above, 108 bytes of body.
  CMsgWriter logon(0x200);
  logon.Text("alice", 20).Text("AliceRow", 40).Text("x", 40).U16(7).U16(2).U8(3).Zero(3);
  Write("logon", {&logon});

  // Unlike the peer's reply above, this one carries a second block after "extra"; each block has
  // its length in front as 32 bits.
  CMsgWriter reply(0x80000200, 1);
  reply.U16(2).U16(5);
  reply.U32(1).Text("alice", 20).Text("Alice", 24);
  reply.U32(2 | 936u << 16).Text("bob", 20).Text("鲍勃", 24);
  reply.U32(5).Bytes("extra", 5).U32(3).Bytes("two", 3);
  Write("logon_reply", {&reply});

  // keepAlive and ready are headers alone, and query is a reply, so its status is given even
  // though it is 0.
  CMsgWriter keepAlive(0x201), ready(0x208), exitGame(0x21A), query(0x80000230, 0);
  exitGame.Text("alice", 20);
  query.U32(77).U32(6).CStr("ok");
  Write("small", {&keepAlive, &ready, &exitGame, &query});

  // The two messages share one file, with bodies of six and three 32-bit words, 24 and 12 bytes.
  CMsgWriter gmReady(0xb003), option(0xb022);
  gmReady.U32(1).U32(1).U32(0).U32(3).U32(0xDEADBEEF).U32(1001);
  option.U32(1).U32(3).U32(2);
  Write("game", {&gmReady, &option});
}

}  // namespace
