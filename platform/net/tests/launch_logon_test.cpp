// The launch block from arguments and from the launcher's block, the logon
// record, and reading the logon reply within its body.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "platform/net/LaunchInfo.h"
#include "platform/net/LogonReply.h"

namespace {

// Fourteen entries: the program name at index 0 and the thirteen arguments of the shortest
// accepted launch. Tests copy the list and change it by index: 1 is the chair, 2 the user id, 8
// the port.
const std::vector<const char*> BASE_ARGS = {"VEKO.exe", "1",   "alice", "Alice", "x",  "0", "AliceRow",
                                            "127.0.0.1", "9000", "-",    "room",  "0", "",  "0"};

// The 0xAB fill makes a field the parser never writes show up instead of passing as zero. A fatal
// ASSERT cannot be used here, as it needs a function returning void.
LAUNCH_INFO Parse(std::vector<const char*> args) {
  LAUNCH_INFO li;
  std::memset(&li, 0xAB, sizeof li);
  EXPECT_TRUE(LaunchInfoFromArgs((int)args.size(), args.data(), &li));
  return li;
}

TEST(LaunchInfo, ArgumentsFillTheirFields) {
  std::vector<const char*> a = BASE_ARGS;
  a[5] = "70000";    // u16: truncated to 16 bits (70000 - 65536)
  a[8] = "65537";    // port 1
  a[11] = "-1";      // 0xFFFF
  a[12] = "col3";
  a[13] = "42";
  const LAUNCH_INFO li = Parse(a);
  EXPECT_EQ(0u, li.nChair);
  EXPECT_STREQ("alice", li.szUserId);
  EXPECT_STREQ("Alice", li.szUserText);
  EXPECT_STREQ("x", li.szLogonText3);
  EXPECT_EQ(70000 - 65536, li.wLogonValue);
  EXPECT_STREQ("AliceRow", li.szLogonText2);
  EXPECT_STREQ("127.0.0.1", li.szServerHost);
  EXPECT_EQ(1, li.wServerPort);
  EXPECT_STREQ("-", li.szReserved168);
  EXPECT_STREQ("room", li.szChatText);
  EXPECT_EQ(0xFFFF, li.wChatValue);
  EXPECT_STREQ("col3", li.szColumn3);
  EXPECT_EQ(42u, li.dwColumn4);
  EXPECT_EQ(0u, li.dwLastValue) << "13 arguments: no last value";
  // Unset bytes are zero, not what was there before.
  EXPECT_EQ(0, li.pad482[0]);
  EXPECT_EQ(0, li.reserved492[3]);
  EXPECT_EQ(0, li.szUserId[19]);
}

TEST(LaunchInfo, ChairsAndTheLastValue) {
  // The argument less one is stored: "5" gives 4. "x" reads as 0, like "0", and 0 - 1 wraps to
  // 0xFFFFFFFF. Chairs from 4 up look on, and the expected seat equals the two low bits: 7 & 3 =
  // 3, 8 & 3 = 0, 0xFFFFFFFF & 3 = 3.
  struct Case {
    const char* arg;
    uint32_t chair;
    bool lookOn;
    uint32_t seat;
  } cases[] = {{"1", 0, false, 0}, {"4", 3, false, 3}, {"5", 4, true, 0}, {"8", 7, true, 3},
               {"9", 8, true, 0},  {"0", 0xFFFFFFFFu, true, 3}, {"x", 0xFFFFFFFFu, true, 3}};
  for (const Case& c : cases) {
    std::vector<const char*> a = BASE_ARGS;
    a[1] = c.arg;
    const LAUNCH_INFO li = Parse(a);
    EXPECT_EQ(c.chair, li.nChair) << c.arg;
    EXPECT_EQ(c.lookOn, LaunchIsLookOn(li)) << c.arg;
    EXPECT_EQ(c.seat, LaunchSeat(li)) << c.arg;
    EXPECT_EQ(c.chair > LAUNCH_MAX_CHAIR, li.nChair > LAUNCH_MAX_CHAIR) << c.arg;
  }
  std::vector<const char*> a = BASE_ARGS;
  a.push_back("7");
  EXPECT_EQ(7u, Parse(a).dwLastValue);
}

TEST(LaunchInfo, OnlyThirteenOrFourteenArguments) {
  LAUNCH_INFO li;
  std::memset(&li, 0x5A, sizeof li);
  // Sizes include the program name, so 14 and 15 are accepted while 13 and 16 lie just outside.
  // resize cuts the list or pads it with "1", which keeps each pointer valid.
  for (size_t n : {1u, 2u, 13u, 16u}) {
    std::vector<const char*> a = BASE_ARGS;
    a.resize(n, "1");
    EXPECT_FALSE(LaunchInfoFromArgs((int)a.size(), a.data(), &li)) << n;
  }
  EXPECT_EQ(0x5A5A5A5Au, li.nChair) << "unchanged";
}

TEST(LaunchInfo, TextsEndWithinTheirWidthOnACharacterBoundary) {
  const std::string long20(30, 'u');
  std::string gbk;
  // Eight characters of two bytes make 16 and "ab" brings the text to 18, so the next lead byte
  // sits at 18 and its trail byte at 19, where a 20-byte field needs its NUL.
  for (int i = 0; i < 8; ++i) gbk += "\xB0\xA1";
  gbk += "ab\xB0\xA1\xB0\xA1";  // the first of these spans bytes 18 and 19
  const std::string host(100, 'h');
  std::vector<const char*> a = BASE_ARGS;
  a[2] = long20.c_str();
  a[3] = gbk.c_str();
  a[7] = host.c_str();
  const LAUNCH_INFO li = Parse(a);
  EXPECT_EQ(std::string(19, 'u'), li.szUserId);
  EXPECT_EQ(gbk.substr(0, 18), li.szUserText) << "the character across byte 19 is left out whole";
  EXPECT_EQ(std::string(39, 'h'), li.szServerHost);
}

TEST(LaunchInfo, LauncherBlockIsTerminatedAndItsChairLowered) {
  std::vector<uint8_t> block(sizeof(LAUNCH_INFO), 'A');  // no NUL anywhere
  // The launcher counts chairs from 1, like the argument: 3 is stored as 2.
  StoreLE32(&block[0], 3);
  StoreLE16(&block[166], 9000);
  // The user id ends in a double-byte character across its last byte.
  block[4 + 18] = 0xB0;
  block[4 + 19] = 0xA1;
  LAUNCH_INFO li;
  ASSERT_TRUE(LaunchInfoFromBlock(block.data(), block.size(), &li));
  EXPECT_EQ(2u, li.nChair);
  EXPECT_EQ(9000, li.wServerPort);
  // The NUL takes the place of the trail byte at 19. That would leave the lead byte at 18 alone,
  // so it goes as well and 18 letters remain.
  EXPECT_EQ(std::string(18, 'A'), li.szUserId);
  EXPECT_EQ(std::string(19, 'A'), li.szUserText);
  EXPECT_EQ(std::string(39, 'A'), li.szLogonText3);
  EXPECT_EQ(std::string(39, 'A'), li.szLogonText2);
  EXPECT_EQ(std::string(39, 'A'), li.szServerHost);
  EXPECT_EQ(std::string(255, 'A'), li.szReserved168);
  EXPECT_EQ(std::string(39, 'A'), li.szChatText);
  EXPECT_EQ(std::string(15, 'A'), li.szColumn3);
  EXPECT_FALSE(LaunchInfoFromBlock(block.data(), block.size() - 1, &li));
}

TEST(LogonRecord, BytesFromTheLaunchBlock) {
  std::vector<const char*> a = BASE_ARGS;
  a[1] = "3";
  a[5] = "513";
  LAUNCH_INFO li = Parse(a);
  // The logon sends the chair counted from 0, as the block holds it here.
  LOGON_RECORD rec;
  // The fill shows that the bytes behind each text are zeroed and carry no old memory to the
  // server.
  std::memset(&rec, 0xCC, sizeof rec);
  MakeLogonRecord(li, &rec);
  std::vector<uint8_t> want(108, 0);
  std::memcpy(&want[0], "alice", 5);
  std::memcpy(&want[20], "AliceRow", 8);
  std::memcpy(&want[60], "x", 1);
  StoreLE16(&want[100], 513);
  StoreLE16(&want[102], 2);
  want[104] = 3;
  EXPECT_EQ(want, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&rec), reinterpret_cast<uint8_t*>(&rec) + 108));
}

