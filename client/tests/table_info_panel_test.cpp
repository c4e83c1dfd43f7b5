// The table information panel's lines for the table record's flags, the
// title's box, the caption's string and bounded text fields.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "client/GameProtocol.h"
#include "client/TableInfoPanel.h"
#include "res/resource.h"

namespace {

// Calls the panel's free functions with sample records, widths and strings and checks the string
// ids, boxes and texts they return, with no window involved. Flags choose the line strings, a
// measured width chooses the title's box, and the title is then shortened until a measuring
// function says that it fits. That function is an argument, so a simple rule can stand in for real
// font metrics here. The tests keep no common state.
TEST(TableInfoPanel, LinesFollowTheTableFlags) {
  struct Case {
    uint32_t flags;
    uint32_t rules, minimum;
  } cases[] = {
      {0, IDS_INFO_STANDARD_RULES, IDS_INFO_FREE_WIN},
      {TABLE_FLAG_JUDGE_MODE, IDS_INFO_SPECIAL_RULES, IDS_INFO_FREE_WIN},
      {TABLE_FLAG_MIN_FAN, IDS_INFO_STANDARD_RULES, IDS_INFO_STANDARD_RULES},
      {TABLE_FLAG_JUDGE_MODE | TABLE_FLAG_MIN_FAN | TABLE_FLAG_OPTION, IDS_INFO_SPECIAL_RULES,
       IDS_INFO_STANDARD_RULES},
  };
  for (const Case& c : cases) {
    TABLE_INFO info = {};
    info.nFlags = c.flags;
    info.nInfo[0] = 100;
    // The record's number is unsigned and the line's argument signed, so all bits set must come
    // out as -1.
    info.nInfo[1] = 0xFFFFFFFFu;
    // The number 8 is expected in the third line for every row, whether or not TABLE_FLAG_MIN_FAN
    // is set; that flag changes only the fourth line's string.
    info.nMinFan = 8;
    INFO_PANEL_LINE lines[INFO_PANEL_TEXT_LINES];
    GetInfoPanelLines(info, lines);
    EXPECT_EQ(uint32_t(IDS_INFO_NUMBERS), lines[0].nStringId);
    EXPECT_EQ(2, lines[0].nArgs);
    EXPECT_EQ(100, lines[0].anArg[0]);
    EXPECT_EQ(-1, lines[0].anArg[1]);
    EXPECT_EQ(c.rules, lines[1].nStringId) << std::hex << c.flags;
    EXPECT_EQ(0, lines[1].nArgs);
    EXPECT_EQ(uint32_t(IDS_FAN_POINTS), lines[2].nStringId);
    EXPECT_EQ(1, lines[2].nArgs);
    EXPECT_EQ(8, lines[2].anArg[0]);
    EXPECT_EQ(c.minimum, lines[3].nStringId) << std::hex << c.flags;
  }
}

TEST(TableInfoPanel, ATitleWiderThanTheLineGetsTenPixelsAboveAndBelow) {
  const ThemePoint first = {40, 60};
  struct Case {
    int textWidth;
    ThemeRect box;
  } cases[] = {
      {0, {40, 60, 240, 80}}, {200, {40, 60, 240, 80}}, {201, {40, 50, 240, 90}}, {900, {40, 50, 240, 90}},
  };
  for (const Case& c : cases) {
    // The line is 200 wide and 20 high at (40, 60). A text of exactly 200 keeps the box, 201 moves
    // the top to 50 and the bottom to 90, and 900 gives the same box, so the growth is fixed.
    const ThemeRect b = GetTitleBox(first, 200, 20, c.textWidth);
    EXPECT_EQ(c.box.left, b.left);
    EXPECT_EQ(c.box.top, b.top) << c.textWidth;
    EXPECT_EQ(c.box.right, b.right);
    EXPECT_EQ(c.box.bottom, b.bottom) << c.textWidth;
  }
}

// A measure of 19 px a line and 10 bytes a line.
int Height(const std::string& s) { return 19 * int((s.size() + 9) / 10); }

TEST(TableInfoPanel, ATitleTooLongForItsBoxIsCutOnACharacterWithAnEllipsis) {
  // A height of 41 holds two lines of 19 (38) but not three (57).
  EXPECT_EQ("short", FitTitle("short", 41, Height));
  EXPECT_EQ(std::string(20, 'a'), FitTitle(std::string(20, 'a').c_str(), 41, Height)) << "two lines fit";
  // 21 bytes need three lines: cut to 18 bytes and the 2-byte ellipsis
  EXPECT_EQ(std::string(18, 'a') + "…", FitTitle(std::string(21, 'a').c_str(), 41, Height));
  // never half of a double-byte character: 9 characters of two bytes, then
  // the ellipsis (18 + 2 bytes)
  std::string gbk;
  // Fifteen two-byte characters are 30 bytes, or three lines, so this title has to be cut as well.
  for (int i = 0; i < 15; ++i) gbk += "\xD6\xD0";
  EXPECT_EQ(gbk.substr(0, 18) + "…", FitTitle(gbk.c_str(), 41, Height));
  EXPECT_EQ("", FitTitle("abc", 10, Height)) << "not even an ellipsis fits";
  EXPECT_EQ("", FitTitle(nullptr, 41, Height));
}

TEST(TableInfoPanel, TheCaptionSaysWhenTheClientOnlyWatches) {
  EXPECT_EQ(uint32_t(IDS_CAPTION), GetCaptionStringId(false));
  EXPECT_EQ(uint32_t(IDS_CAPTION_LOOKON), GetCaptionStringId(true));
}

TEST(TableInfoPanel, FieldTextsStopAtTheirFieldAndOnACharacterBoundary) {
  char out[32];
  const char field[24] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p',
                          'q', 'r', 's', 't', 'X', 'Y', 'Z', 'W'};  // no NUL in 24 bytes
  // The limit of 20 stops the copy before the X, although the array goes on and holds no
  // terminator.
  CopyFieldText(field, 20, out, sizeof out);
  EXPECT_EQ("abcdefghijklmnopqrst", std::string(out));
  CopyFieldText("short", 20, out, sizeof out);
  EXPECT_EQ("short", std::string(out));
  // The buffer still holds "short" from the call before, so an empty result shows that null input
  // writes a terminator.
  CopyFieldText(nullptr, 20, out, sizeof out);
  EXPECT_EQ("", std::string(out));
  // Three bytes are left beside the terminator. The second character would lose its second byte,
  // so only the first one is copied.
  char small[4];
  CopyFieldText("\xD6\xD0\xB9\xFA", 20, small, sizeof small);  // 中国 into 3 bytes
  EXPECT_EQ("\xD6\xD0", std::string(small));
}

}  // namespace
