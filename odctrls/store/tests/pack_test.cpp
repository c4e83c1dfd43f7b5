/*
 * Checks opening, scanning, reading and repairing of packages against files built byte by byte.
 * Most tests write such a file to disk, open it read-only or writable, compare the entry list and
 * blocks, then call Reset and read the file again to see what the open did to it.
 * EntryChangedAfterTheScan works on an in-memory file system, because it alters the bytes while
 * the package is open. The fixture gives a test its own file and backup names and resets the
 * compression binding, which is shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "odctrls/store/QMCompress.h"
#include "odctrls/store/QMPackFile.h"
#include "odctrls/store/tests/MemFileSystem.h"
#include "odctrls/store/tests/PackBuilder.h"

namespace {

// Owns the two disk paths of a test and cleans up on both sides of it. The binding is reset as
// well, because CompressedEntries leaves it in the state where the library cannot be bound, and a
// later test would inherit that.
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name goes into the path, so two tests never open the same file. The removals
    // that follow clear what an aborted earlier run may have left; a stale backup would otherwise
    // be restored by a writable open.
    path_ = std::string("pack_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".qms";
    backup_ = path_ + ".bak";
    std::remove(path_.c_str());
    std::remove(backup_.c_str());
    ResetCompressBinding();
  }
  void TearDown() override {
    std::remove(path_.c_str());
    std::remove(backup_.c_str());
    ResetCompressBinding();
  }
  // Keeps list order, so a comparison against it checks the order of the scan as well as the
  // names.
  std::vector<std::string> Names(const CQMPackFile& pack) {
    std::vector<std::string> names;
    for (const CQMPackFile::EntryRecord& r : pack.GetEntries()) names.push_back(r.name);
    return names;
  }
  std::string path_, backup_;
};

TEST_F(PackTest, HeadersOfEachVersion) {
  const std::vector<PackEntry> one = {{"QMTheme.ini", FromText("[S]")}};
  Bytes headerOnly = PackHeader(0x101, false);
  // The old form's header serves as raw material here: its version field, at offset 132, is
  // overwritten with the bytes 01 01, which read as 0x101.
  Bytes noDate = PackHeader(1, false);
  noDate[132] = 0x01;
  noDate[133] = 0x01;  // claims the current form but ends before its date
  Bytes badMagic = Package(0x101, one);
  badMagic[2] = 'X';
  struct Case {
    const char* what;
    Bytes file;
    int writable;
    int opened;
    int readOnly;
    size_t entries;
  } cases[] = {
      {"header only", headerOnly, 1, 1, 0, 0},
      {"current form", Package(0x101, one), 1, 1, 0, 1},
      {"old form opened writable", Package(1, one), 1, 1, 1, 1},
      {"old form read-only", Package(1, one), 0, 1, 1, 1},
      {"unknown version", Package(2, one), 0, 0, 1, 0},
      {"bad magic", badMagic, 0, 0, 1, 0},
      {"short header", Bytes(headerOnly.begin(), headerOnly.begin() + 100), 0, 0, 1, 0},
      {"no date", noDate, 0, 0, 1, 0},
  };
  // A failed open is expected to report read-only and an empty list, and an old form opened
  // writable is downgraded to read-only. The comparison after Reset shows that even a writable
  // open leaves the bytes of a well-formed package alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDiskFile(path_, c.file);
    CQMPackFile pack;
    EXPECT_EQ(c.opened, pack.Open(path_.c_str(), c.writable));
    EXPECT_EQ(c.readOnly, pack.IsReadOnly());
    EXPECT_EQ(c.entries, pack.GetEntries().size());
    if (c.opened) {
      EXPECT_STREQ("skins", pack.GetTitle());
    }
    pack.Reset();
    EXPECT_EQ(c.file, ReadDiskFile(path_));
  }
  // Checked after the loop, so the log must still hold messages from earlier cases. The number in
  // the second message is the version 2 of the "unknown version" case.
  EXPECT_TRUE(LogHolds("不是包文件"));
  EXPECT_TRUE(LogHolds("未知版本2"));
}

TEST_F(PackTest, NewPackageGetsAFreshHeaderOnlyWhenWritable) {
  // The file exists but is empty. Read-only must refuse it and leave it empty; writable turns it
  // into a package with no entries.
  WriteDiskFile(path_, Bytes());
  CQMPackFile pack;
  EXPECT_EQ(0, pack.Open(path_.c_str(), 0));
  EXPECT_EQ(Bytes(), ReadDiskFile(path_));

  ASSERT_EQ(1, pack.Open(path_.c_str(), 1));
  pack.Reset();
  Bytes head = ReadDiskFile(path_);
  ASSERT_EQ(144u, head.size());
  // The first literal is the four magic bytes, the second the default title in its stored encoding
  // with its ending zero: 11 bytes together. Zeros fill the space up to the version at 132, and
  // the 8-byte date at 136 completes the 144 bytes.
  EXPECT_EQ("514d5300" "ceb4c3fcc3fb00", ToHex(Bytes(head.begin(), head.begin() + 11)));
  EXPECT_EQ(Bytes(132 - 11, 0), Bytes(head.begin() + 11, head.begin() + 132));
  EXPECT_EQ("01010000", ToHex(Bytes(head.begin() + 132, head.begin() + 136)));
  double date;
  std::memcpy(&date, &head[136], 8);
  EXPECT_GT(date, 40000.0);  // a day after 2009, from the clock

  ASSERT_EQ(1, pack.Open(path_.c_str(), 0));
  EXPECT_TRUE(pack.GetEntries().empty());
  EXPECT_EQ(0, pack.WriteHeader(nullptr));  // read-only
}

TEST_F(PackTest, LookupSkipsDeletedEntriesAndIgnoresCase) {
  // The third member marks an entry as deleted and the fifth is its second block. The deleted
  // entry comes first and differs only in case from the live one, so a lookup that stopped at the
  // first matching name would return "old".
  WriteDiskFile(path_, Package(0x101, {{"QMTheme.ini", FromText("old"), true},
                                       {"QMImage1", FromText("image"), false, false, FromText("second")},
                                       {"qmtheme.INI", FromText("new")}}));
  CQMPackFile pack;
  ASSERT_EQ(1, pack.Open(path_.c_str(), 0));
  Bytes data, data2;
  ASSERT_EQ(1, pack.ReadEntry("qmtheme.ini", &data));
  EXPECT_EQ("new", ToText(data));
  ASSERT_EQ(1, pack.ReadEntry("QMIMAGE1", &data, &data2));
  EXPECT_EQ("image", ToText(data));
  EXPECT_EQ("second", ToText(data2));
  // data2 still holds "second" from the lookup before. An entry without a second block must empty
  // it, not leave the old bytes.
  ASSERT_EQ(1, pack.ReadEntry("QMTheme.ini", &data, &data2));
  EXPECT_TRUE(data2.empty());
  EXPECT_EQ(0, pack.ReadEntry("Cursor1", &data));
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(0, pack.ReadEntry(nullptr, &data));
}

// An entry that does not fit in the file ends the list before it; only a
// writable open cuts the file there.
TEST_F(PackTest, DamagedTail) {
  // The length of a package holding just A is the place where a writable open has to cut each
  // damaged file.
  const std::vector<PackEntry> good = {{"A", FromText("aaaa")}};
  const size_t goodEnd = Package(0x101, good).size();
  PackEntry pastEnd{"B", FromText("bbbb")};
  pastEnd.size = 0x7FFFFFFF;
  PackEntry secondPastEnd{"B", FromText("bbbb")};
  secondPastEnd.size2 = 0x7FFFFFF0;
  // A size of 0 ends the list too. The sound entry C behind it is therefore not listed, and a
  // writable open cuts it off along with B.
  PackEntry empty{"B", Bytes()};
  PackEntry negative{"B", FromText("bbbb")};
  negative.size = -4;
  Bytes partialHeader = Package(0x101, good);
  partialHeader.insert(partialHeader.end(), 100, 'x');
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"size past the end", Package(0x101, {good[0], pastEnd})},
      {"second block past the end", Package(0x101, {good[0], secondPastEnd})},
      {"size 0", Package(0x101, {good[0], empty, {"C", FromText("c")}})},
      {"negative size", Package(0x101, {good[0], negative})},
      {"partial header", partialHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int writable = 0; writable < 2; ++writable) {
      WriteDiskFile(path_, c.file);
      CQMPackFile pack;
      ASSERT_EQ(1, pack.Open(path_.c_str(), writable));
      EXPECT_EQ(std::vector<std::string>{"A"}, Names(pack));
      Bytes data;
      EXPECT_EQ(1, pack.ReadEntry("a", &data));
      EXPECT_EQ(0, pack.ReadEntry("B", &data));
      pack.Reset();
      Bytes now = ReadDiskFile(path_);
      // Read-only keeps the full length. Writable leaves goodEnd bytes, and the next check shows
      // that these are the original ones, so the repair shortens the file and rewrites nothing.
      EXPECT_EQ(writable ? goodEnd : c.file.size(), now.size());
      EXPECT_TRUE(std::equal(now.begin(), now.end(), c.file.begin()));
    }
  }
}

TEST_F(PackTest, MissingPackageAndItsBackup) {
  const Bytes file = Package(0x101, {{"QMTheme.ini", FromText("[S]")}});
  // One object serves all the opens in turn, so this also covers opening again after a failure and
  // after Reset.
  CQMPackFile pack;
  // Read-only never creates, restores or changes a file.
  EXPECT_EQ(0, pack.Open(path_.c_str(), 0));
  EXPECT_FALSE(DiskFileExists(path_));
  WriteDiskFile(backup_, file);
  EXPECT_EQ(0, pack.Open(path_.c_str(), 0));
  EXPECT_FALSE(DiskFileExists(path_));
  EXPECT_EQ(file, ReadDiskFile(backup_));

  // Writable: the backup is moved into place and opened.
  ASSERT_EQ(1, pack.Open(path_.c_str(), 1));
  EXPECT_EQ(0, pack.IsReadOnly());
  EXPECT_EQ(std::vector<std::string>{"QMTheme.ini"}, Names(pack));
  pack.Reset();
  EXPECT_FALSE(DiskFileExists(backup_));
  EXPECT_EQ(file, ReadDiskFile(path_));

  // Writable without a backup: a new package.
  std::remove(path_.c_str());
  ASSERT_EQ(1, pack.Open(path_.c_str(), 1));
  pack.Reset();
  EXPECT_EQ(144u, ReadDiskFile(path_).size());
}

TEST_F(PackTest, CompressedEntries) {
  // 3000 filler bytes and 18 bytes of text make 3018, the size that the stated lengths below are
  // measured against.
  const Bytes raw = FromText(std::string(3000, 'z') + "[ODEdit]\r\nText=1\r\n");
  const Bytes good = CompressedBlock(raw, static_cast<uint32_t>(raw.size()));
  Bytes broken = good;
  broken[broken.size() / 2] ^= 0xFF;
  auto entry = [](const char* name, const Bytes& block) {
    PackEntry e{name, block};
    e.compressed = true;
    return e;
  };
  WriteDiskFile(path_, Package(0x101, {entry("Good", good), entry("Broken", broken),
                                       entry("Short", FromText("ab")),
                                       entry("ZeroLength", CompressedBlock(raw, 0)),
                                       entry("HugeLength", CompressedBlock(raw, 0xFFFFFFFFu)),
                                       entry("TooSmall", CompressedBlock(raw, 100)),
                                       entry("TooLarge", CompressedBlock(raw, uint32_t(raw.size() + 1))),
                                       entry("Unreachable", CompressedBlock(FromText("A"), uint32_t(STORE_MAX_BLOCK)))}));
  CQMPackFile pack;
  ASSERT_EQ(1, pack.Open(path_.c_str(), 0));
  Bytes data;
  ASSERT_EQ(1, pack.ReadEntry("good", &data));
  EXPECT_EQ(raw, data);
  // The library sees a destination one byte longer than the stated size, and
  // none at all for a stated size the stream cannot reach.
  static size_t largestDestination;
  // The lambda below has to convert to a plain function pointer and so cannot capture; a static
  // carries the result out. It is set here and not only at its definition, because it would
  // survive a repeated run of the test.
  largestDestination = 0;
  SetCompressFunctions(ZipCodecCompress, [](unsigned char* dst, int dstSize, const unsigned char* src, int srcLen) {
    largestDestination = std::max(largestDestination, static_cast<size_t>(dstSize));
    return ZipCodecUncompress(dst, dstSize, src, srcLen);
  });
  for (const char* name : {"Broken", "Short", "ZeroLength", "HugeLength", "TooSmall", "TooLarge", "Unreachable"}) {
    SCOPED_TRACE(name);
    // Old contents make sure that the emptiness checked below comes from the failed lookup itself.
    data = FromText("stale");
    EXPECT_EQ(0, pack.ReadEntry(name, &data));
    EXPECT_TRUE(data.empty());
  }
  // The largest request is TooLarge: stated 3019, plus one byte, gives 3020. HugeLength or
  // Unreachable would have shown a far larger number had they got as far as the library.
  EXPECT_EQ(raw.size() + 2, largestDestination);
  // A library that cannot be bound fails every compressed lookup, remembered.
  SetCompressFunctions(nullptr, nullptr);
  EXPECT_EQ(0, pack.ReadEntry("Good", &data));
  EXPECT_EQ(0, QMLoadCompressDll());
}

// The file may change between the scan and a lookup: the header is read again
// and checked against the file.
TEST_F(PackTest, EntryChangedAfterTheScan) {
  // Live gives access to the stored bytes while the package is open, so the file can change after
  // Open has already listed both entries.
  MemFileSystem fs;
  fs.Put("p.qms", Package(0x101, {{"A", FromText("aaaa")}, {"B", FromText("bbbb")}}));
  CQMPackFile pack(fs);
  ASSERT_EQ(1, pack.Open("p.qms", 0));
  ASSERT_EQ(2u, pack.GetEntries().size());
  Bytes* live = fs.Live("p.qms");
  (*live)[145 + 264 + 2] = 0x7F;  // A's size now runs far past the end
  live->resize(live->size() - 2);  // and B's block is cut short
  Bytes data;
  EXPECT_EQ(0, pack.ReadEntry("A", &data));
  EXPECT_EQ(0, pack.ReadEntry("B", &data));
  EXPECT_TRUE(data.empty());

  // A second block cut short fails the lookup that asks for it, with nothing
  // handed out; the first block alone still reads.
  fs.Put("q.qms", Package(0x101, {{"C", FromText("cccc"), false, false, FromText("second")}}));
  CQMPackFile second(fs);
  ASSERT_EQ(1, second.Open("q.qms", 0));
  // Leaves three of the six bytes of "second". The first block is still whole, yet a lookup asking
  // for both must hand out neither.
  fs.Live("q.qms")->resize(fs.Live("q.qms")->size() - 3);
  Bytes data2 = FromText("stale");
  EXPECT_EQ(0, second.ReadEntry("C", &data, &data2));
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(data2.empty());
  ASSERT_EQ(1, second.ReadEntry("C", &data));
  EXPECT_EQ("cccc", ToText(data));
}

}  // namespace