// -- the reply ---------------------------------------------------------------

std::vector<uint8_t> Entry(uint16_t number, uint16_t codePage, const std::string& user, const std::string& name) {
  std::vector<uint8_t> e(48, 0);
  StoreLE32(&e[0], uint32_t(number) | uint32_t(codePage) << 16);
  std::memcpy(&e[4], user.data(), std::min<size_t>(user.size(), 20));
  std::memcpy(&e[24], name.data(), std::min<size_t>(name.size(), 24));
  return e;
}

void Append(std::vector<uint8_t>* b, const std::vector<uint8_t>& more) { b->insert(b->end(), more.begin(), more.end()); }
void AppendU32(std::vector<uint8_t>* b, uint32_t v) {
  uint8_t w[4];
  StoreLE32(w, v);
  b->insert(b->end(), w, w + 4);
}

// n is the count the header claims and entries the number really appended, so the two can
// disagree. A negative block leaves out its length word too, while 0 writes a length word with
// nothing behind it. The fills 0x11 and 0x22 tell the blocks apart. Reply(2, 2, 5, -1) is 4 + 96 +
// 4 + 5 = 109 bytes.
std::vector<uint8_t> Reply(uint16_t n, size_t entries, int block1, int block2, uint16_t value = 7) {
  std::vector<uint8_t> b(4);
  StoreLE16(&b[0], n);
  StoreLE16(&b[2], value);
  for (size_t i = 0; i < entries; ++i) Append(&b, Entry(uint16_t(i), 0, "p" + std::to_string(i), "P"));
  if (block1 >= 0) {
    AppendU32(&b, uint32_t(block1));
    b.insert(b.end(), size_t(block1), 0x11);
  }
  if (block2 >= 0) {
    AppendU32(&b, uint32_t(block2));
    b.insert(b.end(), size_t(block2), 0x22);
  }
  return b;
}

