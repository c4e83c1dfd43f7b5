// Version texts and comparisons, and the advert records: the body reader
// with its bounds, local pages and their file test, default pages, the
// texts put into the addresses, and the method that shows a record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/AdRecord.h"
#include "platform/services/QMModuleVersion.h"

namespace {

TEST(QMParseVersion, ReadsUpToFourNumbers) {
  struct Case {
    const char* text;
    uint16_t want[4];
  } cases[] = {
      {"2.2.0.0", {2, 2, 0, 0}},
      {"2.10.3.77", {2, 10, 3, 77}},
      {"3,1,4,1", {3, 1, 4, 1}},
      {"3, 1, 4, 1", {3, 1, 4, 1}},  // atoi skips the spaces
      {"7", {7, 0, 0, 0}},
      {"2.6", {2, 6, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},
      {"1,2.3", {1, 3, 0, 0}},  // a point makes "." the separator: "1,2" reads as 1
  };
  for (const Case& c : cases) {
    // Starting from 9s shows that parts the text lacks are written as 0 and not just left alone.
    uint16_t out[4] = {9, 9, 9, 9};
    QMParseVersion(c.text, out);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.want[i]) << c.text << " word " << i;
  }
  uint16_t out[4] = {9, 9, 9, 9};
  // A null text clears the four words as well; the OR is 0 only when each of them is.
  QMParseVersion(nullptr, out);
  EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
}

TEST(QMParseVersion, WorksOnAtMost63Bytes) {
  // The copy ends behind the "2" at byte 62: ".34" is not read.
  std::string text(59, '0');
  // "1." takes bytes 0 and 1, the zeros bytes 2 to 60, the second point byte 61 and the "2" byte
  // 62, which makes 63 bytes. The long run of zeros still reads as the single number 0.
  text = "1." + text + ".2.34";
  uint16_t out[4];
  QMParseVersion(text.c_str(), out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(out[3], 0);
}

TEST(CQMModuleVersion, IsNotOlderThanComparesFromMajorToRevision) {
  struct Case {
    uint32_t ms, ls;
    const char* text;
    int want;
  } cases[] = {
      {0x00020002, 0x00000000, "2.2.0.0", 1}, {0x00020001, 0x00090009, "2.2.0.0", 0},
      {0x0002000A, 0x00000000, "2.2.0.0", 1}, {0x00020002, 0x00000001, "2.2.0.0", 1},
      {0x00020002, 0x00000000, "2.2.0.1", 0}, {0x00030000, 0x00000000, "2,2,0,0", 1},
      {0x00020002, 0x00000000, "2", 1},       {0x00010009, 0x00090009, "2", 0},
      {0x00020002, 0x00000000, "", 1},
  };
  for (const Case& c : cases) {
    CQMModuleVersion v;
    // The first argument holds major and minor, the second build and revision, each pair with its
    // first word in the high half.
    v.SetVersion(c.ms, c.ls);
    EXPECT_EQ(v.IsNotOlderThan(c.text), c.want) << v.m_szVersion << " against " << c.text;
  }
}

TEST(CQMModuleVersion, TextOfTheFourWords) {
  CQMModuleVersion v;
  EXPECT_STREQ(v.m_szVersion, "");
  EXPECT_EQ(v.m_pVersionBlock, nullptr);
  // 0xFFFF in the high half checks that the build is treated as unsigned: the text must say 65535,
  // not -1.
  v.SetVersion(0x0002000A, 0xFFFF0003);
  EXPECT_EQ(v.m_wMajor, 2);
  EXPECT_EQ(v.m_wMinor, 10);
  EXPECT_EQ(v.m_wBuild, 65535);
  EXPECT_EQ(v.m_wRevision, 3);
  EXPECT_STREQ(v.m_szVersion, "2.10.65535.3");
}

// ---------------------------------------------------------------------------

const char* const SHARED = "C:\\Portal";

// Builds the bytes of an advert body for the reader to take apart: six little-endian dwords (24
// bytes), four length bytes, then the four strings back to back without NULs. The smallest body is
// therefore 28 bytes. A test changes just the members it cares about; the defaults give advert
// number 7 and a duration of 5.
struct AdBody {
  uint32_t kind = 2000110, number = 7;
  uint16_t a = 0, b = 0, type = 3, duration = 5, x = 0, y = 0;
  std::string s[4];

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
      // Low byte first, whatever the byte order of the machine running the test.
      for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(kind);
    u32(number);
    // The first of a pair goes into the high half: a = 0x1234 and b = 0x5678 make 0x12345678,
    // stored as 78 56 34 12.
    u32(uint32_t(a) << 16 | b);
    u32(uint32_t(type) << 16 | duration);
    // A filler at offset 16 that no test expects back; a reader one dword off would put it into
    // the type and duration or into x and y, and the field checks would fail.
    u32(0xDEADBEEF);
    u32(uint32_t(x) << 16 | y);
    // The four lengths stand together ahead of the texts. Each is one byte, so a test string must
    // not exceed 255 bytes or its length would wrap.
    for (const std::string& t : s) out.push_back(uint8_t(t.size()));
    for (const std::string& t : s) out.insert(out.end(), t.begin(), t.end());
    return out;
  }
};

// Files that exist, and the paths the reader asked about.
struct Files {
  std::set<std::string> present;
  std::vector<std::string> asked;
  // The lambda keeps a pointer to this object, so the Files must outlive the AD_SOURCES made from
  // it.
  AD_SOURCES Sources(const char* folder = SHARED) {
    return AD_SOURCES{folder, [this](const char* p) {
                        // Noted before the answer is given, so a test can also prove that no file
                        // was asked for.
                        asked.push_back(p);
                        return present.count(p) > 0;
                      }};
  }
};

std::unique_ptr<AD_RECORD> Parse(const AdBody& body, Files& files, const char* t1 = nullptr, const char* t2 = nullptr,
                                 const char* fallback = nullptr) {
  // These bytes die when the function returns, while the tests read the record afterwards, so the
  // record has to hold its own copies of the strings. The raw pointer from the reader belongs to
  // the caller, hence the unique_ptr.
  const std::vector<uint8_t> bytes = body.Bytes();
  return std::unique_ptr<AD_RECORD>(
      ParseAdRecordBody(bytes.data(), bytes.size(), t1, t2, fallback, files.Sources()));
}

TEST(ParseAdRecord, CopiesTheFieldsAndTheStrings) {
  AdBody body;
  body.a = 0x1234;
  body.b = 0x5678;
  body.type = 4;
  body.duration = 30;
  body.x = 11;
  body.y = 22;
  body.s[0] = "http://ads.example.test/a";
  body.s[1] = "";
  body.s[2] = "HTTP://ADS.EXAMPLE.TEST/C";  // the scheme in capitals is a web address too
  body.s[3] = "恭喜发财";
  Files files;
  auto r = Parse(body, files);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dwKind, 2000110u);
  EXPECT_EQ(r->dwNumber, 7u);
  EXPECT_EQ(r->wA, 0x1234);
  EXPECT_EQ(r->wB, 0x5678);
  EXPECT_EQ(r->wType, 4);
  EXPECT_EQ(r->wDuration, 30);
  EXPECT_EQ(r->wX, 11);
  EXPECT_EQ(r->wY, 22);
  EXPECT_STREQ(r->szAddress1, "http://ads.example.test/a");
  EXPECT_STREQ(r->szAddress2, "");
  EXPECT_STREQ(r->szAddress3, "HTTP://ADS.EXAMPLE.TEST/C");
  EXPECT_STREQ(r->szText, "恭喜发财");
  // Web addresses and empty ones must not lead to a file test.
  EXPECT_TRUE(files.asked.empty());
}

