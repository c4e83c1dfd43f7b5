// The voice-phrase panel's data and the help window's addresses.
#include <gtest/gtest.h>

#include <string>

#include "base/MsgBody.h"
#include "base/ProfileReader.h"
#include "client/GameMsgBuild.h"
#include "gamewnd/HelpAddress.h"
#include "gamewnd/ThemeSoundModel.h"

namespace {

// A phrase file: ids 10001-10006 of types 1, 3, 5, 3, 1, 5; 10007 has no
// type and ends the table; 10008 has one but is never reached.
const char PHRASES[] =
    "[01-10001]\nText=快点吧\nType=1\n"
    "[01-10002]\nText=你好\nType=3\n"
    "[01-10003]\nText=再见\nType=5\n"
    "[01-10004]\nText=不要走\nType=3\n"
    "[01-10005]\nText=和了\nType=1\n"
    "[01-10006]\nText=\nType=5\n"
    "[01-10007]\nText=没有类型\n"
    "[01-10008]\nText=读不到\nType=2\n";

// Gives each test a fresh reader, file view and model, with PHRASES already parsed and its table
// loaded, so history added in one test can't reach another.
class PhraseFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The subtraction leaves out the string's closing zero byte, so the parser gets the text
    // alone.
    m_reader.LoadText(PHRASES, sizeof PHRASES - 1);
    m_model.LoadPhrases(m_file);
  }
  CProfileReader m_reader;
  // Must stay declared after m_reader, since members are built in declaration order and this one
  // is constructed from it.
  CThemeProfileReader m_file{m_reader};
  CThemeSoundModel m_model;
};

TEST_F(PhraseFile, TheTableEndsAtTheFirstIdWithoutATypeAndIsOrderedByType) {
  ASSERT_EQ(6u, m_model.m_phrases.size());
  // Within a type the file's order is kept: 10001 and 10005 of type 1 come first, then 10002 and
  // 10004 of type 3, then type 5.
  const uint32_t ids[6] = {10001, 10005, 10002, 10004, 10003, 10006};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ids[i], m_model.m_phrases[i].id) << i;
  EXPECT_EQ("快点吧", GetSoundPhraseText(m_file, 10001));
  // An empty text doesn't keep 10006 out of the table, because the type decides. Its result equals
  // that of the absent id 20000, so the text can't tell whether an id exists.
  EXPECT_EQ("", GetSoundPhraseText(m_file, 10006));
  EXPECT_EQ("", GetSoundPhraseText(m_file, 20000));
  EXPECT_EQ(-1, GetSoundPhraseType(m_file, 10007));
  EXPECT_EQ(".\\sound\\sound00.ini", SoundPhraseFile(0));
}

TEST_F(PhraseFile, PagesByTypeAllAndHistory) {
  // Pages 140 to 144 select types 1 to 5, 145 selects the whole table and 146 the history.
  EXPECT_EQ((std::vector<uint32_t>{10001, 10005}), m_model.FillPage(140));
  EXPECT_TRUE(m_model.FillPage(141).empty()) << "no phrase of type 2";
  EXPECT_EQ((std::vector<uint32_t>{10002, 10004}), m_model.FillPage(142));
  EXPECT_TRUE(m_model.FillPage(143).empty()) << "no phrase of type 4";
  EXPECT_EQ((std::vector<uint32_t>{10003, 10006}), m_model.FillPage(144));
  EXPECT_EQ(6u, m_model.FillPage(145).size());
  EXPECT_TRUE(m_model.FillPage(146).empty());
  m_model.AddHistory(10004);
  EXPECT_EQ((std::vector<uint32_t>{10004}), m_model.FillPage(146));
}

TEST_F(PhraseFile, HistoryAddLoadAndSave) {
  m_model.AddHistory(10002);
  m_model.AddHistory(10003);
  m_model.AddHistory(10002);
  EXPECT_EQ((std::vector<uint32_t>{10003, 10002}), m_model.m_history) << "said again: one entry, at the end";
  // Two ids are held already, so these fourteen make sixteen. 10003, then the oldest, goes and
  // 10002 becomes the front. AddHistory accepts ids that have no phrase in the file.
  for (uint32_t id = 20001; id <= 20014; ++id) m_model.AddHistory(id);
  ASSERT_EQ(15u, m_model.m_history.size());
  EXPECT_EQ(10002u, m_model.m_history.front()) << "the 16th distinct id dropped the oldest";
  EXPECT_EQ(20014u, m_model.m_history.back());

  // Set directly to put the larger id first, which shows that saving keeps the order. The last id
  // gets a comma too.
  m_model.m_history = {10004, 10001};
  EXPECT_EQ("10004,10001,", m_model.SaveHistory());
  struct {
    const char* text;
    std::vector<uint32_t> ids;
  } loads[] = {
      {"10004,10001,", {10004, 10001}},            // the larger first stays first
      {" 10002 , 10007,10003", {10002, 10003}},    // 10007 has no type: dropped
      {"10002,0,10003,", {10002}},                 // a 0 ends the list
      {"10008,", {10008}},                         // a type in the file is enough
      {"", {}},
  };
  for (auto& l : loads) {
    // The model is shared by the cases, so each one also checks that loading replaces the previous
    // list instead of adding to it.
    m_model.LoadHistory(l.text, m_file);
    EXPECT_EQ(l.ids, m_model.m_history) << l.text;
  }
  // Only the first 1023 characters are read.
  std::string longText(1020, ' ');
  // After 1020 spaces the limit leaves just "100" of the first id. That number has no type in the
  // file, so nothing is kept.
  longText += "10001,10002,";
  m_model.LoadHistory(longText.c_str(), m_file);
  EXPECT_TRUE(m_model.m_history.empty());
}