TEST(LogonReply, Verdicts) {
  // The low byte decides: 0x80000101 ends in 01 and is accepted, 0x0304 ends in 04 and is busy,
  // 0x100 ends in 00 and is refused.
  EXPECT_EQ(LOGON_ACCEPTED, LogonVerdict(1));
  EXPECT_EQ(LOGON_ACCEPTED, LogonVerdict(0x80000101));
  EXPECT_EQ(LOGON_REFUSED_BUSY, LogonVerdict(4));
  EXPECT_EQ(LOGON_REFUSED_BUSY, LogonVerdict(0x0304));
  EXPECT_EQ(LOGON_REFUSED, LogonVerdict(2));
  EXPECT_EQ(LOGON_REFUSED, LogonVerdict(0));
  EXPECT_EQ(LOGON_REFUSED, LogonVerdict(0x100));
}

TEST(LogonReply, BlocksAndCountsWithinTheBody) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    uint32_t entries, length1, length2;
    // Whether pExtra2 is set: a second block of length 0 still has a pointer when its length word
    // is present, a missing one gives null.
    bool second;
  } cases[] = {
      {"two entries, first block, no second", Reply(2, 2, 5, -1), 2, 5, 0, false},
      {"both blocks", Reply(1, 1, 3, 4), 1, 3, 4, true},
      {"empty blocks", Reply(0, 0, 0, 0), 0, 0, 0, true},
      {"N past the body: the entries it holds", Reply(9, 2, 0, -1), 2, 0, 0, false},
      {"first block longer than the body", Reply(1, 1, -1, -1), 1, 0, 0, false},
      {"second length word cut short", Reply(1, 1, 2, -1), 1, 2, 0, false},
  };
  // Case 5: the first block's length says more than is there.
  cases[4].body = Reply(1, 1, -1, -1);
  AppendU32(&cases[4].body, 1000);
  cases[4].body.insert(cases[4].body.end(), 10, 0x11);
  cases[4].length1 = 10;
  // Case 6: two bytes behind the first block, too few for a length.
  cases[5].body.push_back(9);
  cases[5].body.push_back(9);
  for (Case& c : cases) {
    LOGON_RESULT r;
    ASSERT_EQ(LOGON_ACCEPTED, ReadLogonReply(c.body.data(), c.body.size(), 0x80000001u, &r)) << c.what;
    EXPECT_EQ(c.entries, r.nEntries) << c.what;
    // The entries are not copied: the result points into the body, which must outlive it.
    EXPECT_EQ(c.body.data() + 4, r.pEntries) << c.what;
    EXPECT_EQ(7, r.wChatValue) << c.what;
    EXPECT_EQ(c.length1, r.nExtra1Length) << c.what;
    EXPECT_EQ(c.length2, r.nExtra2Length) << c.what;
    EXPECT_EQ(c.second, r.pExtra2 != nullptr) << c.what;
    EXPECT_EQ(1u, r.bStatusBit31);
    const uint8_t* end = c.body.data() + c.body.size();
    EXPECT_TRUE(!r.pExtra1 || r.pExtra1 + r.nExtra1Length <= end) << c.what;
    EXPECT_TRUE(!r.pExtra2 || r.pExtra2 + r.nExtra2Length <= end) << c.what;
    EXPECT_TRUE(!r.nExtra1Length || r.pExtra1[0] == 0x11) << c.what;
    EXPECT_TRUE(!r.nExtra2Length || r.pExtra2[0] == 0x22) << c.what;
  }
}