TEST(ParseAdRecord, ShortBodiesGiveNoRecord) {
  AdBody body;
  body.s[2] = "http://x.test/";
  body.s[3] = "text";
  const std::vector<uint8_t> full = body.Bytes();
  Files files;
  // 27 bytes cut off the last length byte, 28 hold the lengths but none of the text, and the last
  // size lacks one byte of the final string. The full body has 28 + 14 + 4 = 46 bytes, so 45 must
  // fail.
  for (size_t size : {size_t(0), size_t(27), size_t(28), full.size() - 1}) {
    EXPECT_EQ(ParseAdRecordBody(full.data(), size, nullptr, nullptr, nullptr, files.Sources()), nullptr) << size;
  }
  // The size claims 100 bytes, so it is the null pointer itself that has to be caught.
  EXPECT_EQ(ParseAdRecordBody(nullptr, 100, nullptr, nullptr, nullptr, files.Sources()), nullptr);
  std::unique_ptr<AD_RECORD> r(ParseAdRecordBody(full.data(), full.size(), nullptr, nullptr, nullptr, files.Sources()));
  EXPECT_TRUE(r);
  // Four empty strings: a record with nothing to show.
  AdBody empty;
  std::unique_ptr<AD_RECORD> e(Parse(empty, files));
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->szAddress3, "");
}