TEST(ThemeSoundModel, RowsAndTheWheel) {
  // The right and bottom edges lie outside: x 269 hits and 270 misses. With rows 20 high, y 56 is
  // row (56 - 36) / 20 = 1, and scroll position 3 makes it 4.
  const ThemeRect inner = {10, 36, 270, 236};
  struct {
    int x, y, pos, size, row;
  } rows[] = {
      {10, 36, 0, 6, 0}, {269, 55, 0, 6, 0}, {100, 56, 0, 6, 1}, {100, 56, 3, 6, 4},
      {100, 161, 0, 6, -1},  // past the page's phrases
      {9, 40, 0, 6, -1},     {270, 40, 0, 6, -1}, {100, 236, 0, 20, -1}, {100, 35, 0, 6, -1},
  };
  for (auto& r : rows) EXPECT_EQ(r.row, CThemeSoundModel::HitTestRow(inner, 20, r.pos, r.size, r.x, r.y)) << r.x << "," << r.y;
  // A row height of 0 must give no row, as it can't serve as a divisor.
  EXPECT_EQ(-1, CThemeSoundModel::HitTestRow(inner, 0, 0, 6, 100, 40));
  EXPECT_EQ(3, CThemeSoundModel::WheelStep(145, -120, 0));
  // The step isn't shortened to the distance left: position 1 still gives -3, so the caller's
  // scroll position needs its own lower limit.
  EXPECT_EQ(-3, CThemeSoundModel::WheelStep(145, 120, 1));
  EXPECT_EQ(0, CThemeSoundModel::WheelStep(145, 120, 0)) << "not above the top";
  // The type page 140 and the history page 146 move one row a notch, against three on page 145.
  EXPECT_EQ(1, CThemeSoundModel::WheelStep(140, -120, 0));
  EXPECT_EQ(-1, CThemeSoundModel::WheelStep(146, 120, 5));
}

TEST(ThemeSoundModel, TheVoicePhraseMessage) {
  CMsgWriter w = BuildVoicePhrase(3, "玩家甲", 2, 10004);
  ASSERT_TRUE(w.Ok());
  ASSERT_EQ(8u + 36u, w.Size());
  const uint8_t* m = w.Data();
  // Joins the bytes lowest first, so the check depends on neither the alignment of the buffer nor
  // the host's byte order.
  auto u32 = [&](size_t at) { return uint32_t(m[at]) | uint32_t(m[at + 1]) << 8 | uint32_t(m[at + 2]) << 16 | uint32_t(m[at + 3]) << 24; };
  EXPECT_EQ(0xB020u, u32(0));
  EXPECT_EQ(36u, u32(4));
  EXPECT_EQ(3u, u32(8));
  EXPECT_STREQ("玩家甲", reinterpret_cast<const char*>(m + 12));
  // The name field takes 20 bytes, from 12 to 31, and its last byte is zero.
  EXPECT_EQ(0, m[12 + 19]);
  EXPECT_EQ(2u, u32(32));
  EXPECT_EQ(0u, u32(36));
  EXPECT_EQ(10004u, u32(40));
}

TEST(HelpAddress, PagesAndTheLinksPrecedence) {
  // The fan number is padded to three digits to match the anchor, and -1 leaves the anchor out.
  EXPECT_EQ("file://C:\\VEKO/help/index.html#fan_007", HelpPageAddress("C:\\VEKO", 7));
  EXPECT_EQ("file://C:\\VEKO/help/index.html#fan_127", HelpPageAddress("C:\\VEKO", 127));
  EXPECT_EQ("file://C:\\VEKO/help/index.html", HelpPageAddress("C:\\VEKO", -1));
  EXPECT_EQ("http://a/", HelpLinkAddress("http://a/", "http://b/", "http://c/"));
  EXPECT_EQ("http://b/", HelpLinkAddress("", "http://b/", "http://c/"));
  EXPECT_EQ("http://c/", HelpLinkAddress("", "", "http://c/"));
}

}  // namespace