TEST(LogonReply, RefusalsAndABodyWithoutItsCount) {
  std::vector<uint8_t> body = Reply(1, 1, 0, -1);
  LOGON_RESULT r;
  EXPECT_EQ(LOGON_REFUSED_BUSY, ReadLogonReply(body.data(), body.size(), 4, &r));
  EXPECT_EQ(0u, r.nEntries);
  EXPECT_EQ(4u, r.nStatus);
  EXPECT_EQ(LOGON_REFUSED, ReadLogonReply(body.data(), body.size(), 3, &r));
  // Status 1 accepts, but three bytes cannot hold the 4-byte header of count and value, so the
  // verdict becomes a bad body.
  EXPECT_EQ(LOGON_BAD_BODY, ReadLogonReply(body.data(), 3, 1, &r));
  EXPECT_EQ(LOGON_BAD_BODY, ReadLogonReply(nullptr, 0, 1, &r));
}

// A converter that upper-cases and, for code page 65001, doubles each
// byte (a conversion that grows the text).
bool FakeConvert(const char* src, unsigned from, unsigned to, char* dst, size_t dstSize) {
  if (to != 936) return false;
  std::string out;
  for (const char* p = src; *p; ++p) {
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (from == 65001) out += out.back();
  }
  if (out.size() + 1 > dstSize) return false;
  std::memcpy(dst, out.c_str(), out.size() + 1);
  return true;
}

TEST(LogonReply, NamesConvertedAndCodePagesCleared) {
  std::vector<uint8_t> e;
  Append(&e, Entry(1, 0, "a", "local"));
  Append(&e, Entry(2, 936, "b", "same"));
  Append(&e, Entry(3, 950, "c", "big5"));
  Append(&e, Entry(4, 65001, "d", std::string(24, 'n')));  // no NUL, grows to 48
  std::vector<uint8_t> untouched = e;
  ConvertLogonNames(e.data(), 4, 936, nullptr);
  EXPECT_EQ(untouched, e) << "without the library the entries stay as received";

  ConvertLogonNames(e.data(), 4, 936, FakeConvert);
  auto entry = [&](int i) { return LogonEntry(e.data(), uint32_t(i)); };
  EXPECT_STREQ("local", entry(0)->szName);
  EXPECT_STREQ("same", entry(1)->szName);
  EXPECT_STREQ("BIG5", entry(2)->szName);
  // The doubled name is longer than its field, so it is cut to 23 letters and a NUL. strnlen keeps
  // a missing NUL from reading past the last entry.
  EXPECT_EQ(std::string(23, 'N'), std::string(entry(3)->szName, strnlen(entry(3)->szName, 24)));
  // The first word must be the bare number, which means the code page half is now 0: 950 << 16 | 3
  // becomes 3. A second pass would then treat the name as local.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(uint32_t(i + 1), LoadLE32(e.data() + 48 * i)) << i;
  EXPECT_STREQ("c", entry(2)->szUserId) << "user ids are left alone";
}

}  // namespace