TEST(ParseAdRecord, StringsOfFullLengthFitTheirFields) {
  AdBody body;
  // 7 + 248 = 255 bytes, the most a length byte can state; the field needs one more for the NUL.
  body.s[0] = "http://" + std::string(248, 'a');
  body.s[3] = std::string(255, 'z');
  Files files;
  auto r = Parse(body, files);
  ASSERT_TRUE(r);
  EXPECT_EQ(std::strlen(r->szAddress1), 255u);
  EXPECT_EQ(std::strlen(r->szText), 255u);
}

TEST(ParseAdRecord, LocalAddressesBecomePagesOfTheAdvertFolder) {
  // A local name is looked up under the shared folder, in Advert and the advert's number, here 7.
  // For the file test the name ends at the "?" and loses the spaces before it, while the address
  // keeps both: "page.htm  ?u=1" tests page.htm but still ends in "  ?u=1".
  struct Case {
    const char* address;
    const char* file;  // the file the folder holds, or null
    const char* want;  // null: the kind's default page
  } cases[] = {
      {"page.htm", "C:\\Portal\\Advert\\7\\page.htm", "file://C:\\Portal\\Advert\\7\\page.htm"},
      {"page.htm?u=1&v=2", "C:\\Portal\\Advert\\7\\page.htm", "file://C:\\Portal\\Advert\\7\\page.htm?u=1&v=2"},
      {"page.htm  ?u=1", "C:\\Portal\\Advert\\7\\page.htm", "file://C:\\Portal\\Advert\\7\\page.htm  ?u=1"},
      {"page.htm?u=1", nullptr, nullptr},
      {"gone.htm", "C:\\Portal\\Advert\\7\\page.htm", nullptr},
      {"?page.htm", "C:\\Portal\\Advert\\7\\page.htm", nullptr},  // a leading "?" is part of the name
      // Names that would leave the folder count as missing.
      {"..\\..\\win.ini", "C:\\Portal\\Advert\\7\\..\\..\\win.ini", nullptr},
      {"sub/page.htm", "C:\\Portal\\Advert\\7\\sub/page.htm", nullptr},
      {"C:page.htm", "C:\\Portal\\Advert\\7\\C:page.htm", nullptr},
      {"..", "C:\\Portal\\Advert\\7\\..", nullptr},
      // A trail byte 0x5C is no separator: "表.htm" (B1 ED) and "功.htm" (B9 A6)
      // hold none; "\x95\x5C" is one double-byte character.
      {"\x95\x5C.htm", "C:\\Portal\\Advert\\7\\\x95\x5C.htm", "file://C:\\Portal\\Advert\\7\\\x95\x5C.htm"},
  };
  for (const Case& c : cases) {
    AdBody body;
    // This kind has a default page of its own, exitad.htm, so a refused name is easy to tell from
    // an accepted one.
    body.kind = 1006;
    body.s[2] = c.address;
    Files files;
    // The names that would leave the folder are listed as present too, so a file test alone would
    // accept them; getting the default page shows that the name itself was refused.
    if (c.file) files.present.insert(c.file);
    auto r = Parse(body, files);
    ASSERT_TRUE(r) << c.address;
    EXPECT_STREQ(r->szAddress3, c.want ? c.want : "file://C:\\Portal\\exitad.htm") << c.address;
  }
}

