/*
 * These tests drive the log writer with known messages and check the text it leaves behind. Most
 * write through a log that lives in an inner block, then read the file back after that block has
 * ended, so no result depends on when the writer flushes or closes. HeaderLength separates the
 * changing time and ids from the message, which can then be compared exactly. The last test reads
 * entries from memory instead of a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/LogFile.h"
#include "base/port.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);  // text mode: line ends read the same on both systems
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Keeps the final line feed, which ReadLines drops, so a test can tell whether the last line was
// ended.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name makes the file name, so tests do not share a file, and removing a
    // leftover first keeps old lines out of the counts.
    path_ = std::string("log_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    std::remove(path_.c_str());
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_;
};

// Length of the entry header "[yyyy-mm-dd hh:mm:ss:mmm pppp:tttt]" at the
// start of a line, 0 when the line does not start with one.
size_t HeaderLength(const std::string& s) {
  // A 'd' stands for one digit and anything else must match itself. These 25 characters, two
  // four-digit ids, ':' and ']' make 35.
  const char* pattern = "[dddd-dd-dd dd:dd:dd:ddd ";
  size_t i = 0;
  for (; pattern[i]; ++i) {
    if (i >= s.size()) return 0;
    if (pattern[i] == 'd' ? !isdigit(static_cast<unsigned char>(s[i])) : s[i] != pattern[i]) return 0;
  }
  // The ids have at least four digits but no upper limit, so their end is found by scanning.
  for (int part = 0; part < 2; ++part) {
    size_t start = i;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i - start < 4 || i >= s.size() || s[i] != (part == 0 ? ':' : ']')) return 0;
    ++i;
  }
  return i;
}

TEST_F(LogTest, OneLineEntry) {
  {
    CLogFile log(path_.c_str());
    EXPECT_EQ(1, log.Log("【Test::One】value %d", 42));
  }
  std::string all = ReadAll(path_);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ('\n', all.back());
  auto lines = ReadLines(path_);
  ASSERT_EQ(1u, lines.size());
  size_t hl = HeaderLength(lines[0]);
  ASSERT_NE(0u, hl) << lines[0];
  // A process id of 12345 widens the header by one, to 36; an id of 42 still takes four places.
  auto idWidth = [](unsigned long id) { return std::max<size_t>(4, std::to_string(id).size()); };
  EXPECT_EQ(35u + idWidth(PortProcessId()) - 4 + idWidth(PortThreadId()) - 4, hl)
      << "35 while the ids have four digits";
  EXPECT_EQ("【Test::One】value 42", lines[0].substr(hl));
}

TEST_F(LogTest, ContinuationLinesLineUpUnderTheText) {
  {
    CLogFile log(path_.c_str());
    log.Log("Hello\nWorld");
    log.Log("ends with a line feed\n");
  }
  auto lines = ReadLines(path_);
  ASSERT_EQ(4u, lines.size());
  size_t hl = HeaderLength(lines[0]);
  ASSERT_NE(0u, hl);
  size_t width = hl;
  EXPECT_EQ("Hello", lines[0].substr(width));
  // The indent stays at 35 spaces even when longer ids make the header wider, so hl is not used
  // here.
  EXPECT_EQ(std::string(35, ' ') + "World", lines[1]);
  EXPECT_EQ("ends with a line feed", lines[2].substr(width));
  EXPECT_EQ(std::string(35, ' '), lines[3]) << "a trailing line feed leaves a line of 35 spaces";
}

TEST_F(LogTest, LongMessageIsCutAt4095) {
  std::string big(5000, 'x');
  {
    CLogFile log(path_.c_str());
    log.Log("%s", big.c_str());
  }
  auto lines = ReadLines(path_);
  ASSERT_EQ(1u, lines.size());
  size_t hl = HeaderLength(lines[0]);
  ASSERT_NE(0u, hl);
  // The limit covers the message without its header: of 5000 characters, the last 905 are lost.
  EXPECT_EQ(4095u, lines[0].size() - hl);
}

TEST_F(LogTest, FailedOpenLosesTheEntryQuietlyAndRetries) {
  std::string bad = "no_such_dir_for_log/x.log";
  CLogFile log(bad.c_str());
  EXPECT_EQ(0, log.WriteToFile("lost"));
  // Log answers 1 even here, so its result does not tell whether the entry reached the file.
  EXPECT_EQ(1, log.Log("still answers 1"));
  EXPECT_EQ(0, log.WriteToFile("lost again"));
}

TEST_F(LogTest, DefaultName) {
  CLogFile a(nullptr), b("");
  EXPECT_STREQ("Mahjong.log", a.GetFileName());
  EXPECT_STREQ("Mahjong.log", b.GetFileName());
}

TEST_F(LogTest, TwoThreadsWriteWholeEntries) {
  const int EACH = 300;
  {
    CLogFile log(path_.c_str());
    auto worker = [&log](char who) {
      // Each entry spans two lines, so an entry torn by the other thread shows up as a misplaced
      // line.
      for (int i = 0; i < EACH; ++i) log.Log("%c-%d first\n%c-%d second", who, i, who, i);
    };
    std::thread t1(worker, 'A'), t2(worker, 'B');
    t1.join();
    t2.join();
  }
  auto lines = ReadLines(path_);
  ASSERT_EQ(static_cast<size_t>(4 * EACH), lines.size());
  // The threads may interleave in any order, but each one's own numbers must rise from 0 without a
  // gap.
  int next[2] = {0, 0};
  for (size_t i = 0; i < lines.size(); i += 2) {
    size_t hl = HeaderLength(lines[i]);
    ASSERT_NE(0u, hl) << lines[i];
    std::string first = lines[i].substr(hl);
    char who = first[0];
    // This must stop the test, because the letter becomes an index into the two counters.
    ASSERT_TRUE(who == 'A' || who == 'B');
    int& n = next[who - 'A'];
    EXPECT_EQ(std::string(1, who) + "-" + std::to_string(n) + " first", first);
    EXPECT_EQ(std::string(35, ' ') + who + "-" + std::to_string(n) + " second", lines[i + 1]);
    ++n;
  }
  EXPECT_EQ(EACH, next[0]);
  EXPECT_EQ(EACH, next[1]);
}

TEST(MemLog, KeepsEntriesInMemory) {
  CMemLogFile mem;
  mem.Log("a\nb");
  ASSERT_EQ(3u, mem.GetCount());  // header, first piece, last piece
  EXPECT_EQ('[', mem.GetEntry(0)[0]);
  // The indent is stored at the end of the piece before the break, not at the start of the next
  // one.
  EXPECT_EQ("a\n" + std::string(35, ' '), mem.GetEntry(1));
  EXPECT_EQ("b\n", mem.GetEntry(2));
}

}  // namespace