// Kinds 1003 and 1009 share a page, 1004, 1006 and 1007 have one each, and the other two kinds
// tried, 0 among them, get gg.htm.
TEST(ParseAdRecord, MissingPagesTakeTheFallbackOrTheKindsDefault) {
  struct Case {
    uint32_t kind;
    const char* want;
  } cases[] = {
      {1003, "file://C:\\Portal\\default_xqv.htm"}, {1009, "file://C:\\Portal\\default_xqv.htm"},
      {1004, "file://C:\\Portal\\warning60.htm"},   {1006, "file://C:\\Portal\\exitad.htm"},
      {1007, "file://C:\\Portal\\exdlgad.htm"},     {2000110, "file://C:\\Portal\\gg.htm"},
      {0, "file://C:\\Portal\\gg.htm"},
  };
  for (const Case& c : cases) {
    AdBody body;
    body.kind = c.kind;
    body.s[0] = "a.htm";
    body.s[1] = "b.htm";
    // No file is present, so both local names count as missing.
    Files files;
    auto r = Parse(body, files);
    ASSERT_TRUE(r);
    EXPECT_STREQ(r->szAddress1, c.want) << c.kind;
    EXPECT_STREQ(r->szAddress2, c.want) << c.kind;
    EXPECT_STREQ(r->szAddress3, "") << "an empty address stays empty";
    char page[AD_TEXT_SIZE];
    // Asking for the default page directly must give the same text as the record got.
    EXPECT_TRUE(GetDefaultAdPage(c.kind, page, SHARED));
    EXPECT_STREQ(page, c.want);
  }
  AdBody body;
  body.s[2] = "a.htm";
  Files files;
  // The fallback goes ahead of the kind's default, which would have been gg.htm for this body.
  auto r = Parse(body, files, nullptr, nullptr, "http://fallback.test/");
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->szAddress3, "http://fallback.test/");
}

TEST(ParseAdRecord, PagesThatDoNotFitAreMissingOrEmpty) {
  // A shared folder of 245 characters: neither the local page nor the
  // default page fits 255 bytes.
  const std::string folder = "C:\\" + std::string(242, 'p');
  AdBody body;
  body.s[2] = "page.htm";
  Files files;
  files.present.insert(folder + "\\Advert\\7\\page.htm");
  const std::vector<uint8_t> bytes = body.Bytes();
  std::unique_ptr<AD_RECORD> r(
      ParseAdRecordBody(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, files.Sources(folder.c_str())));
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->szAddress3, "");
  // The "x" shows that a failed call empties the buffer and does not leave the old text in it.
  char page[AD_TEXT_SIZE] = "x";
  EXPECT_FALSE(GetDefaultAdPage(1004, page, folder.c_str()));
  EXPECT_STREQ(page, "");
  // A folder of 235: the file is there, but its page of 260 bytes does not
  // fit; the default page of 249 does.
  const std::string shorter = "C:\\" + std::string(232, 'p');
  files.present.insert(shorter + "\\Advert\\7\\page.htm");
  // Here the local page takes 7 + 235 + 18 = 260 bytes and the default 7 + 235 + 7 = 249. A page
  // that is too long is thus handled like a missing file.
  r.reset(ParseAdRecordBody(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, files.Sources(shorter.c_str())));
  ASSERT_TRUE(r);
  EXPECT_EQ(std::string(r->szAddress3), "file://" + shorter + "\\gg.htm");
}

TEST(ParseAdRecord, TextsGoInPlaceOfPercentOneAndTwo) {
  AdBody body;
  body.s[0] = "http://ads.test/win?a=%1&b=%2&c=%1";
  body.s[1] = "http://ads.test/plain%3";
  body.s[2] = "http://ads.test/?w=%2";
  body.s[3] = "text %1 stays";
  Files files;
  // The texts are escaped byte by byte before they go in. The two Chinese characters give four GBK
  // bytes, D5 C5 C8 FD, so the literal must be compiled to that character set. The "&" and "="
  // become %26 and %3D, which keeps the second text from adding a parameter of its own to the
  // address.
  auto r = Parse(body, files, "张三", "li si&x=1");
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->szAddress1, "http://ads.test/win?a=%D5%C5%C8%FD&b=li%20si%26x%3D1&c=%D5%C5%C8%FD");
  EXPECT_STREQ(r->szAddress2, "http://ads.test/plain%3");
  EXPECT_STREQ(r->szAddress3, "http://ads.test/?w=li%20si%26x%3D1");
  EXPECT_STREQ(r->szText, "text %1 stays");
  // No texts: the marks go.
  auto bare = Parse(body, files);
  ASSERT_TRUE(bare);
  EXPECT_STREQ(bare->szAddress1, "http://ads.test/win?a=&b=&c=");
  // A result that would not fit its field leaves it empty.
  const std::string longName(130, 'n');
  // 17 + 30 bytes of address and twice 130 of text make 307, over the limit of 255. One insertion
  // alone would fit with 177, so the limit has to hold for the whole result.
  body.s[2] = "http://ads.test/?" + std::string(30, 'q') + "%1%1";
  auto big = Parse(body, files, longName.c_str(), nullptr);
  ASSERT_TRUE(big);
  EXPECT_STREQ(big->szAddress3, "");
}

// ---------------------------------------------------------------------------

struct Recorder : IAdvertControl {
  // One line per call: the method's number, then its arguments in the order of the parameters, so
  // that two swapped values show up as a different text.
  std::vector<std::string> calls;
  void Method10(long number, const char* address, long a, long b, long ms) override {
    calls.push_back("10 " + std::to_string(number) + " " + address + " " + std::to_string(a) + " " +
                    std::to_string(b) + " " + std::to_string(ms));
  }
  void Method11(long number, const char* address, long a, long window, long x, long y, long ms, long flag) override {
    calls.push_back("11 " + std::to_string(number) + " " + address + " " + std::to_string(a) + " " +
                    std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(ms) + " " + std::to_string(flag));
  }
  void Method12(long number, const char* address, long x, long y, long a, long ms, long flag) override {
    calls.push_back("12 " + std::to_string(number) + " " + address + " " + std::to_string(x) + " " +
                    std::to_string(y) + " " + std::to_string(a) + " " + std::to_string(ms) + " " +
                    std::to_string(flag));
  }
};

// Types 3 and 4 go to Method10 at place (0, 0) and to Method12 once x or y is not 0; types 1 and 2
// go to Method11. The flag at the end is 1 for types 2 and 4, and Method10 has none. The duration
// of 5 arrives as 5000 milliseconds. Kind 0xFFFFF shows nothing and 0x100000 does, so the limit
// lies between them.
TEST(ShowAdvertRecord, ChoosesTheMethodByDisplayTypeAndPlace) {
  struct Case {
    uint32_t kind;
    uint16_t type, x, y;
    const char* address;
    const char* want;  // null: nothing shown
  } cases[] = {
      {2000110, 3, 0, 0, "http://a.test/", "10 7 http://a.test/ 0 20 5000"},
      {2000110, 4, 0, 0, "http://a.test/", "10 7 http://a.test/ 0 20 5000"},
      {2000110, 3, 0, 50, "http://a.test/", "12 7 http://a.test/ 0 50 20 5000 0"},
      {2000110, 4, 30, 0, "http://a.test/", "12 7 http://a.test/ 30 0 20 5000 1"},
      {2000110, 1, 0, 0, "http://a.test/", "11 7 http://a.test/ 4 0 0 0 5000 0"},
      {2000110, 2, 0, 0, "http://a.test/", "11 7 http://a.test/ 4 0 0 0 5000 1"},
      {2000110, 2, 10, 40, "http://a.test/", "11 7 http://a.test/ 4 4660 10 40 5000 1"},
      {2000110, 5, 0, 0, "http://a.test/", nullptr},
      {2000110, 0, 0, 0, "http://a.test/", nullptr},
      {2000110, 3, 0, 0, "", nullptr},
      {0xFFFFF, 3, 0, 0, "http://a.test/", nullptr},
      {0x100000, 3, 0, 0, "http://a.test/", "10 7 http://a.test/ 0 20 5000"},
  };
  for (const Case& c : cases) {
    // Zeroing leaves the first two addresses empty: the third one alone decides whether something
    // is shown.
    AD_RECORD r = {};
    r.dwKind = c.kind;
    r.dwNumber = 7;
    r.wType = c.type;
    r.wDuration = 5;
    r.wX = c.x;
    r.wY = c.y;
    std::strcpy(r.szAddress3, c.address);
    Recorder rec;
    // 0x1234 is the 4660 in the expected texts. It reaches Method11 in the case with a place,
    // while the cases at (0, 0) pass 0 for the window.
    ShowAdvertRecord(r, 0x1234, rec);
    if (!c.want) {
      EXPECT_TRUE(rec.calls.empty()) << c.type;
      continue;
    }
    // This has to stop the test on a mismatch, since the next line reads the first entry.
    ASSERT_EQ(rec.calls.size(), 1u) << c.type;
    EXPECT_EQ(rec.calls[0], c.want);
  }
}

}  // namespace
